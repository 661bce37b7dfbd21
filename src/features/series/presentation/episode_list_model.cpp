/*
 * Serves the episode rows to QML by role name and replaces them as a whole, through a model reset.
 */
#include "features/series/presentation/episode_list_model.h"

QVariant EpisodeListModel::data(const QModelIndex& index, int role) const {
    // Turns away an invalid or out-of-range index, so the at() below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const EpisodeRow& row = rows_.at(index.row());
    switch (role) {
    case EpisodeIdRole: return row.id;
    case LabelRole: return row.label;
    case MinutesRole: return row.minutes;
    case CoverUrlRole: return row.coverUrl;
    }
    return {};
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const {
    return {{EpisodeIdRole, "episodeId"}, {LabelRole, "label"}, {MinutesRole, "minutes"}, {CoverUrlRole, "coverUrl"}};
}

void EpisodeListModel::setRows(QList<EpisodeRow> rows) {
    const int before = count();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    // Comes after endResetModel, so a listener that reads the count or the rows finds the new
    // ones.
    if (count() != before) Q_EMIT countChanged();
}
