/*
 * Serves rows stored as variants by mapping role numbers to the properties of a gadget type, and
 * turns a replacement list into an insertion, a removal, row changes or a reset. Role naming and
 * data lookup must share one numbering, which starts at Qt::UserRole + 1 for the type's first own
 * property.
 */
#include "shared/models/gadget_list_model.h"

#include <QMetaProperty>

#include <algorithm>

GadgetListModel::GadgetListModel(const QMetaObject& rowType, QObject* parent)
    : QAbstractListModel(parent), rowType_(rowType) {}

QVariant GadgetListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    // Inverse of the numbering in roleNames: with an offset of 0, Qt::UserRole + 3 is property 2.
    // Built-in roles such as Qt::DisplayRole land below the offset and give an invalid value.
    const int property = rowType_.propertyOffset() + role - (Qt::UserRole + 1);
    if (property < rowType_.propertyOffset() || property >= rowType_.propertyCount()) return {};
    return rowType_.property(property).readOnGadget(rows_.at(index.row()).constData());
}

QHash<int, QByteArray> GadgetListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = rowType_.propertyOffset(); i < rowType_.propertyCount(); ++i)
        names.insert(Qt::UserRole + 1 + i - rowType_.propertyOffset(), rowType_.property(i).name());
    return names;
}

void GadgetListModel::replaceRows(QVariantList rows) {
    const int before = count();
    const int after = int(rows.size());
    const int kept = std::min(before, after);
    // Only the common length is compared, so filling an empty list is an insertion and clearing
    // one a removal. Going from {a, b} to {a, b, c} inserts row 2, while {a, b} to {b} resets.
    const bool samePrefix = std::equal(rows.cbegin(), rows.cbegin() + kept, rows_.cbegin());
    if (samePrefix && after > before) {
        beginInsertRows({}, before, after - 1);
        rows_ = std::move(rows);
        endInsertRows();
    } else if (samePrefix && after < before) {
        beginRemoveRows({}, after, before - 1);
        rows_ = std::move(rows);
        endRemoveRows();
    } else if (after == before) {
        for (int i = 0; i < after; ++i) {
            if (rows_.at(i) == rows.at(i)) continue;
            rows_[i] = rows.at(i);
            Q_EMIT dataChanged(index(i), index(i));
        }
        return;
    } else {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    if (count() != before) Q_EMIT countChanged();
}
