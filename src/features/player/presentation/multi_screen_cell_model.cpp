/*
 * Keeps an ordered list of cell pointers and offers it to QML as a flat list model with a cell
 * role and a title role. Changes to the list sit between the matching begin and end calls, so
 * attached views keep their rows in step. The model never deletes a cell: taking one out hands the
 * pointer back to the caller, who has to free it.
 */
#include "features/player/presentation/multi_screen_cell_model.h"

#include "features/player/presentation/multi_screen_cell.h"

#include <algorithm>
#include <utility>

QVariant MultiScreenCellModel::data(const QModelIndex& index, int role) const {
    MultiScreenCell* cell = index.isValid() ? at(index.row()) : nullptr;
    if (!cell) return {};
    switch (role) {
    case CellRole: return QVariant::fromValue(static_cast<QObject*>(cell));
    case TitleRole:
    case Qt::DisplayRole: return cell->title();
    default: return {};
    }
}

QHash<int, QByteArray> MultiScreenCellModel::roleNames() const { return {{CellRole, "cell"}, {TitleRole, "title"}}; }

void MultiScreenCellModel::append(MultiScreenCell* cell) { insert(int(cells_.size()), cell); }

void MultiScreenCellModel::insert(int row, MultiScreenCell* cell) {
    row = std::clamp(row, 0, int(cells_.size()));
    beginInsertRows({}, row, row);
    cells_.insert(row, cell);
    endInsertRows();
    Q_EMIT countChanged();
}

MultiScreenCell* MultiScreenCellModel::take(int row) {
    if (row < 0 || row >= cells_.size()) return nullptr;
    beginRemoveRows({}, row, row);
    MultiScreenCell* cell = cells_.takeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
    return cell;
}

void MultiScreenCellModel::swap(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= cells_.size() || b >= cells_.size()) return;
    if (a > b) std::swap(a, b);
    // b goes before a, then the old a (now at a + 1) goes where b was.
    beginMoveRows({}, b, b, {}, a);
    cells_.move(b, a);
    endMoveRows();
    // With a = 0 and b = 3, [A B C D] becomes [D A B C] and then [D B C A]. Neighbours are already
    // exchanged by the first move, and a row moved onto itself is refused by Qt.
    if (b - a > 1) {
        beginMoveRows({}, a + 1, a + 1, {}, b + 1);
        cells_.move(a + 1, b);
        endMoveRows();
    }
}

QList<MultiScreenCell*> MultiScreenCellModel::takeAll() {
    if (cells_.isEmpty()) return {};
    beginResetModel();
    QList<MultiScreenCell*> out = std::exchange(cells_, {});
    endResetModel();
    Q_EMIT countChanged();
    return out;
}
