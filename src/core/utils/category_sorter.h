#pragma once

#include "core/catalogue/category.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class PreferencesStore;

// Orders categories by the user's regions (preferred first, Arabic-script and karaoke last) and
// hides, once per provider profile, the categories that are neither French nor English.
// Everything lasting lives in the preferences store the caller hands in.
class CategorySorter {
public:
    struct Region {
        QString code;
        QStringList keywords;
    };
    static const QList<Region>& regionKeywords();
    static QStringList keywordsOf(const QStringList& regions);

    static QList<Category> sort(const QList<Category>& categories,
                                const QStringList& preferredRegions = {QStringLiteral("FR")});

    // `profileId`: the profile the categories were read for (taken before they were asked for, so a profile
    // switched meanwhile does not get them); without one nothing is hidden.
    static void autoInitFilter(PreferencesStore& prefs, const QList<Category>& categories,
                               std::optional<qint64> profileId);

    static bool isDeviceAutoFilterEnabled(const PreferencesStore& prefs);
    static QStringList deviceAutoHiddenIds(const PreferencesStore& prefs);
    // Turned off, the device filter's ids are shown again in the active profile.
    static void setDeviceAutoFilter(PreferencesStore& prefs, bool enabled);

    static bool hasArabicScript(const QString& text);
};
