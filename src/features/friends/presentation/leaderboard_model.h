#pragma once

#include "core/friends/friend_entities.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// One ranking as the service gave it, in its order. `generated` tells the screen to mark the board as
// simulated: it holds at least one made-up player or demo friend.
class LeaderboardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the leaderboard tab's controller")
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(bool generated READ generated NOTIFY changed FINAL)
public:
    enum Role {
        RankRole = Qt::UserRole + 1,
        NameRole,
        LevelRole,
        LevelColorRole, // "" for the secondary text colour
        WeekRole,       // the week's minutes, "2h05"
        CurrentUserRole,
        DemoRole,
    };

    explicit LeaderboardModel(QObject* parent = nullptr);

    void setEntries(const QList<LeaderboardEntry>& entries);
    const QList<LeaderboardEntry>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    bool generated() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();

private:
    QList<LeaderboardEntry> entries_;
};
