/*
 * Runs the appearance choices through one path: compare with the value in use, take the new one,
 * write it to the store, then emit changed(). A write that throws leaves the coroutine before the
 * signal. The QML entry points check their raw argument, start the matching coroutine and pass its
 * task to runDetached, where an exception becomes a log line. Loading fills the same fields
 * without a signal, so reloadFromStore compares before and after by itself.
 */
#include "core/theme/theme_manager.h"

#include "core/theme/app_colors.h"
#include "core/theme/preference_write_error.h"
#include "l10n/locale_names.h"
#include "l10n/s.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QFontDatabase>

namespace {

template <typename Task>
void runDetached(Task task, const char* what) {
    // The task and label are parameters, not captures: parameters are copied into the coroutine
    // frame, while captures would die with this temporary lambda at the first suspension. The
    // label is kept as a bare pointer, so pass a string literal.
    [](Task t, const char* w) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception& e) {
            klog::line(QStringLiteral("[THEME] %1 failed: %2").arg(QLatin1String(w), QString::fromUtf8(e.what())));
        }
    }(std::move(task), what);
}

} // namespace

// The language found on entry is recorded before useLanguage replaces it; the destructor depends
// on that order.
ThemeManager::ThemeManager(std::shared_ptr<PreferencesStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)), languageBefore_(S::installedLanguage()) {
    loadPreferences();
    S::useLanguage(locale_);
}

ThemeManager::~ThemeManager() { S::useLanguage(languageBefore_); }

void ThemeManager::loadPreferences() {
    if (!store_) return;
    // An absent accent or locale leaves the value already in use. The cast through quint32
    // restores the colour bits: a stored -11886849 is 0xFF4A9EFF.
    if (const auto argb = store_->getInt(QString::fromLatin1(kAccentKey)))
        accent_ = QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(*argb)));
    themeMode_ = appThemeModeFromName(store_->getString(QString::fromLatin1(kThemeModeKey)).value_or(QString()));
    if (const auto code = store_->getString(QString::fromLatin1(kLocaleKey))) locale_ = *code;
    font_ = FontPreferences::load(*store_);
}

void ThemeManager::reloadFromStore() {
    const auto mode = themeMode_;
    const QRgb accent = accent_.rgba();
    const QString locale = locale_;
    const auto font = font_;
    loadPreferences();
    // The language is installed before the signal, so listeners that fetch texts on changed() get
    // the new ones.
    S::useLanguage(locale_);
    if (mode != themeMode_ || accent != accent_.rgba() || locale != locale_ || font != font_) Q_EMIT changed();
}

QCoro::Task<> ThemeManager::setThemeMode(AppThemeMode mode) {
    if (mode == themeMode_) co_return;
    themeMode_ = mode;
    if (store_ && !store_->setString(QString::fromLatin1(kThemeModeKey), appThemeModeName(mode)))
        throw PreferenceWriteError(QString::fromLatin1(kThemeModeKey));
    Q_EMIT changed();
}

QCoro::Task<> ThemeManager::setAccentColor(QColor color) {
    if (color.rgba() == accent_.rgba()) co_return;
    accent_ = color;
    // The store keeps a signed 32-bit integer; the bits are the ARGB value.
    if (store_ &&
        !store_->setInt(QString::fromLatin1(kAccentKey), static_cast<int>(static_cast<quint32>(color.rgba()))))
        throw PreferenceWriteError(QString::fromLatin1(kAccentKey));
    Q_EMIT changed();
}

QCoro::Task<> ThemeManager::setLocale(QString locale) {
    // The comparison uses the canonical code, so another spelling of the language in use counts as
    // no change.
    const QString code = canonicalLanguageCode(locale);
    if (code == locale_) co_return;
    locale_ = code;
    S::useLanguage(locale_);
    if (store_ && !store_->setString(QString::fromLatin1(kLocaleKey), code))
        throw PreferenceWriteError(QString::fromLatin1(kLocaleKey));
    Q_EMIT changed();
}

QCoro::Task<> ThemeManager::setFontPreference(FontPreference font) {
    if (font == font_) co_return;
    font_ = font;
    if (store_) co_await FontPreferences::save(*store_, font);
    Q_EMIT changed();
}

QString ThemeManager::fontFamily() const {
    const QString family = FontPreferences::familyName(font_);
    // Inter is returned without asking the font database, since it is also the fallback for a
    // family that is not installed.
    if (font_ == FontPreference::inter || QFontDatabase::hasFamily(family)) return family;
    return QStringLiteral("Inter");
}

TextStyle ThemeManager::fontStyle(QColor color, int weight, double size) const {
    return TextStyle{fontFamily(), size, weight, color};
}

AppTheme ThemeManager::buildTheme() const { return AppTheme::build(themeMode_, accent_, fontFamily()); }

void ThemeManager::setThemeModeIndex(int index) {
    // The range is checked before the cast, so -1 or 3 never becomes an enum value.
    if (index < 0 || index > 2) return;
    runDetached(setThemeMode(static_cast<AppThemeMode>(index)), "setThemeMode");
}

void ThemeManager::setAccent(const QColor& color) {
    if (color.isValid()) runDetached(setAccentColor(color), "setAccentColor");
}

void ThemeManager::setLocaleCode(const QString& locale) {
    if (!locale.isEmpty()) runDetached(setLocale(locale), "setLocale");
}

void ThemeManager::setFontPreferenceIndex(int index) {
    if (index < 0 || index > 4) return;
    runDetached(setFontPreference(static_cast<FontPreference>(index)), "setFontPreference");
}

QStringList ThemeManager::accentChoices() const {
    return {"#4A9EFF", "#8B5CF6", "#FF6B6B", "#10B981", "#F59E0B", "#EC4899", "#06B6D4", "#FF8C00"};
}

QStringList ThemeManager::fontFamilies() const {
    QStringList families;
    // A family's position in the list equals its enum value, so a list index can go straight to
    // setFontPreferenceIndex.
    for (int i = 0; i <= static_cast<int>(FontPreference::jetbrainsMono); ++i)
        families << FontPreferences::familyName(static_cast<FontPreference>(i));
    return families;
}
