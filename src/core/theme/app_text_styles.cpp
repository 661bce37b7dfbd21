#include "core/theme/app_text_styles.h"

#include "core/di/service_locator.h"
#include "core/theme/app_colors.h"
#include "core/theme/theme_manager.h"

QString AppTextStyles::fontFamily() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<ThemeManager>()) return QStringLiteral("Inter");
    try {
        return locator.get<ThemeManager>()->fontFamily();
    } catch (const std::exception&) { return QStringLiteral("Inter"); }
}

TextStyle AppTextStyles::font(QColor color, int weight, double size) {
    return TextStyle{fontFamily(), size, weight, color};
}

TextStyle AppTextStyles::displayLarge() { return font(AppColors::textPrimary(), 700, 32); }
TextStyle AppTextStyles::titleLarge() { return font(AppColors::textPrimary(), 600, 20); }
TextStyle AppTextStyles::titleMedium() { return font(AppColors::textPrimary(), 600, 16); }
TextStyle AppTextStyles::bodyLarge() { return font(AppColors::textPrimary(), 400, 16); }
TextStyle AppTextStyles::bodyMedium() { return font(AppColors::textPrimary(), 400, 14); }
TextStyle AppTextStyles::bodySmall() { return font(AppColors::textSecondary(), 400, 12); }
TextStyle AppTextStyles::labelMedium() { return font(AppColors::textSecondary(), 500, 12); }
