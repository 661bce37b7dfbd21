/*
 * Serves category groups to a view as rows: data() works out counts, averages and item maps from
 * groups_ at each request, and setGroups() is where the rows change. Nothing derived is stored, so
 * the roles cannot fall out of step with the groups.
 */
#include "features/rated_by_category/presentation/category_group_list_model.h"

#include <QUrl>
#include <QVariantMap>

namespace {

int countRated(const CategoryGroup& group, int rating) {
    return int(std::count_if(group.items.cbegin(), group.items.cend(),
                             [rating](const RatedContent& item) { return item.rating == rating; }));
}

// Builds the whole list of maps anew at each call; a title without a cover gets an empty string.
QVariantList itemsOf(const CategoryGroup& group) {
    QVariantList items;
    for (const RatedContent& item : group.items) {
        items.append(QVariantMap{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("type"), item.type},
            {QStringLiteral("rating"), item.rating},
            {QStringLiteral("coverUrl"), item.coverUrl.value_or(QString())},
            {QStringLiteral("location"), CategoryGroupListModel::locationOf(item)},
        });
    }
    return items;
}

} // namespace

QVariant CategoryGroupListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= groups_.size()) return {};
    const CategoryGroup& group = groups_[index.row()];
    switch (role) {
    case CategoryIdRole: return group.categoryId;
    case NameRole: return group.name;
    case ItemCountRole: return int(group.items.size());
    case AvgRatingRole: return group.avgRating();
    case TopCountRole: return countRated(group, 2);
    case GoodCountRole: return countRated(group, 1);
    case MehCountRole: return countRated(group, -1);
    case BadCountRole: return countRated(group, -2);
    case ItemsRole: return itemsOf(group);
    default: return {};
    }
}

QHash<int, QByteArray> CategoryGroupListModel::roleNames() const {
    return {{CategoryIdRole, "categoryId"}, {NameRole, "name"},         {ItemCountRole, "itemCount"},
            {AvgRatingRole, "avgRating"},   {TopCountRole, "topCount"}, {GoodCountRole, "goodCount"},
            {MehCountRole, "mehCount"},     {BadCountRole, "badCount"}, {ItemsRole, "items"}};
}

void CategoryGroupListModel::setGroups(QList<CategoryGroup> groups) {
    // Equal groups change no rows, so the view keeps its delegates.
    if (groups == groups_) return;
    // Taken now, because groups_ is emptied before the new rows go in.
    const bool countChanges = groups.size() != groups_.size();
    // A new filter or a new load: the old sections go and the new ones come, as removals and insertions
    // rather than a reset, so a view still making a delegate for an old row drops it cleanly.
    if (!groups_.isEmpty()) {
        // Row ranges include both ends: 3 groups are rows 0 to 2. An empty list would give -1 as
        // its last row, hence the checks around both steps.
        beginRemoveRows({}, 0, int(groups_.size()) - 1);
        groups_.clear();
        endRemoveRows();
    }
    if (!groups.isEmpty()) {
        beginInsertRows({}, 0, int(groups.size()) - 1);
        groups_ = std::move(groups);
        endInsertRows();
    }
    // Replacing 3 groups by 3 others changes the rows but not the count, so nothing is emitted.
    if (countChanges) Q_EMIT countChanged();
}

QString CategoryGroupListModel::locationOf(const RatedContent& item) {
    // Any type other than "vod" leads to the series page.
    const QString prefix = item.type == QLatin1String("vod") ? QStringLiteral("/vod/") : QStringLiteral("/series/");
    // A slash in an id is encoded too: the vod id "a/b" gives "/vod/a%2Fb".
    return prefix + QString::fromUtf8(QUrl::toPercentEncoding(item.id));
}
