#pragma once

#include "core/catalogue/category.h"

#include <QList>
#include <QString>
#include <QStringList>

class PreferencesStore;

// Orders categories by the user's regions (preferred first, Arabic-script and karaoke last) and
// hides, once per installation, the categories that are neither French nor English.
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

    static void autoInitFilter(PreferencesStore& prefs, const QList<Category>& categories);

    static bool isDeviceAutoFilterEnabled(const PreferencesStore& prefs);
    static QStringList deviceAutoHiddenIds(const PreferencesStore& prefs);
    static void setDeviceAutoFilter(PreferencesStore& prefs, bool enabled);

    static bool hasArabicScript(const QString& text);
};
