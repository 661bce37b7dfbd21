/*
 * Serves posters as a flat list, with an optional last row that has no entry behind it. setEntries
 * compares the new list with the held one and announces only the difference when posters were
 * merely changed or appended, so a view can keep its existing rows. Any other change resets the
 * model.
 */
#include "features/catalogue/presentation/poster_list_model.h"

int PosterListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PosterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const PosterEntry* e = at(index.row());
    if (role == PlaceholderRole) return e == nullptr;
    // The placeholder row answers blank text or 0, so bindings still get a usable value.
    if (!e) return role == NameRole || role == IdRole || role == CoverRole ? QVariant(QString()) : QVariant(0);
    switch (role) {
    case IdRole: return e->id;
    case NameRole: return e->name;
    case CoverRole: return e->coverUrl;
    case RatingRole: return e->rating.value_or(0);
    case FavoriteRole: return e->isFavorite;
    default: return {};
    }
}

QHash<int, QByteArray> PosterListModel::roleNames() const {
    return {{IdRole, "itemId"},     {NameRole, "name"},           {CoverRole, "coverUrl"},
            {RatingRole, "rating"}, {FavoriteRole, "isFavorite"}, {PlaceholderRole, "placeholder"}};
}

// The pointer leads into entries_, so do not keep it across setEntries.
const PosterEntry* PosterListModel::find(const QString& id) const {
    for (const PosterEntry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void PosterListModel::setEntries(const QList<PosterEntry>& entries, bool placeholder) {
    const int before = count();
    const qsizetype kept = entries_.size();
    bool prefix = entries.size() >= kept;
    // Only ids are compared: a, b to a, b, c counts as growth, while a reordered or shorter list
    // resets.
    for (qsizetype i = 0; prefix && i < kept; ++i) prefix = entries[i].id == entries_[i].id;
    if (!prefix) {
        beginResetModel();
        entries_ = entries;
        placeholder_ = placeholder;
        endResetModel();
        if (count() != before) Q_EMIT countChanged();
        return;
    }
    // The same posters in the same places, maybe with more after them: change what changed, insert the rest.
    for (qsizetype i = 0; i < kept; ++i) {
        if (entries_[i] == entries[i]) continue;
        entries_[i] = entries[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
    // This row sits right after the kept posters, so it must go before new ones are inserted
    // there. If it stays, the insertion pushes it down.
    if (placeholder_ && !placeholder) {
        beginRemoveRows({}, int(kept), int(kept));
        placeholder_ = false;
        endRemoveRows();
    }
    if (entries.size() > kept) {
        beginInsertRows({}, int(kept), int(entries.size() - 1));
        entries_ += entries.mid(kept);
        endInsertRows();
    }
    if (!placeholder_ && placeholder) {
        beginInsertRows({}, int(entries_.size()), int(entries_.size()));
        placeholder_ = true;
        endInsertRows();
    }
    // A placeholder replaced by exactly one poster leaves the count as it was, and no signal is
    // sent.
    if (count() != before) Q_EMIT countChanged();
}
