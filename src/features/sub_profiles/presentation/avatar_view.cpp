#include "features/sub_profiles/presentation/avatar_view.h"

#include "core/gamification/avatar_catalog.h"

#include <QColor>
#include <QVariantList>

QVariantMap AvatarView::of(const QString& avatarId) {
    const AvatarPreset& preset = AvatarCatalog::getAvatar(avatarId);
    QVariantList colors;
    for (quint32 c : preset.colors) colors.append(QColor::fromRgba(c));
    if (colors.size() == 1) colors.append(colors.first());
    if (colors.isEmpty()) colors = {QColor(Qt::gray), QColor(Qt::gray)};
    return {{QStringLiteral("id"), preset.id},
            {QStringLiteral("emoji"), preset.emoji},
            {QStringLiteral("colors"), colors},
            {QStringLiteral("glyph"), preset.icon.glyph()},
            {QStringLiteral("glyphRegular"), preset.icon.isRegular()}};
}
