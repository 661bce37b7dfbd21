/*
 * Gives QML live colours, text styles and layout numbers. A change in the theme manager reaches
 * AppColorsQml::follow(), which starts a fade; each step blends the old and new palettes and emits
 * paletteChanged, which the text styles pass on as stylesChanged. The layout getters compute from
 * the current window width at each call and cache nothing, so bindings depend on the signals to
 * read them again.
 */
#include "app/theme_qml.h"

#include "core/theme/responsive.h"
#include "core/theme/theme_manager.h"
#include "platform/preferences_store.h"

#include <QVariantAnimation>

namespace {
// Blends each channel, alpha included: t = 0 gives a and t = 1 gives b. From 0.2 to 0.6 at t =
// 0.25 a channel is 0.3.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

AppColorsQml::AppColorsQml(ThemeManager* manager, QObject* parent) : QObject(parent), manager_(manager) {
    mode_ = manager ? manager->themeMode() : AppThemeMode::dark;
    // Start, target and shown colours begin equal, so the first display has no fade.
    shown_ = from_ = to_ = AppColors::palette(mode_);
    accent_ = accentFrom_ = accentTo_ = manager ? manager->accentColor() : AppColors::primary();
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kAnimationMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        shown_ = Palette{
            mix(from_.background, to_.background, t),         mix(from_.surface, to_.surface, t),
            mix(from_.surfaceVariant, to_.surfaceVariant, t), mix(from_.textPrimary, to_.textPrimary, t),
            mix(from_.textSecondary, to_.textSecondary, t),   mix(from_.shimmerHighlight, to_.shimmerHighlight, t)};
        accent_ = mix(accentFrom_, accentTo_, t);
        Q_EMIT paletteChanged();
    });
    connect(animation_, &QVariantAnimation::stateChanged, this, [this] { Q_EMIT animatingChanged(); });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // Lands on the exact target colours, free of any rounding from the blend.
        shown_ = to_;
        accent_ = accentTo_;
        Q_EMIT paletteChanged();
    });
    if (manager) connect(manager, &ThemeManager::changed, this, &AppColorsQml::follow);
}

bool AppColorsQml::animating() const { return animation_->state() == QAbstractAnimation::Running; }

void AppColorsQml::follow() {
    const AppThemeMode mode = manager_->themeMode();
    const QColor accent = manager_->accentColor();
    // The accent is compared with the fade's target, not with accent_, which holds a blend during
    // a fade. Without this test a change of locale or font, which leaves the colours alone, would
    // start a fade.
    if (mode == mode_ && accent == accentTo_) return;
    // Starts from the colours on screen, so a change in the middle of a fade turns towards the new
    // target without a jump.
    from_ = shown_;
    accentFrom_ = accent_;
    to_ = AppColors::palette(mode);
    accentTo_ = accent;
    // mode and isLight switch at once, ahead of the colours; a change of accent alone fades
    // without modeChanged.
    if (mode != mode_) {
        mode_ = mode;
        Q_EMIT modeChanged();
    }
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    animation_->stop();
    animation_->start();
}

QColor AppColorsQml::withAlpha(const QColor& color, double opacity) const {
    QColor c = color;
    c.setAlphaF(opacity);
    return c;
}

AppTextStylesQml::AppTextStylesQml(ThemeManager* manager, AppColorsQml* colors, QObject* parent)
    : QObject(parent), manager_(manager), colors_(colors) {
    // Styles carry their colour, so they must be announced again at each step of a fade. colors is
    // used unchecked and must not be null, unlike manager.
    connect(colors, &AppColorsQml::paletteChanged, this, &AppTextStylesQml::stylesChanged);
    if (manager) connect(manager, &ThemeManager::changed, this, &AppTextStylesQml::stylesChanged);
}

QString AppTextStylesQml::fontFamily() const { return manager_ ? manager_->fontFamily() : QStringLiteral("Inter"); }

QFont AppTextStylesQml::fontOf(const QString& family, int weight, double size, double letterSpacing) const {
    QFont f(family.isEmpty() ? fontFamily() : family);
    // Pixel sizes are whole numbers, so 14.6 becomes 15.
    f.setPixelSize(qRound(size));
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

void ResponsiveQml::setWindowWidth(double w) {
    if (w == width_) return;
    width_ = w;
    Q_EMIT widthChanged();
    // The column count with preference depends on the width too but notifies through
    // preferenceChanged alone, so both signals are needed.
    Q_EMIT preferenceChanged();
}

bool ResponsiveQml::isDesktop() const { return Responsive::isDesktop(width_); }
int ResponsiveQml::posterGridColumns() const { return Responsive::posterGridColumns(width_); }
int ResponsiveQml::storedGridColumns(double width) const {
    // The local shared pointer keeps the store alive while the raw pointer is in use; it is null
    // when there is no lookup or no store.
    const auto preferences = preferences_ ? preferences_() : nullptr;
    return Responsive::posterGridColumnsWithPreference(width, preferences.get());
}
int ResponsiveQml::posterGridColumnsWithPreference() const { return storedGridColumns(width_); }
int ResponsiveQml::liveListColumns() const { return Responsive::liveListColumns(width_); }
int ResponsiveQml::navCardColumns() const { return Responsive::navCardColumns(width_); }
double ResponsiveQml::channelTileHeight() const { return Responsive::channelTileHeight(width_); }
double ResponsiveQml::channelLogoSize() const { return Responsive::channelLogoSize(width_); }
double ResponsiveQml::gridPadding() const { return Responsive::gridPadding(width_); }
double ResponsiveQml::gridSpacing() const { return Responsive::gridSpacing(width_); }
int ResponsiveQml::posterGridColumnsWithPreferenceAt(double width) const { return storedGridColumns(width); }
int ResponsiveQml::posterGridColumnsAt(double width) const { return Responsive::posterGridColumns(width); }
