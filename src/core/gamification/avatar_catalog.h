#pragma once

#include "core/gamification/cosmetic_presets.h"

#include <QStringList>

#include <utility>
#include <vector>

// The fixed avatar and level-frame tables. Look-ups never fail: an unknown id gives the first entry.
class AvatarCatalog {
public:
    static const QList<AvatarPreset>& avatars();
    static const QList<ProfileFrame>& frames();
    static const QStringList& categories();

    static const AvatarPreset& getAvatar(const QString& id);
    static const ProfileFrame& getFrame(const QString& id);
    // One entry per category, in category order, each with its avatars in catalogue order.
    static std::vector<std::pair<QString, QList<AvatarPreset>>> categorizedAvatars();
};
