/*
 * Builds each text style from a fixed size and weight, the stored family and a text colour looked
 * up in the palette of the stored mode.
 */
#include "core/theme/app_text_styles.h"

#include "core/theme/app_colors.h"

// Weight comes before size here but after it in TextStyle; both are numbers, so swapped arguments
// would still compile.
TextStyle AppTextStyles::font(QColor color, int weight, double size) const {
    return TextStyle{fontFamily_, size, weight, color};
}

TextStyle AppTextStyles::displayLarge() const { return font(AppColors::textPrimary(mode_), 700, 32); }
TextStyle AppTextStyles::titleLarge() const { return font(AppColors::textPrimary(mode_), 600, 20); }
TextStyle AppTextStyles::titleMedium() const { return font(AppColors::textPrimary(mode_), 600, 16); }
TextStyle AppTextStyles::bodyLarge() const { return font(AppColors::textPrimary(mode_), 400, 16); }
TextStyle AppTextStyles::bodyMedium() const { return font(AppColors::textPrimary(mode_), 400, 14); }
TextStyle AppTextStyles::bodySmall() const { return font(AppColors::textSecondary(mode_), 400, 12); }
TextStyle AppTextStyles::labelMedium() const { return font(AppColors::textSecondary(mode_), 500, 12); }
