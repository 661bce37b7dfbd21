#pragma once

#include "core/theme/app_theme_mode.h"

#include <QColor>

// The colours of one theme mode.
struct Palette {
    QColor background;
    QColor surface;
    QColor surfaceVariant;
    QColor textPrimary;
    QColor textSecondary;
    QColor shimmerHighlight;
    bool operator==(const Palette&) const = default;
};

// The colours of the theme modes; the caller names the mode (its theme manager's).
class AppColors {
public:
    static constexpr QRgb primaryArgb = 0xFF4A9EFF;
    static constexpr QRgb secondaryArgb = 0xFF8B5CF6;
    static constexpr QRgb errorArgb = 0xFFFF5C5C;
    static constexpr QRgb successArgb = 0xFF4CAF50;

    static Palette palette(AppThemeMode mode);

    static QColor background(AppThemeMode mode) { return palette(mode).background; }
    static QColor surface(AppThemeMode mode) { return palette(mode).surface; }
    static QColor surfaceVariant(AppThemeMode mode) { return palette(mode).surfaceVariant; }
    static QColor shimmerBase(AppThemeMode mode) { return surfaceVariant(mode); }
    static QColor textPrimary(AppThemeMode mode) { return palette(mode).textPrimary; }
    static QColor textSecondary(AppThemeMode mode) { return palette(mode).textSecondary; }
    static QColor shimmerHighlight(AppThemeMode mode) { return palette(mode).shimmerHighlight; }

    // Contrast ratio of two opaque colours by their relative luminance, from 1 (same) to 21.
    static double contrast(const QColor& a, const QColor& b);
    // The keyboard focus frame's colour: the accent, darkened on a light palette and lightened on a
    // dark one just until it stands out at least 3:1 from the background and both surfaces, so the
    // frame shows on every theme whatever accent the user chose.
    static QColor focusRing(const Palette& palette, const QColor& accent);
    // The text colour for a filled control of that colour: white while it reads at 4.5:1 or better,
    // else whichever of white and a near-black reads better (dark text on yellow or cyan).
    static QColor textOn(const QColor& background);

    static QColor primary() { return QColor::fromRgba(primaryArgb); }
    static QColor secondary() { return QColor::fromRgba(secondaryArgb); }
    static QColor error() { return QColor::fromRgba(errorArgb); }
    static QColor success() { return QColor::fromRgba(successArgb); }
};
