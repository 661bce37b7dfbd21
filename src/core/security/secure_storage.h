#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class SecureStore;

// The per-profile provider passwords in the secure store ("profile_<id>_password"). Errors of the store
// propagate to the caller; values are never logged.
class SecureStorage {
public:
    explicit SecureStorage(std::shared_ptr<SecureStore> store);

    QCoro::Task<std::optional<QString>> getProfilePassword(qint64 profileId);
    QCoro::Task<> saveProfilePassword(qint64 profileId, QString password);
    QCoro::Task<> deleteProfileCredentials(qint64 profileId);

    static QString passwordKey(qint64 profileId);
    // The store itself: the account session keeps its own keys there.
    const std::shared_ptr<SecureStore>& store() const { return store_; }

private:
    std::shared_ptr<SecureStore> store_;
};
