/*
 * Serves channel rows to QML by named roles and keeps redraws small: reset swaps the whole list
 * under a model reset, while setBlocks changes one row and announces only its blocks role.
 */
#include "features/epg/presentation/epg_guide_rows.h"

QVariant EpgGuideRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case ChannelIdRole: return row.channelId;
    case ChannelNameRole: return row.channelName;
    case BlocksRole: return row.blocks;
    default: return {};
    }
}

QHash<int, QByteArray> EpgGuideRows::roleNames() const {
    return {{ChannelIdRole, "channelId"}, {ChannelNameRole, "channelName"}, {BlocksRole, "blocks"}};
}

void EpgGuideRows::reset(QList<Row> rows) {
    // Compared before the move empties rows; 40 rows replaced by 40 others reset the views without
    // countChanged.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges) Q_EMIT countChanged();
}

void EpgGuideRows::setBlocks(int row, QVariantList blocks) {
    // Equal blocks stop here too, so a repeated answer redraws nothing.
    if (row < 0 || row >= rows_.size() || rows_[row].blocks == blocks) return;
    rows_[row].blocks = std::move(blocks);
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {BlocksRole});
}

// Gives positions, not ids, so they hold only until the next reset.
QList<int> EpgGuideRows::rowsOf(const QString& channelId) const {
    QList<int> out;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).channelId == channelId) out << i;
    return out;
}
