#pragma once

#include <QString>

#include <optional>

// The user's game identity for the whole installation: name and equipped cosmetics.
// Ids are kept as stored; the catalogues resolve ids they do not hold to their fallbacks.
struct UserProfile {
    QString avatarId = QStringLiteral("gaming_controller");
    QString frameId = QStringLiteral("none"); // a level frame or a cosmetic frame, whichever was chosen last
    QString displayName = QStringLiteral("Utilisateur");
    std::optional<QString> petId;
    std::optional<QString> effectId;

    // Pet and effect are always carried over.
    UserProfile copyWith(std::optional<QString> avatarId_ = std::nullopt,
                         std::optional<QString> displayName_ = std::nullopt,
                         std::optional<QString> frameId_ = std::nullopt) const {
        UserProfile copy = *this;
        if (avatarId_) copy.avatarId = *avatarId_;
        if (displayName_) copy.displayName = *displayName_;
        if (frameId_) copy.frameId = *frameId_;
        return copy;
    }

    bool operator==(const UserProfile&) const = default;
};
