#pragma once

#include "core/theme/app_colors.h"
#include "core/theme/text_style.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class PreferencesStore;
class QVariantAnimation;
class ThemeManager;

// The palette of the theme manager's mode for QML. A change of mode fades every colour over 200 ms, so the
// whole interface changes theme smoothly; C++ code reads AppColors for the mode, with no fade.
class AppColorsQml : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor background READ background NOTIFY paletteChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY paletteChanged)
    Q_PROPERTY(QColor shimmerBase READ surfaceVariant NOTIFY paletteChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor shimmerHighlight READ shimmerHighlight NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY paletteChanged)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool isLight READ isLight NOTIFY modeChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    static constexpr int kAnimationMs = 200;

    explicit AppColorsQml(ThemeManager* manager, QObject* parent = nullptr);

    QColor background() const { return shown_.background; }
    QColor surface() const { return shown_.surface; }
    QColor surfaceVariant() const { return shown_.surfaceVariant; }
    QColor textPrimary() const { return shown_.textPrimary; }
    QColor textSecondary() const { return shown_.textSecondary; }
    QColor shimmerHighlight() const { return shown_.shimmerHighlight; }
    QColor accent() const { return accent_; }
    QColor focusRing() const { return AppColors::focusRing(shown_, accent_); }
    QColor primary() const { return AppColors::primary(); }
    QColor secondary() const { return AppColors::secondary(); }
    QColor error() const { return AppColors::error(); }
    QColor success() const { return AppColors::success(); }
    int mode() const { return static_cast<int>(mode_); }
    bool isLight() const { return mode_ == AppThemeMode::light; }
    bool animating() const;

    // A colour with another opacity (0..1), for tints in QML.
    Q_INVOKABLE QColor withAlpha(const QColor& color, double opacity) const;
    // Text colour for a filled control of that colour (AppColors::textOn).
    Q_INVOKABLE QColor textOn(const QColor& background) const { return AppColors::textOn(background); }

Q_SIGNALS:
    void paletteChanged();
    void modeChanged();
    void animatingChanged();

private:
    void follow();

    QPointer<ThemeManager> manager_;
    AppThemeMode mode_ = AppThemeMode::dark;
    Palette from_, to_, shown_;
    QColor accent_, accentFrom_, accentTo_;
    QVariantAnimation* animation_ = nullptr;
};

// Text styles for QML in the user's font, with the colours the palette shows.
class AppTextStylesQml : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle displayLarge READ displayLarge NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle titleLarge READ titleLarge NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle titleMedium READ titleMedium NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle bodyLarge READ bodyLarge NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle bodyMedium READ bodyMedium NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle bodySmall READ bodySmall NOTIFY stylesChanged)
    Q_PROPERTY(TextStyle labelMedium READ labelMedium NOTIFY stylesChanged)

public:
    AppTextStylesQml(ThemeManager* manager, AppColorsQml* colors, QObject* parent = nullptr);

    QString fontFamily() const;
    TextStyle displayLarge() const { return style(colors_->textPrimary(), 700, 32); }
    TextStyle titleLarge() const { return style(colors_->textPrimary(), 600, 20); }
    TextStyle titleMedium() const { return style(colors_->textPrimary(), 600, 16); }
    TextStyle bodyLarge() const { return style(colors_->textPrimary(), 400, 16); }
    TextStyle bodyMedium() const { return style(colors_->textPrimary(), 400, 14); }
    TextStyle bodySmall() const { return style(colors_->textSecondary(), 400, 12); }
    TextStyle labelMedium() const { return style(colors_->textSecondary(), 500, 12); }

    // A style of the given colour, weight and size in the user's font.
    Q_INVOKABLE TextStyle font(const QColor& color, int weight, double size) const {
        return style(color, weight, size);
    }
    // The QFont of a style with a size, weight and letter spacing override (0 keeps the style's).
    Q_INVOKABLE QFont fontOf(const QString& family, int weight, double size, double letterSpacing = 0) const;

Q_SIGNALS:
    void stylesChanged();

private:
    TextStyle style(QColor color, int weight, double size) const {
        return TextStyle{fontFamily(), size, weight, color};
    }

    QPointer<ThemeManager> manager_;
    AppColorsQml* colors_;
};

// Layout numbers of the window width for QML (the root view keeps `windowWidth` up to date).
// The grid size is read from the store `preferences` gives at each call (none: compact).
class ResponsiveQml : public QObject {
    Q_OBJECT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY widthChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY widthChanged)
    Q_PROPERTY(int posterGridColumns READ posterGridColumns NOTIFY widthChanged)
    Q_PROPERTY(int posterGridColumnsWithPreference READ posterGridColumnsWithPreference NOTIFY preferenceChanged)
    Q_PROPERTY(int liveListColumns READ liveListColumns NOTIFY widthChanged)
    Q_PROPERTY(int navCardColumns READ navCardColumns NOTIFY widthChanged)
    Q_PROPERTY(double channelTileHeight READ channelTileHeight NOTIFY widthChanged)
    Q_PROPERTY(double channelLogoSize READ channelLogoSize NOTIFY widthChanged)
    Q_PROPERTY(double gridPadding READ gridPadding NOTIFY widthChanged)
    Q_PROPERTY(double gridSpacing READ gridSpacing NOTIFY widthChanged)

public:
    using PreferencesLookup = std::function<std::shared_ptr<PreferencesStore>()>;

    explicit ResponsiveQml(PreferencesLookup preferences, QObject* parent = nullptr)
        : QObject(parent), preferences_(std::move(preferences)) {}

    double windowWidth() const { return width_; }
    void setWindowWidth(double w);
    bool isDesktop() const;
    int posterGridColumns() const;
    int posterGridColumnsWithPreference() const;
    int liveListColumns() const;
    int navCardColumns() const;
    double channelTileHeight() const;
    double channelLogoSize() const;
    double gridPadding() const;
    double gridSpacing() const;

    // The same numbers for another width.
    Q_INVOKABLE int posterGridColumnsWithPreferenceAt(double width) const;
    Q_INVOKABLE int posterGridColumnsAt(double width) const;
    // Tells bindings that the stored grid size changed (the grids re-read it).
    Q_INVOKABLE void gridPreferenceChanged() { Q_EMIT preferenceChanged(); }

Q_SIGNALS:
    void widthChanged();
    void preferenceChanged();

private:
    int storedGridColumns(double width) const;

    PreferencesLookup preferences_;
    double width_ = 1280;
};
