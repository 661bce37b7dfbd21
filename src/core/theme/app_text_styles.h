#pragma once

#include "core/theme/app_theme_mode.h"
#include "core/theme/text_style.h"

#include <QString>

#include <utility>

// Text styles in a font family with the colours of a theme mode, built anew at every call. The caller
// builds it from its theme manager's mode and family; the default is what shows without one.
class AppTextStyles {
public:
    explicit AppTextStyles(AppThemeMode mode = AppThemeMode::dark, QString fontFamily = QStringLiteral("Inter"))
        : mode_(mode), fontFamily_(std::move(fontFamily)) {}

    const QString& fontFamily() const { return fontFamily_; }
    TextStyle font(QColor color, int weight, double size) const;

    TextStyle displayLarge() const;
    TextStyle titleLarge() const;
    TextStyle titleMedium() const;
    TextStyle bodyLarge() const;
    TextStyle bodyMedium() const;
    TextStyle bodySmall() const;
    TextStyle labelMedium() const;

private:
    AppThemeMode mode_;
    QString fontFamily_;
};
