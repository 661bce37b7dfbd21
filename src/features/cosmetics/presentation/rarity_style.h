#pragma once

#include "core/gamification/cosmetic_presets.h"

#include <QColor>
#include <QString>

// How a rarity is drawn on the cosmetics screen: its colour, the glow of an owned card, its label and icon.
struct RarityStyle {
    QColor color;
    QColor glow; // invalid: an owned card of this rarity does not glow
    double glowBlur = 0;
    double glowSpread = 0;
    QString label;
    CosmeticIcon icon;

    static RarityStyle of(const QString& rarity);
    // Higher is rarer: legendary 3 down to common 0; any other text ranks with common.
    static int rank(const QString& rarity);
};
