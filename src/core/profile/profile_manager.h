#pragma once

#include "core/profile/user_profile.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class PreferencesStore;

// Keeps the user profile in five preference keys. Setters do not validate: the screens apply the
// unlock rules first. A failed write fails the returned task.
class ProfileManager {
public:
    static constexpr auto kDisplayNameKey = "user_display_name";
    static constexpr auto kAvatarKey = "user_avatar_id";
    static constexpr auto kFrameKey = "user_frame_id";
    static constexpr auto kEffectKey = "user_effect_id";
    static constexpr auto kPetKey = "user_pet_id";

    explicit ProfileManager(std::shared_ptr<PreferencesStore> preferences);

    UserProfile getProfile() const;

    QCoro::Task<> setDisplayName(QString name);
    QCoro::Task<> setAvatar(QString avatarId);
    QCoro::Task<> setFrame(QString frameId);
    // An absent id removes the key rather than storing an empty text.
    QCoro::Task<> setEffect(std::optional<QString> effectId);
    QCoro::Task<> setPet(std::optional<QString> petId);

private:
    QCoro::Task<> write(QString key, std::optional<QString> value);

    std::shared_ptr<PreferencesStore> preferences_;
};
