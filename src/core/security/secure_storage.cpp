/*
 * Maps a profile id to one key in the secure store, so that reading, saving and deleting a
 * password meet at the same entry.
 */
#include "core/security/secure_storage.h"

#include "platform/secure_store.h"

SecureStorage::SecureStorage(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

// Changing this format would leave passwords already stored under the old key out of reach.
QString SecureStorage::passwordKey(qint64 profileId) {
    return QStringLiteral("profile_") + QString::number(profileId) + QStringLiteral("_password");
}

QCoro::Task<std::optional<QString>> SecureStorage::getProfilePassword(qint64 profileId) {
    co_return co_await store_->read(passwordKey(profileId));
}

QCoro::Task<> SecureStorage::saveProfilePassword(qint64 profileId, QString password) {
    co_await store_->write(passwordKey(profileId), std::move(password));
}

QCoro::Task<> SecureStorage::deleteProfileCredentials(qint64 profileId) {
    co_await store_->remove(passwordKey(profileId));
}
