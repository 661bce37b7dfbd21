#pragma once

#include "core/catalogue/category.h"

#include <QList>
#include <QString>
#include <QStringList>

class PreferencesStore;

// Orders categories by the user's regions (preferred first, Arabic-script and karaoke last) and
// hides, once per installation, the categories that are neither French nor English.
// Everything lasting lives in the preferences store; without a store argument the container's is used.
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

    static void autoInitFilter(const QList<Category>& categories);
    static void autoInitFilter(PreferencesStore& prefs, const QList<Category>& categories);

    static bool isDeviceAutoFilterEnabled();
    static bool isDeviceAutoFilterEnabled(const PreferencesStore& prefs);
    static QStringList deviceAutoHiddenIds();
    static QStringList deviceAutoHiddenIds(const PreferencesStore& prefs);
    static void setDeviceAutoFilter(bool enabled);
    static void setDeviceAutoFilter(PreferencesStore& prefs, bool enabled);

    static bool hasArabicScript(const QString& text);
};
