/*
 * Serves the season numbers to QML and resets the model only when the list differs.
 */
#include "features/series/presentation/season_list_model.h"

QVariant SeasonListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == SeasonRole) return seasons_.at(index.row());
    return {};
}

QHash<int, QByteArray> SeasonListModel::roleNames() const { return {{SeasonRole, "season"}}; }

bool SeasonListModel::setSeasons(QList<qint64> seasons) {
    if (seasons == seasons_) return false;
    const int before = count();
    beginResetModel();
    seasons_ = std::move(seasons);
    endResetModel();
    // Going from {1, 2} to {1, 3} resets the model and returns true, yet sends no countChanged.
    if (count() != before) Q_EMIT countChanged();
    return true;
}
