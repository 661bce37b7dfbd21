/*
 * Turns a mode, an accent and a font family into one complete theme value. Neutral colours come
 * from the mode's palette, emphasis colours are the accent at various opacities, and a single
 * light flag picks between the outlined look of the light theme and the borderless look of the
 * other two.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_colors.h"

namespace {
// Takes its colour by value, so the accent itself stays unchanged; the opacity replaces whatever
// alpha the colour had rather than multiplying it.
QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(opacity);
    return c;
}
QColor argb(QRgb v) { return QColor::fromRgba(v); }
} // namespace

// Starts from a default theme and assigns every field, so a field added to the struct needs a line
// here or it keeps its default, which for a colour is an invalid QColor.
AppTheme AppTheme::build(AppThemeMode mode, QColor accent, const QString& family) {
    AppTheme t;
    const Palette p = AppColors::palette(mode);
    // The grey mode is a dark theme with its own palette.
    const bool light = t.isLight = mode == AppThemeMode::light;
    t.fontFamily = family;
    t.primary = accent;
    t.onPrimary = Qt::white;
    t.secondary = AppColors::secondary();
    t.error = AppColors::error();
    t.background = p.background;
    t.surface = p.surface;
    t.onSurface = p.textPrimary;
    t.surfaceContainerHighest = p.surfaceVariant;
    t.textSecondary = p.textSecondary;
    t.focusColor = withAlpha(accent, 0.60);
    t.hoverColor = withAlpha(accent, 0.25);
    t.highlightColor = withAlpha(accent, 0.30);
    // Outside the light mode a border is both transparent and zero wide, so cards take no space
    // for it; inputs, chips and dialogs follow the same pattern.
    t.cardBorderColor = light ? argb(0xFFEEEEEE) : QColor(Qt::transparent);
    t.cardBorderWidth = light ? 0.5 : 0;
    t.cardElevation = light ? 1 : 0;
    t.inputFill = p.surfaceVariant;
    t.inputBorderColor = light ? argb(0xFFE0E0E0) : QColor(Qt::transparent);
    t.inputBorderWidth = light ? 1 : 0;
    t.outlinedText = light ? p.textPrimary : QColor(Qt::white);
    t.outlinedBorder = light ? argb(0xFFBDBDBD) : p.surfaceVariant;
    t.chipBorderColor = light ? argb(0xFFE0E0E0) : QColor(Qt::transparent);
    t.chipBorderWidth = light ? 0.5 : 0;
    // Half the opacity is used on light.
    t.chipSelected = withAlpha(accent, light ? 0.15 : 0.30);
    t.dividerColor = light ? argb(0xFFE0E0E0) : p.surfaceVariant;
    // The light theme's snack bar is dark, which is why its text is white there instead of the
    // palette's dark primary text.
    t.snackBackground = light ? argb(0xFF323232) : p.surfaceVariant;
    t.snackText = light ? QColor(Qt::white) : p.textPrimary;
    t.dialogBorderColor = light ? argb(0xFFEEEEEE) : QColor(Qt::transparent);
    t.dialogBorderWidth = light ? 0.5 : 0;
    t.switchThumbOff = light ? argb(0xFFBDBDBD) : argb(0xFF757575);
    t.switchTrackOff = light ? argb(0xFFE0E0E0) : argb(0xFF424242);
    t.switchTrackOn = withAlpha(accent, 0.40);
    t.tooltipBackground = light ? argb(0xFF616161) : p.surfaceVariant;
    t.listTileSelected = withAlpha(accent, 0.12);

    // Size comes before weight, the order of TextStyle's fields. The family is the one passed in,
    // so all text styles agree with fontFamily.
    auto style = [&](double size, int weight, QColor color) { return TextStyle{family, size, weight, color}; };
    t.displayLarge = style(32, 700, p.textPrimary);
    t.headlineMedium = style(24, 600, p.textPrimary);
    t.titleLarge = style(20, 600, p.textPrimary);
    t.titleMedium = style(16, 600, p.textPrimary);
    t.bodyLarge = style(16, 400, p.textPrimary);
    t.bodyMedium = style(14, 400, p.textPrimary);
    t.labelLarge = style(14, 500, p.textPrimary);
    t.bodySmall = style(12, 400, p.textSecondary);
    t.labelMedium = style(12, 500, p.textSecondary);
    t.appBarTitle = style(18, 600, p.textPrimary);
    t.dialogTitle = style(18, 600, p.textPrimary);
    t.dialogContent = style(14, 400, p.textSecondary);
    return t;
}
