#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class PreferencesStore;

// Opens the stores the container hands out; made once when registration starts.
class StorageModule {
public:
    // The platform's shared preferences store (the one registration awaits).
    QCoro::Task<std::shared_ptr<PreferencesStore>> preferences();
};
