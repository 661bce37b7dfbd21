#pragma once

#include <QString>

// Stored by name; anything unknown reads back as dark.
enum class AppThemeMode { dark, light, grey };

inline QString appThemeModeName(AppThemeMode mode) {
    switch (mode) {
    case AppThemeMode::light: return QStringLiteral("light");
    case AppThemeMode::grey: return QStringLiteral("grey");
    case AppThemeMode::dark: break;
    }
    return QStringLiteral("dark");
}

// Case-sensitive on purpose: "Light" was never written by the app, so it is not trusted.
inline AppThemeMode appThemeModeFromName(const QString& name) {
    if (name == QLatin1String("light")) return AppThemeMode::light;
    if (name == QLatin1String("grey")) return AppThemeMode::grey;
    return AppThemeMode::dark;
}
