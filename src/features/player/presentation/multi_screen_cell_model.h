#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class MultiScreenCell;

// The cells of the multi-screen view in display order (row 0 is the top-left cell). A cell keeps its
// delegate, and so its video item, for its whole life: an exchange of two cells is a pair of row moves,
// never a reset.
class MultiScreenCellModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the multi-screen controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { CellRole = Qt::UserRole + 1, TitleRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cells_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MultiScreenCell* at(int row) const { return row >= 0 && row < cells_.size() ? cells_[row] : nullptr; }
    const QList<MultiScreenCell*>& cells() const { return cells_; }

    void append(MultiScreenCell* cell);
    void insert(int row, MultiScreenCell* cell);
    // Takes the row out and hands its cell back to the caller.
    MultiScreenCell* take(int row);
    void swap(int a, int b);
    // Empties the model and hands every cell back (the view's end).
    QList<MultiScreenCell*> takeAll();

Q_SIGNALS:
    void countChanged();

private:
    QList<MultiScreenCell*> cells_;
};
