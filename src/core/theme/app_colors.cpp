/*
 * Supplies the fixed colours of each theme mode and derives readable colours from arbitrary ones.
 * Both derivations rest on one measure: channels are linearised into a luminance, and two
 * luminances form a contrast ratio that is compared with a threshold.
 */
#include "core/theme/app_colors.h"

#include <algorithm>
#include <cmath>

Palette AppColors::palette(AppThemeMode mode) {
    auto c = [](QRgb v) { return QColor::fromRgba(v); };
    // The braces fill Palette by position, so the values must keep its field order. Dark leaves
    // the switch and takes the final return, as would a value outside the enum.
    switch (mode) {
    case AppThemeMode::light:
        return {c(0xFFF5F5F5), c(0xFFFFFFFF), c(0xFFE8E8EC), c(0xFF1A1A1A), c(0xFF6B6B80), c(0xFFF5F5F5)};
    case AppThemeMode::grey:
        return {c(0xFF2A2A2E), c(0xFF3A3A40), c(0xFF4A4A52), c(0xFFE0E0E0), c(0xFF9A9AAA), c(0xFF5A5A64)};
    case AppThemeMode::dark: break;
    }
    return {c(0xFF0A0A0F), c(0xFF141420), c(0xFF1E1E2E), c(0xFFFFFFFF), c(0xFFB0B0C0), c(0xFF2A2A3E)};
}

namespace {

// Undoes the sRGB curve per channel before weighting, so black gives 0 and white 1. Alpha plays no
// part.
double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double AppColors::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker makes the argument order irrelevant; white on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AppColors::textOn(const QColor& background) {
    constexpr double kReadable = 4.5;
    const QColor white(Qt::white), dark(0x1A, 0x1A, 0x1A);
    QColor opaque = background;
    opaque.setAlphaF(1.0);
    const double onWhite = contrast(white, opaque);
    if (onWhite >= kReadable) return white;
    // For 0xFF4A9EFF white reaches only about 2.7 and the near-black about 6.3, so dark wins.
    return contrast(dark, opaque) > onWhite ? dark : white;
}

QColor AppColors::focusRing(const Palette& palette, const QColor& accent) {
    constexpr double kMinimum = 3.0;
    const bool light = luminance(palette.background) > 0.5;
    const QColor toward = light ? QColor(Qt::black) : QColor(Qt::white);
    const auto standsOut = [&](const QColor& c) {
        // The weakest of the three contrasts decides.
        return std::min({contrast(c, palette.background), contrast(c, palette.surface),
                         contrast(c, palette.surfaceVariant)}) >= kMinimum;
    };
    QColor ring = accent.toRgb();
    ring.setAlpha(255);
    // Each step mixes from the original accent, not the previous ring, so step 5 is exactly 25% of
    // the way and step 20 is pure black or white, which ends the search.
    for (int step = 1; step <= 20 && !standsOut(ring); ++step) {
        const double t = step / 20.0;
        const QColor a = accent.toRgb();
        ring =
            QColor::fromRgbF(a.redF() + (toward.redF() - a.redF()) * t, a.greenF() + (toward.greenF() - a.greenF()) * t,
                             a.blueF() + (toward.blueF() - a.blueF()) * t);
    }
    return ring;
}
