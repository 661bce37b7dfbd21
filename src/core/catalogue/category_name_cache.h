#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/category_model.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class DemoCheck;
class PreferencesStore;

// The names of the movie or series categories last fetched from a real provider, kept per provider profile as
// one JSON object from id to name (a later duplicate id wins). Category ids are the provider's own, so each
// profile keeps its own names, under `key` and its id: another profile's chips would stand for categories this
// one does not have. Replaced whole; an empty list leaves it as it was.
namespace category_name_cache {

inline const QString kVodKey = QStringLiteral("cached_vod_category_names");
inline const QString kSeriesKey = QStringLiteral("cached_series_category_names");

QString profileKey(const QString& key, qint64 profileId);

// Nothing is kept without a profile.
void store(PreferencesStore& preferences, const QString& key, std::optional<qint64> profileId,
           const QList<Category>& categories);

// The names kept for the profile, id -> name; nothing without a profile, when the value is absent or not a JSON
// object, and only the entries whose name is a text.
QHash<QString, QString> read(const PreferencesStore& preferences, const QString& key, std::optional<qint64> profileId);

// Removes the names of a profile that is deleted; true when nothing of them is left.
bool forgetProfile(PreferencesStore& preferences, qint64 profileId);

// At start: the names kept for the whole installation before are removed. False when the write failed (it runs
// again next time).
bool dropInstallationNames(PreferencesStore& preferences);

// The movie and series repositories' category fetch: `demoList` for the demo profile (no network, no
// preference), else the provider's categories in its order, their names stored under `key` for the profile
// active when it was asked. Errors pass.
QCoro::Task<QList<Category>> fetch(std::shared_ptr<DemoCheck> demo,
                                   std::function<QCoro::Task<QList<CategoryModel>>()> remote, QList<Category> demoList,
                                   std::shared_ptr<PreferencesStore> preferences, QString key);

} // namespace category_name_cache
