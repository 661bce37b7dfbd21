#pragma once

#include <QString>
#include <QVariantMap>

// What the sub-profile screens draw of an avatar preset: its emoji, its gradient (at least two
// colours, top-left to bottom-right; a one-colour preset repeats it) and its Font Awesome glyph.
struct AvatarView {
    static QVariantMap of(const QString& avatarId);
};
