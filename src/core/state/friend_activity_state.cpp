/*
 * Both setters store their value before emitting, so a listener already reads the new state.
 */
#include "core/state/friend_activity_state.h"

void FriendActivityState::updatePendingCount(int count) {
    if (count == pendingCount_) return;
    pendingCount_ = count;
    Q_EMIT changed();
}

void FriendActivityState::updateCurrentlyWatching(QList<FriendActivity> activities) {
    currentlyWatching_ = std::move(activities);
    Q_EMIT changed();
}
