#include "core/catalogue/category_model.h"

#include "core/catalogue/record_reader.h"

using namespace record_reader;

CategoryModel CategoryModel::fromJson(const QJsonObject& json) {
    return CategoryModel{anyAsText(json, QLatin1StringView("category_id")),
                         shownText(json, QLatin1StringView("category_name")),
                         integerOrZero(json, QLatin1StringView("parent_id"))};
}

CategoryModel CategoryModel::fromStalker(const QJsonObject& json) {
    return CategoryModel{anyAsText(json, QLatin1StringView("id")), shownText(json, QLatin1StringView("title")), 0};
}

CategoryModel CategoryModel::fromFastOgt(const QJsonObject& json) {
    return CategoryModel{anyAsText(json, QLatin1StringView("id")), shownText(json, QLatin1StringView("name")), 0};
}

QJsonObject CategoryModel::toJson() const {
    return QJsonObject{{QStringLiteral("category_id"), categoryId},
                       {QStringLiteral("category_name"), categoryName},
                       {QStringLiteral("parent_id"), parentId}};
}
