#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The guide's channel rows: the channel's id and name, and the programme blocks placed on the
// timeline (each a map: index, title, times, left, width, now, reminder, tappable, showTimes,
// showBell, visible). The page fills it; one row changes alone when its guide arrives.
class EpgGuideRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { ChannelIdRole = Qt::UserRole + 1, ChannelNameRole, BlocksRole };

    struct Row {
        QString channelId;
        QString channelName;
        QVariantList blocks;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<Row> rows);
    void setBlocks(int row, QVariantList blocks);
    const QList<Row>& rows() const { return rows_; }
    // The rows of that channel (a channel is listed once, but nothing here relies on it).
    QList<int> rowsOf(const QString& channelId) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> rows_;
};
