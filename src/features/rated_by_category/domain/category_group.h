#pragma once

#include "core/catalogue/rated_content.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The rated titles of one catalogue category, as the rated-by-category page lists them.
struct CategoryGroup {
    QString categoryId;
    QString name;
    QList<RatedContent> items;

    // The mean of the items' ratings; 0 for a group without items.
    double avgRating() const;

    bool operator==(const CategoryGroup&) const = default;

    // The titles grouped by category id, a group per id in the order first met, named from `names` or, for an id
    // it lacks, `unknownName` (so every unnamed category shares that name but keeps its own group). Groups come
    // best average first and each group's titles best rated first; ties keep the order they came in.
    static QList<CategoryGroup> groupByCategory(const QList<RatedContent>& titles, const QHash<QString, QString>& names,
                                                const QString& unknownName);
    // With a rating: each group keeps only the titles of that rating and groups left empty go; the order stays.
    static QList<CategoryGroup> filtered(const QList<CategoryGroup>& groups, std::optional<int> rating);
    static int countOf(const QList<CategoryGroup>& groups);
};
