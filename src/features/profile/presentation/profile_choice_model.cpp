/*
 * Holds the rows of one picker and takes in a new list in one of two ways. If the ids match in
 * number and order, only the rows that differ are replaced and announced, so a view can keep its
 * place; otherwise the whole model resets.
 */
#include "features/profile/presentation/profile_choice_model.h"

void ProfileChoiceModel::setChoices(QList<Choice> rows) {
    bool sameIds = rows.size() == rows_.size();
    for (int i = 0; sameIds && i < rows.size(); ++i) sameIds = rows[i].id == rows_[i].id;
    if (!sameIds) {
        // Taken before the rows are replaced, so countChanged is sent only when the number really
        // differs.
        const int before = count();
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        if (before != count()) Q_EMIT countChanged();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i] == rows_[i]) continue;
        rows_[i] = rows[i];
        // Only these two roles are announced, so the other fields are taken as fixed for a given
        // id.
        Q_EMIT dataChanged(index(i), index(i), {LockedRole, SelectedRole});
    }
}

QVariant ProfileChoiceModel::data(const QModelIndex& index, int role) const {
    // Also refuses rows out of range, which at() below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Choice& c = rows_.at(index.row());
    switch (role) {
    case IdRole: return c.id;
    case NameRole: return c.name;
    case EmojiRole: return c.emoji;
    case ColorsRole: return c.colors;
    case GlowRole: return c.glow;
    case LockedRole: return c.locked;
    case RequiredLevelRole: return c.requiredLevel;
    case SelectedRole: return c.selected;
    default: return {};
    }
}

QHash<int, QByteArray> ProfileChoiceModel::roleNames() const {
    return {{IdRole, "choiceId"},
            {NameRole, "name"},
            {EmojiRole, "emoji"},
            {ColorsRole, "colors"},
            {GlowRole, "glow"},
            {LockedRole, "locked"},
            {RequiredLevelRole, "requiredLevel"},
            {SelectedRole, "selected"}};
}
