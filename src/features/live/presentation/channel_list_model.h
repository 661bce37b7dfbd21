#pragma once

#include "core/catalogue/channel.h"
#include "core/services/stream_health_checker.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The channels a live view shows, as rows: only the loaded pages, never the catalogue. Changes are as
// small as the state allows, so a view keeps its delegates and scroll position: a further page is one
// insert of its rows, a star or a health result one change of one row; anything else is a reset.
class ChannelListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        LogoRole,
        CategoryIdRole,
        FavoriteRole,
        HealthRole, // "unknown", "checking", "online", "slow" or "offline"
        FlagRole,   // the country flag drawn over the logo, "" for none or with flags off
    };

    explicit ChannelListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

    int count() const { return int(channels_.size()); }
    const QList<Channel>& channels() const { return channels_; }
    const Channel* at(int row) const { return row >= 0 && row < channels_.size() ? &channels_[row] : nullptr; }

    void setChannels(const QList<Channel>& channels);
    void setHealth(const QHash<QString, StreamHealthStatus>& health);
    // Whether flags are drawn; read once per list (the setting lives in the preferences).
    void setFlagsEnabled(bool enabled);

Q_SIGNALS:
    void countChanged();

private:
    QList<Channel> channels_;
    QHash<QString, StreamHealthStatus> health_;
    bool flags_ = true;
};
