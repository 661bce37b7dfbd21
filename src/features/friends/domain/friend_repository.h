#pragma once

#include "core/database/query_stream.h"
#include "core/friends/friend_entities.h"

#include <QList>

#include <QCoro/QCoroTask>

// Friends data for the rest of the system. Ids are local row ids. Local failures are thrown; the account
// service's never reach the caller.
class FriendRepository {
public:
    virtual ~FriendRepository() = default;

    virtual QCoro::Task<FriendCode> getOrCreateFriendCode(qint64 subProfileId) = 0;
    // Throws OwnFriendCodeException or DuplicateFriendCodeException, storing and sending nothing.
    virtual QCoro::Task<Friend> addFriend(qint64 subProfileId, QString friendCode, QString friendName) = 0;
    virtual QCoro::Task<> acceptFriendRequest(qint64 friendId) = 0;
    virtual QCoro::Task<> rejectFriendRequest(qint64 friendId) = 0;
    virtual QCoro::Task<> removeFriend(qint64 friendId) = 0;
    virtual QCoro::Task<> blockFriend(qint64 friendId) = 0;
    virtual QueryStream<QList<Friend>> watchFriends(qint64 subProfileId, FriendStatus status) = 0;
    virtual QueryStream<QList<FriendActivity>> watchFriendActivities(qint64 subProfileId) = 0;
    virtual QueryStream<QList<FriendStats>> watchAllFriendStats() = 0;
    virtual QCoro::Task<int> seedDemoFriends(qint64 subProfileId) = 0;
};
