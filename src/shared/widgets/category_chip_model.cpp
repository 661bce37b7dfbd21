/*
 * Holds the chips and chooses how to publish a new list: a reset when the ids differ, otherwise
 * changes limited to the affected rows and roles. Selection goes through the same comparison on a
 * modified copy, so it needs no signals of its own.
 */
#include "shared/widgets/category_chip_model.h"

#include <algorithm>

QVariant CategoryChipModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CategoryChip& chip = chips_.at(index.row());
    switch (role) {
    // A null pointer value reaches QML as null, whereas an invalid variant would arrive as
    // undefined.
    case CategoryIdRole: return chip.id ? QVariant(*chip.id) : QVariant::fromValue(nullptr);
    case LabelRole: return chip.label;
    case SelectedRole: return chip.selected;
    case CountRole: return chip.count;
    }
    return {};
}

QHash<int, QByteArray> CategoryChipModel::roleNames() const {
    return {{CategoryIdRole, "categoryId"}, {LabelRole, "label"}, {SelectedRole, "selected"}, {CountRole, "count"}};
}

void CategoryChipModel::setChips(QList<CategoryChip> chips) {
    // Passing both end iterators compares the lengths too; the same ids in another order also
    // count as different.
    const bool sameIds = std::equal(chips.cbegin(), chips.cend(), chips_.cbegin(), chips_.cend(),
                                    [](const CategoryChip& a, const CategoryChip& b) { return a.id == b.id; });
    if (!sameIds) {
        const int before = count();
        beginResetModel();
        chips_ = std::move(chips);
        endResetModel();
        if (count() != before) Q_EMIT countChanged();
        return;
    }
    for (int row = 0; row < chips.size(); ++row) {
        CategoryChip& old = chips_[row];
        const CategoryChip& now = chips.at(row);
        QList<int> roles;
        if (old.label != now.label) roles << LabelRole;
        if (old.selected != now.selected) roles << SelectedRole;
        if (old.count != now.count) roles << CountRole;
        if (roles.isEmpty()) continue;
        // The row is stored before the signal, since views read the new values while handling it.
        old = now;
        Q_EMIT dataChanged(index(row), index(row), roles);
    }
}

void CategoryChipModel::select(const std::optional<QString>& id) {
    QList<CategoryChip> chips = chips_;
    // An empty optional matches only a chip without an id; an id that no chip has clears every
    // selection.
    for (CategoryChip& chip : chips) chip.selected = chip.id == id;
    setChips(std::move(chips));
}
