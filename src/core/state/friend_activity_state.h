#pragma once

#include "core/friends/friend_entities.h"

#include <QList>
#include <QObject>

// The number of friend requests waiting for an answer and what friends are watching now, fed by the
// friends controller.
class FriendActivityState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int pendingCount() const { return pendingCount_; }
    const QList<FriendActivity>& currentlyWatching() const { return currentlyWatching_; }

    // Notifies only when the count changes.
    void updatePendingCount(int count);
    // Notifies every time.
    void updateCurrentlyWatching(QList<FriendActivity> activities);

Q_SIGNALS:
    void changed();

private:
    int pendingCount_ = 0;
    QList<FriendActivity> currentlyWatching_;
};
