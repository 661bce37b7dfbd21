/*
 * Turns a flat list of rated titles into sorted category sections, narrows sections to one rating,
 * and works out averages and totals. The functions keep no state and build their results apart
 * from their input, so the full groups a caller holds survive any filtering.
 */
#include "features/rated_by_category/domain/category_group.h"

#include <algorithm>

double CategoryGroup::avgRating() const {
    if (items.isEmpty()) return 0;
    double sum = 0;
    for (const RatedContent& item : items) sum += item.rating;
    return sum / double(items.size());
}

QList<CategoryGroup> CategoryGroup::groupByCategory(const QList<RatedContent>& titles,
                                                    const QHash<QString, QString>& names, const QString& unknownName) {
    QList<CategoryGroup> groups;
    // Holds each category's position in `groups`, which stays right when append moves the list's
    // storage, as a pointer would not. Sorting the groups must wait until this loop is done, since
    // it changes the positions.
    QHash<QString, qsizetype> indexOf;
    for (const RatedContent& title : titles) {
        auto found = indexOf.constFind(title.categoryId);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(title.categoryId, groups.size());
            groups.append({title.categoryId, names.value(title.categoryId, unknownName), {}});
        }
        groups[*found].items.append(title);
    }
    for (CategoryGroup& group : groups)
        std::stable_sort(group.items.begin(), group.items.end(),
                         [](const RatedContent& a, const RatedContent& b) { return a.rating > b.rating; });
    // A group rated 2 and -1 averages 0.5 and so comes after a group holding a single 1.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CategoryGroup& a, const CategoryGroup& b) { return a.avgRating() > b.avgRating(); });
    return groups;
}

QList<CategoryGroup> CategoryGroup::filtered(const QList<CategoryGroup>& groups, std::optional<int> rating) {
    if (!rating) return groups;
    QList<CategoryGroup> out;
    for (const CategoryGroup& group : groups) {
        CategoryGroup kept{group.categoryId, group.name, {}};
        for (const RatedContent& item : group.items)
            if (item.rating == *rating) kept.items.append(item);
        if (!kept.items.isEmpty()) out.append(std::move(kept));
    }
    return out;
}

int CategoryGroup::countOf(const QList<CategoryGroup>& groups) {
    qsizetype count = 0;
    for (const CategoryGroup& group : groups) count += group.items.size();
    return int(count);
}
