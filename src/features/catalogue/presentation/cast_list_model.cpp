/*
 * Serves the cast of a title by role and replaces the whole list in one reset.
 */
#include "features/catalogue/presentation/cast_list_model.h"

QVariant CastListModel::data(const QModelIndex& index, int role) const {
    // Refuses a row past the end, an index of another model and a child index, so at() below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CastMember& m = members_.at(index.row());
    switch (role) {
    case PersonIdRole: return m.id;
    case NameRole: return m.name;
    case CharacterRole: return m.character;
    case PictureRole: return m.picture;
    }
    return {};
}

QHash<int, QByteArray> CastListModel::roleNames() const {
    return {{PersonIdRole, "personId"}, {NameRole, "name"}, {CharacterRole, "character"}, {PictureRole, "picture"}};
}

void CastListModel::setMembers(QList<CastMember> members) {
    // The same answer again (a page shown once more) keeps the delegates.
    if (members == members_) return;
    // Read before the move: five members replaced by five others reset the model without a
    // countChanged.
    const int before = count();
    beginResetModel();
    members_ = std::move(members);
    endResetModel();
    if (count() != before) Q_EMIT countChanged();
}
