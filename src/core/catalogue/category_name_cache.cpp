#include "core/catalogue/category_name_cache.h"

#include "core/catalogue/demo_check.h"
#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace category_name_cache {

void store(PreferencesStore& preferences, const QString& key, const QList<Category>& categories) {
    if (categories.isEmpty()) return;
    QJsonObject names;
    for (const Category& c : categories) names.insert(c.id, c.name);
    preferences.setString(key, QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
}

QHash<QString, QString> read(const PreferencesStore& preferences, const QString& key) {
    QHash<QString, QString> names;
    const QJsonDocument document = QJsonDocument::fromJson(preferences.getString(key).value_or(QString()).toUtf8());
    if (!document.isObject()) return names;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (it.value().isString()) names.insert(it.key(), it.value().toString());
    return names;
}

QCoro::Task<QList<Category>> fetch(std::shared_ptr<DemoCheck> demo,
                                   std::function<QCoro::Task<QList<CategoryModel>>()> remote, QList<Category> demoList,
                                   std::shared_ptr<PreferencesStore> preferences, QString key) {
    if (const bool isDemo = co_await demo->isDemo(); isDemo) co_return demoList;
    const QList<CategoryModel> models = co_await remote();
    QList<Category> out;
    out.reserve(models.size());
    for (const CategoryModel& m : models) out.append(CategoryModelMapper::toDomain(m));
    store(*preferences, key, out);
    co_return out;
}

} // namespace category_name_cache
