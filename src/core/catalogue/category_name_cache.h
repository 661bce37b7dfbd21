#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/category_model.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class DemoCheck;
class PreferencesStore;

// The names of the movie or series categories last fetched from a real provider, kept under `key` as one
// JSON object from id to name (a later duplicate id wins). Replaced whole; an empty list leaves it as it was.
namespace category_name_cache {

inline const QString kVodKey = QStringLiteral("cached_vod_category_names");
inline const QString kSeriesKey = QStringLiteral("cached_series_category_names");

void store(PreferencesStore& preferences, const QString& key, const QList<Category>& categories);

// The names kept under `key`, id -> name; nothing when the value is absent or not a JSON object, and only the
// entries whose name is a text.
QHash<QString, QString> read(const PreferencesStore& preferences, const QString& key);

// The movie and series repositories' category fetch: `demoList` for the demo profile (no network, no
// preference), else the provider's categories in its order, their names stored under `key`. Errors pass.
QCoro::Task<QList<Category>> fetch(std::shared_ptr<DemoCheck> demo,
                                   std::function<QCoro::Task<QList<CategoryModel>>()> remote, QList<Category> demoList,
                                   std::shared_ptr<PreferencesStore> preferences, QString key);

} // namespace category_name_cache
