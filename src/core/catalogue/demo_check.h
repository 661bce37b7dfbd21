#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class PreferencesStore;

// Whether the active provider profile is the demo profile. The answer is kept with the profile id it was
// found for, so a switch of profile is seen at the next call and the same profile is looked up once.
class DemoCheck {
public:
    DemoCheck(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    // False when no profile is active or its row is gone.
    QCoro::Task<bool> isDemo();

private:
    struct Answer {
        qint64 profileId;
        bool demo;
    };
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::optional<Answer> kept_;
};
