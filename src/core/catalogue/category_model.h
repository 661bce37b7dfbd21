#pragma once

#include "core/catalogue/category.h"

#include <QJsonObject>
#include <QString>

// A provider's record of a category of channels, movies or series, read by the Xtream Codes keys.
struct CategoryModel {
    QString categoryId;
    QString categoryName;
    qint64 parentId = 0;

    bool operator==(const CategoryModel&) const = default;

    // "category_id": any value as text (missing: ""); "category_name": text, required; "parent_id": a
    // number truncated (missing: 0). A value of the wrong kind throws RecordTypeError.
    static CategoryModel fromJson(const QJsonObject& json);
    // The portal's genre and category records: "id" and "title".
    static CategoryModel fromStalker(const QJsonObject& json);
    // The FastOGT server's category records: "id" and "name".
    static CategoryModel fromFastOgt(const QJsonObject& json);

    QJsonObject toJson() const;
};

struct CategoryModelMapper {
    static Category toDomain(const CategoryModel& model) { return Category{model.categoryId, model.categoryName}; }
};
