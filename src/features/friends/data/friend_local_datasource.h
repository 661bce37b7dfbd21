#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"
#include "core/friends/friend_entities.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <memory>

class AppDatabase;
class Clock;

Friend friendFromData(const FriendData& row);
FriendActivity activityFromData(const FriendActivityData& row);
FriendStats statsFromData(const FriendStatsData& row);

// The friend tables of the local database as friend records. Database failures reach the caller unchanged.
class FriendLocalDatasource {
public:
    explicit FriendLocalDatasource(std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock = nullptr);

    // Made and stored on first use. Insert-or-ignore then read, on the worker as one step, so two first
    // calls at once keep one code; a code another sub-profile already holds is drawn again.
    QCoro::Task<FriendCode> getOrCreateFriendCode(qint64 subProfileId);
    // A new pending_sent friendship. Refuses the sub-profile's own code (OwnFriendCodeException) and a code
    // it already has in any state (DuplicateFriendCodeException); the check and the insert are one unit.
    QCoro::Task<Friend> addFriend(qint64 subProfileId, QString friendCode, QString friendName);
    QCoro::Task<> acceptFriendRequest(qint64 friendId);
    QCoro::Task<> rejectFriendRequest(qint64 friendId);
    // accepted_at stays as it was.
    QCoro::Task<> blockFriend(qint64 friendId);
    // The account service's id of the friend, when one was learnt.
    QCoro::Task<std::optional<QString>> remoteUserId(qint64 friendId);
    QCoro::Task<> setRemoteUserId(qint64 friendId, QString remoteUserId);

    QueryStream<QList<Friend>> watchFriends(qint64 subProfileId, FriendStatus status) const;
    QueryStream<QList<FriendActivity>> watchFriendActivities(qint64 subProfileId) const;
    QueryStream<QList<FriendStats>> watchAllFriendStats() const;
    QCoro::Task<int> seedDemoFriends(qint64 subProfileId);

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<Clock> clock_;
};
