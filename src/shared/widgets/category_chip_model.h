#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One chip of a category row: a category, or all categories when `id` is empty.
struct CategoryChip {
    std::optional<QString> id;
    QString label;
    bool selected = false;
    int count = -1; // -1: no count shown

    bool operator==(const CategoryChip&) const = default;
};

// The chips of a category row. A new list with the same categories in the same order only updates the
// rows that differ, so choosing a chip repaints two chips rather than rebuilding the row.
class CategoryChipModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the screen that shows the chips")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    // categoryId is null for the all-categories chip.
    enum Role { CategoryIdRole = Qt::UserRole + 1, LabelRole, SelectedRole, CountRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(chips_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(chips_.size()); }
    const QList<CategoryChip>& chips() const { return chips_; }
    void setChips(QList<CategoryChip> chips);
    // Selects the chip of `id` (all categories when empty) and clears the others.
    void select(const std::optional<QString>& id);

Q_SIGNALS:
    void countChanged();

private:
    QList<CategoryChip> chips_;
};
