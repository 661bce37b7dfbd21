#pragma once

#include "core/friends/friend_entities.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QtQml/qqmlregistration.h>

// The rows of the friends tab (accepted friends, then the requests this viewer sent and that are still
// unanswered) or of the requests tab. Every loaded state rebuilds the rows, so a change is a reset.
class FriendListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the friends screen's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        FriendIdRole = Qt::UserRole + 1,
        NameRole,
        InitialRole,
        CodeRole,
        PendingRole, // a request sent and not yet answered: no dot, no badge, a subtitle of its own
        HasStatsRole,
        LevelRole,
        LevelColorRole, // "" for the secondary text colour
        PresenceRole,   // "online", "watching" or "offline"
        DotColorRole,   // "" for the secondary text colour
        TodayRole,      // today's minutes, short form
        StreakRole,
        TitleRole,
    };

    explicit FriendListModel(QObject* parent = nullptr);

    void setFriends(const QList<Friend>& friends, const QMap<qint64, FriendStats>& stats,
                    const QList<Friend>& pendingSent = {});
    int count() const { return int(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        Friend f;
        std::optional<FriendStats> stats;
        bool pending = false;
    };
    QList<Row> rows_;
};
