#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class PreferencesStore;

// Tells the country of a channel from its name (a "FR:" or "uk |" prefix, else a table of well-known
// channel names) and draws it as a flag.
class CountryDetector {
public:
    struct CountryNames {
        QStringView code;
        QList<QStringView> names; // lower case, searched by containment in table order
    };

    static const QList<QStringView>& prefixCodes();
    static const QList<CountryNames>& channelNames();

    static std::optional<QString> detect(const QString& channelName);
    static std::optional<QString> toFlagEmoji(const std::optional<QString>& code);
    static std::optional<QString> detectFlag(const QString& channelName);

    // The flag overlay switch ("flag_overlay_enabled", on when absent).
    static bool isEnabled(const PreferencesStore& prefs);
    static void setEnabled(PreferencesStore& prefs, bool enabled);
};
