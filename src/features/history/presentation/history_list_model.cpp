/*
 * Serves the rows of a history tab to QML by role and replaces them whole through setRows. The
 * player's arguments and the series address have no role; C++ code reaches them through rowAt.
 */
#include "features/history/presentation/history_list_model.h"

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    const HistoryRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row) return {};
    switch (role) {
    case IdRole: return row->id;
    case TitleRole: return row->title;
    case SubtitleRole: return row->subtitle;
    case ImageRole: return row->imageUrl;
    case ProgressRole: return row->progress;
    default: return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{IdRole, "itemId"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {ImageRole, "imageUrl"},
            {ProgressRole, "progress"}};
}

void HistoryListModel::setRows(QList<HistoryRow> rows) {
    const int before = count();
    // Each emission is the whole list again, in a new order when something was watched: a reset.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (count() != before) Q_EMIT countChanged();
    // Happens once and is not undone: an empty first list counts too, so a view can tell an empty
    // history from one still being read.
    if (!loaded_) {
        loaded_ = true;
        Q_EMIT loadedChanged();
    }
}
