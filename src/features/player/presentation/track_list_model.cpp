/*
 * Serves the tracks as rows, with the optional "none" row computed on the fly, not stored among
 * them. setTracks replaces everything in one model reset.
 */
#include "track_list_model.h"

QVariant TrackListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    // With the "none" row present, row 0 is that row and row 1 reads tracks_[0]; without it, row 0
    // does.
    const int offset = none_ ? 1 : 0;
    if (index.row() < offset) {
        switch (role) {
        case TrackIdRole: return QStringLiteral("no");
        case LabelRole: return QString();
        case SelectedRole: return *none_;
        case NoneRole: return true;
        }
        return {};
    }
    const TrackEntry& track = tracks_.at(index.row() - offset);
    switch (role) {
    case TrackIdRole: return track.id;
    case LabelRole: return track.label;
    case SelectedRole: return track.selected;
    case NoneRole: return false;
    }
    return {};
}

QHash<int, QByteArray> TrackListModel::roleNames() const {
    return {{TrackIdRole, "trackId"}, {LabelRole, "label"}, {SelectedRole, "selected"}, {NoneRole, "none"}};
}

void TrackListModel::setTracks(QList<TrackEntry> tracks, std::optional<bool> noneSelected) {
    // Taken before the swap, so countChanged is emitted only when the row total differs.
    const int before = count();
    beginResetModel();
    tracks_ = std::move(tracks);
    none_ = noneSelected;
    endResetModel();
    if (count() != before) Q_EMIT countChanged();
}
