#include "core/theme/app_colors.h"

#include "core/di/service_locator.h"
#include "core/theme/theme_manager.h"

Palette AppColors::palette(AppThemeMode mode) {
    auto c = [](QRgb v) { return QColor::fromRgba(v); };
    switch (mode) {
    case AppThemeMode::light:
        return {c(0xFFF5F5F5), c(0xFFFFFFFF), c(0xFFE8E8EC), c(0xFF1A1A1A), c(0xFF6B6B80), c(0xFFF5F5F5)};
    case AppThemeMode::grey:
        return {c(0xFF2A2A2E), c(0xFF3A3A40), c(0xFF4A4A52), c(0xFFE0E0E0), c(0xFF9A9AAA), c(0xFF5A5A64)};
    case AppThemeMode::dark: break;
    }
    return {c(0xFF0A0A0F), c(0xFF141420), c(0xFF1E1E2E), c(0xFFFFFFFF), c(0xFFB0B0C0), c(0xFF2A2A3E)};
}

AppThemeMode AppColors::mode() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<ThemeManager>()) return AppThemeMode::dark;
    try {
        return locator.get<ThemeManager>()->themeMode();
    } catch (const std::exception&) {
        return AppThemeMode::dark;
    }
}
