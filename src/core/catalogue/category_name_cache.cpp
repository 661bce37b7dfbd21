#include "core/catalogue/category_name_cache.h"

#include "core/catalogue/demo_check.h"
#include "core/catalogue/hidden_categories.h"
#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace category_name_cache {

QString profileKey(const QString& key, qint64 profileId) { return key + u'.' + QString::number(profileId); }

void store(PreferencesStore& preferences, const QString& key, std::optional<qint64> profileId,
           const QList<Category>& categories) {
    if (categories.isEmpty() || !profileId) return;
    QJsonObject names;
    for (const Category& c : categories) names.insert(c.id, c.name);
    preferences.setString(profileKey(key, *profileId),
                          QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
}

QHash<QString, QString> read(const PreferencesStore& preferences, const QString& key, std::optional<qint64> profileId) {
    QHash<QString, QString> names;
    if (!profileId) return names;
    const QJsonDocument document =
        QJsonDocument::fromJson(preferences.getString(profileKey(key, *profileId)).value_or(QString()).toUtf8());
    if (!document.isObject()) return names;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (it.value().isString()) names.insert(it.key(), it.value().toString());
    return names;
}

bool forgetProfile(PreferencesStore& preferences, qint64 profileId) {
    const bool vod = preferences.remove(profileKey(kVodKey, profileId));
    const bool series = preferences.remove(profileKey(kSeriesKey, profileId));
    return vod && series;
}

bool dropInstallationNames(PreferencesStore& preferences) {
    // They are the names of whichever profile last fetched, not necessarily the active one (a switch to a profile
    // whose fetch fails leaves the other's): handed to any profile they could name categories it does not have.
    // Each profile's next fetch fills its own.
    const bool vodGone = preferences.remove(kVodKey);
    const bool seriesGone = preferences.remove(kSeriesKey);
    return vodGone && seriesGone;
}

QCoro::Task<QList<Category>> fetch(std::shared_ptr<DemoCheck> demo,
                                   std::function<QCoro::Task<QList<CategoryModel>>()> remote, QList<Category> demoList,
                                   std::shared_ptr<PreferencesStore> preferences, QString key) {
    if (const bool isDemo = co_await demo->isDemo(); isDemo) co_return demoList;
    // The answer is the profile's that is asked now: a switch while it comes must not hand it to the next one.
    const std::optional<qint64> profile = HiddenCategories::activeProfile(*preferences);
    const QList<CategoryModel> models = co_await remote();
    QList<Category> out;
    out.reserve(models.size());
    for (const CategoryModel& m : models) out.append(CategoryModelMapper::toDomain(m));
    store(*preferences, key, profile, out);
    co_return out;
}

} // namespace category_name_cache
