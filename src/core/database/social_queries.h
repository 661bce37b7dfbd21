/*
 * Asynchronous access to the friend tables: a Task gives one answer, a QueryStream is for callers
 * that follow the rows.
 */
#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QCoro/QCoroTask>

#include <optional>

class DatabaseExecutor;

// The social rows: friends, friend codes, friends' activities and their weekly statistics.
class SocialQueries {
public:
    explicit SocialQueries(DatabaseExecutor& executor);

    QCoro::Task<qint64> insertFriend(FriendsCompanion friendRow);
    QCoro::Task<QList<FriendData>> getFriendsList(qint64 subProfileId);
    QueryStream<QList<FriendData>> watchFriends(qint64 subProfileId, QString status);
    // Leaving acceptedAt out keeps the stored time as it is; it does not clear it.
    QCoro::Task<qint64> updateFriendStatus(qint64 friendId, QString status, std::optional<QDateTime> acceptedAt = {});
    QCoro::Task<qint64> deleteFriend(qint64 friendId);
    QCoro::Task<std::optional<FriendCodeData>> getFriendCode(qint64 subProfileId);
    QCoro::Task<qint64> insertFriendCode(FriendCodesCompanion code);
    QueryStream<QList<FriendActivityData>> watchFriendActivities(qint64 subProfileId);
    QCoro::Task<QList<FriendStatsData>> getAllFriendStats();
    QueryStream<QList<FriendStatsData>> watchAllFriendStats();

private:
    // Not owned: the executor has to outlive this object, and also the activity stream, which is
    // given its address.
    DatabaseExecutor& db_;
};
