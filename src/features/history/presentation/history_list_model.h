#pragma once

#include "core/state/player_args.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// One history row as the screen draws it: texts made in C++, the player's arguments or the series
// address kept for the tap.
struct HistoryRow {
    QString id;
    QString title;
    QString subtitle;
    QString imageUrl;
    double progress = 0.0;
    std::optional<PlayerArgs> playerArgs;
    QString location; // a series' detail page

    bool operator==(const HistoryRow&) const = default;
};

// The rows of one history tab. `loaded` turns true with the first list (or failure) the database gives.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the history screen's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, SubtitleRole, ImageRole, ProgressRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    bool loaded() const { return loaded_; }
    const HistoryRow* rowAt(int row) const { return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr; }

    // A new list from the database: marks the model loaded.
    void setRows(QList<HistoryRow> rows);

Q_SIGNALS:
    void countChanged();
    void loadedChanged();

private:
    QList<HistoryRow> rows_;
    bool loaded_ = false;
};
