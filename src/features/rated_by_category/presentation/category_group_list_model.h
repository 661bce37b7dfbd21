#pragma once

#include "features/rated_by_category/domain/category_group.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The category sections of the rated-by-category page, as the selected rating filter leaves them. A section's
// titles come as one list of maps (id, name, type, rating, coverUrl, location): a section's strip changes only
// together with its section.
class CategoryGroupListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the rated-by-category page's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        NameRole,
        ItemCountRole,
        AvgRatingRole,
        // How many titles are rated 2, 1, -1 and -2 (other stored values count in none).
        TopCountRole,
        GoodCountRole,
        MehCountRole,
        BadCountRole,
        ItemsRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(groups_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(groups_.size()); }
    const QList<CategoryGroup>& groups() const { return groups_; }
    void setGroups(QList<CategoryGroup> groups);

    // The detail page of a rated title: "/vod/" or "/series/" and the id, encoded so it stays one path segment.
    static QString locationOf(const RatedContent& item);

Q_SIGNALS:
    void countChanged();

private:
    QList<CategoryGroup> groups_;
};
