/*
 * Keeps the opened settings screens in a stored string list and tells when a new visit completes
 * the set.
 */
#include "features/settings/domain/settings_visits.h"

#include "platform/preferences_store.h"

const QStringList& SettingsVisits::screens() {
    static const QStringList paths{QStringLiteral("/settings"), QStringLiteral("/settings/account"),
                                   QStringLiteral("/settings/network-diagnostic")};
    return paths;
}

bool SettingsVisits::record(PreferencesStore& preferences, const QString& path) {
    if (!screens().contains(path)) return false;
    QStringList seen = preferences.getStringList(QString::fromLatin1(kKey)).value_or(QStringList{});
    // A repeat visit gives false even when the set is complete, so the completing visit is
    // reported once.
    if (seen.contains(path)) return false;
    seen.append(path);
    preferences.setStringList(QString::fromLatin1(kKey), seen);
    for (const QString& screen : screens())
        if (!seen.contains(screen)) return false;
    return true;
}
