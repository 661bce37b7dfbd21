#pragma once

#include "platform/secure_store.h"

// An in-memory secure store that claims to persist: values survive a simulated restart as long as
// the test keeps the object.
class KeepingSecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (failing) throw SecureStoreException("secure store unavailable");
        const auto it = values.find(key);
        if (it == values.end()) co_return std::nullopt;
        co_return std::optional<QString>(it->second);
    }
    QCoro::Task<> write(QString key, QString value) override {
        if (failing) throw SecureStoreException("secure store unavailable");
        values[key] = value;
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        if (failing) throw SecureStoreException("secure store unavailable");
        values.erase(key);
        co_return;
    }
    bool isPersistent() const override { return persistent; }

    std::map<QString, QString> values;
    bool failing = false;
    bool persistent = true;
};
