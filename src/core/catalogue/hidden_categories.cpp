#include "core/catalogue/hidden_categories.h"

#include "core/auth/active_profile_key.h"
#include "platform/preferences_store.h"

#include <utility>

QString HiddenCategories::listKey(qint64 profileId) {
    return QString::fromLatin1(kInstallationListKey) + u'.' + QString::number(profileId);
}

QString HiddenCategories::filterDoneKey(qint64 profileId) {
    return QString::fromLatin1(kInstallationFilterDoneKey) + u'.' + QString::number(profileId);
}

std::optional<qint64> HiddenCategories::activeProfile(const PreferencesStore& preferences) {
    return preferences.getInt64(QString::fromLatin1(kActiveProfileKey));
}

QStringList HiddenCategories::ids(const PreferencesStore& preferences, std::optional<qint64> profileId) {
    if (!profileId) return {};
    QStringList list = preferences.getStringList(listKey(*profileId)).value_or(QStringList{});
    list.removeDuplicates();
    return list;
}

QStringList HiddenCategories::activeIds(const PreferencesStore& preferences) {
    return ids(preferences, activeProfile(preferences));
}

bool HiddenCategories::setIds(PreferencesStore& preferences, std::optional<qint64> profileId, const QStringList& ids) {
    if (!profileId) return false;
    QStringList list = ids;
    list.removeDuplicates();
    return preferences.setStringList(listKey(*profileId), list);
}

bool HiddenCategories::filterDone(const PreferencesStore& preferences, std::optional<qint64> profileId) {
    return profileId && preferences.getBool(filterDoneKey(*profileId)).value_or(false);
}

bool HiddenCategories::setFilterDone(PreferencesStore& preferences, std::optional<qint64> profileId, bool done) {
    if (!profileId) return false;
    return preferences.setBool(filterDoneKey(*profileId), done);
}

bool HiddenCategories::forgetProfile(PreferencesStore& preferences, qint64 profileId) {
    const bool list = preferences.remove(listKey(profileId));
    const bool mark = preferences.remove(filterDoneKey(profileId));
    return list && mark;
}

bool HiddenCategories::adoptInstallationList(PreferencesStore& preferences) {
    const QString oldList = QString::fromLatin1(kInstallationListKey);
    const QString oldMark = QString::fromLatin1(kInstallationFilterDoneKey);
    if (!preferences.contains(oldList) && !preferences.contains(oldMark)) return true;

    // The list went to the active profile only. It was last pruned by the settings dialog against the
    // categories of the profile active then, and the screens the user sees now show it: that profile keeps what
    // it shows. Handed to the other profiles too, its ids would hide whatever shares their numbers there; they
    // start empty instead, and their own first-run filter, which depends on nothing but their categories' names,
    // gives them the automatic result they would have had.
    QList<std::pair<QString, QVariant>> writes;
    if (const auto profile = activeProfile(preferences)) {
        const auto list = preferences.getStringList(oldList);
        if (list && !preferences.contains(listKey(*profile))) writes.append({listKey(*profile), QVariant(*list)});
        const auto mark = preferences.getBool(oldMark);
        if (mark && !preferences.contains(filterDoneKey(*profile)))
            writes.append({filterDoneKey(*profile), QVariant(*mark)});
    }
    if (!preferences.setValues(writes)) return false;
    const bool listGone = preferences.remove(oldList);
    const bool markGone = preferences.remove(oldMark);
    return listGone && markGone;
}
