/*
 * Resolves an avatar id through the catalogue and copies the preset into a self-contained value
 * for QML.
 */
#include "features/sub_profiles/presentation/avatar_view.h"

#include "core/gamification/avatar_catalog.h"

AvatarView AvatarView::of(const QString& avatarId) {
    const AvatarPreset& preset = AvatarCatalog::getAvatar(avatarId);
    QList<QColor> colors;
    // fromRgba keeps the alpha byte, which QColor's plain QRgb constructor ignores.
    for (quint32 c : preset.colors) colors.append(QColor::fromRgba(c));
    if (colors.size() == 1) colors.append(colors.first());
    if (colors.isEmpty()) colors = {QColor(Qt::gray), QColor(Qt::gray)};
    return {preset.id, preset.emoji, colors, preset.icon.glyph(), preset.icon.isRegular()};
}
