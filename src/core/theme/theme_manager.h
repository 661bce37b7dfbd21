#pragma once

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_mode.h"
#include "core/theme/font_preference.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class PreferencesStore;

// The user's appearance choices (mode, accent, language, font): loaded from the preferences store at
// construction, each saved when it changes, listeners told after the write.
class ThemeManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int themeMode READ themeModeIndex NOTIFY changed)
    Q_PROPERTY(QString themeModeName READ themeModeName NOTIFY changed)
    Q_PROPERTY(bool isLight READ isLight NOTIFY changed)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY changed)
    Q_PROPERTY(QString locale READ locale NOTIFY changed)
    Q_PROPERTY(int fontPreference READ fontPreferenceIndex NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(AppTheme theme READ buildTheme NOTIFY changed)

public:
    static constexpr QRgb kDefaultAccent = 0xFF4A9EFF;
    static constexpr const char* kThemeModeKey = "theme_mode";
    static constexpr const char* kAccentKey = "accent_color";
    static constexpr const char* kLocaleKey = "app_locale";

    // Installs its locale as the interface language (S::of()) whenever it loads or changes it, and gives
    // back the one it found when it goes, so a manager made for a while leaves the language as it was.
    explicit ThemeManager(std::shared_ptr<PreferencesStore> store, QObject* parent = nullptr);
    ~ThemeManager() override;

    AppThemeMode themeMode() const { return themeMode_; }
    QColor accentColor() const { return accent_; }
    // The language code as stored (not checked against the supported languages).
    QString locale() const { return locale_; }
    FontPreference fontPreference() const { return font_; }

    // Each does nothing when the value is unchanged; a failed write throws and notifies no one.
    QCoro::Task<> setThemeMode(AppThemeMode mode);
    QCoro::Task<> setAccentColor(QColor color);
    QCoro::Task<> setLocale(QString locale);
    QCoro::Task<> setFontPreference(FontPreference font);

    // Takes the choices the store holds now (a restored backup wrote them there) and tells the listeners
    // when any of them differs from the ones in use.
    void reloadFromStore();

    AppTheme buildTheme() const;
    // The chosen family when it is installed, else "Inter".
    QString fontFamily() const;
    TextStyle fontStyle(QColor color, int weight, double size) const;

    // For QML: fire-and-forget forms of the setters (a failed write is logged).
    Q_INVOKABLE void setThemeModeIndex(int index);
    Q_INVOKABLE void setAccent(const QColor& color);
    Q_INVOKABLE void setLocaleCode(const QString& locale);
    Q_INVOKABLE void setFontPreferenceIndex(int index);
    Q_INVOKABLE QStringList accentChoices() const;
    Q_INVOKABLE QStringList fontFamilies() const;

Q_SIGNALS:
    void changed();

private:
    void loadPreferences();
    int themeModeIndex() const { return static_cast<int>(themeMode_); }
    QString themeModeName() const { return appThemeModeName(themeMode_); }
    bool isLight() const { return themeMode_ == AppThemeMode::light; }
    int fontPreferenceIndex() const { return static_cast<int>(font_); }

    std::shared_ptr<PreferencesStore> store_;
    QString languageBefore_;
    AppThemeMode themeMode_ = AppThemeMode::dark;
    QColor accent_ = QColor::fromRgba(kDefaultAccent);
    QString locale_ = QStringLiteral("fr");
    FontPreference font_ = FontPreference::inter;
};
