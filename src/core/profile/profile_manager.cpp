/*
 * Maps the user profile to preference keys, reading them one by one and sending each setter
 * through write, which either stores a value or removes its key.
 */
#include "core/profile/profile_manager.h"

#include "platform/preferences_store.h"

#include <stdexcept>

ProfileManager::ProfileManager(std::shared_ptr<PreferencesStore> preferences) : preferences_(std::move(preferences)) {}

UserProfile ProfileManager::getProfile() const {
    // An absent avatar, frame or name key leaves the default of UserProfile in place, whereas an
    // absent pet or effect is passed on as absent.
    UserProfile profile;
    if (auto v = preferences_->getString(kAvatarKey)) profile.avatarId = *v;
    if (auto v = preferences_->getString(kFrameKey)) profile.frameId = *v;
    if (auto v = preferences_->getString(kDisplayNameKey)) profile.displayName = *v;
    profile.petId = preferences_->getString(kPetKey);
    profile.effectId = preferences_->getString(kEffectKey);
    return profile;
}

QCoro::Task<> ProfileManager::setDisplayName(QString name) { return write(kDisplayNameKey, std::move(name)); }
QCoro::Task<> ProfileManager::setAvatar(QString avatarId) { return write(kAvatarKey, std::move(avatarId)); }
QCoro::Task<> ProfileManager::setFrame(QString frameId) { return write(kFrameKey, std::move(frameId)); }
QCoro::Task<> ProfileManager::setEffect(std::optional<QString> effectId) {
    return write(kEffectKey, std::move(effectId));
}
QCoro::Task<> ProfileManager::setPet(std::optional<QString> petId) { return write(kPetKey, std::move(petId)); }

// Being a coroutine, it delivers the exception through the returned task, so a caller has to await
// the task to learn of a failure.
QCoro::Task<> ProfileManager::write(QString key, std::optional<QString> value) {
    // Removing a key that is not there is not a failure.
    const bool ok =
        value ? preferences_->setString(key, *value) : (!preferences_->contains(key) || preferences_->remove(key));
    // The message names the key but leaves out the value.
    if (!ok) throw std::runtime_error("could not write preference " + key.toStdString());
    co_return;
}
