/*
 * Maps a rarity's text to its look and to its sort weight. `of` starts from a neutral style and
 * overrides only what the given rarity changes; `rank` gives the number the grid sorts by. Both
 * compare exact lower-case text.
 */
#include "features/cosmetics/presentation/rarity_style.h"

#include "l10n/s.h"

RarityStyle RarityStyle::of(const QString& rarity) {
    // Common keeps this colour and the absent glow; unknown text keeps the whole default, with an
    // empty label.
    RarityStyle style{QColor(0xFF78909C), QColor(), 0, 0, QString(), faRegular(0xF111)};
    if (rarity == QLatin1String("common")) {
        style.label = S::of()->rarityCommonLabel();
        style.icon = faSolid(0xF1CE);
    } else if (rarity == QLatin1String("rare")) {
        style.color = QColor(0xFF4A9EFF);
        style.label = S::of()->rarityRareLabel();
        style.icon = faRegular(0xF3A5);
    } else if (rarity == QLatin1String("epic")) {
        style.color = QColor(0xFF8B5CF6);
        // Takes its channels from `style.color`, so the colour has to be set first; only the
        // alpha, 0.4, differs.
        style.glow = QColor::fromRgbF(style.color.redF(), style.color.greenF(), style.color.blueF(), 0.4f);
        style.glowBlur = 8;
        style.label = S::of()->rarityEpicLabel();
        style.icon = faSolid(0xF6E8);
    } else if (rarity == QLatin1String("legendary")) {
        style.color = QColor(0xFFFFD700);
        style.glow = QColor::fromRgbF(style.color.redF(), style.color.greenF(), style.color.blueF(), 0.5f);
        style.glowBlur = 14;
        style.glowSpread = 1;
        style.label = S::of()->rarityLegendaryLabel();
        style.icon = faSolid(0xF521);
    }
    return style;
}

int RarityStyle::rank(const QString& rarity) {
    if (rarity == QLatin1String("legendary")) return 3;
    if (rarity == QLatin1String("epic")) return 2;
    if (rarity == QLatin1String("rare")) return 1;
    return 0;
}
