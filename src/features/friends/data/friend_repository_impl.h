#pragma once

#include "features/friends/domain/friend_repository.h"

#include <memory>

class ApiClient;
class FriendLocalDatasource;

// The local store is the truth; adding and removing are mirrored to the account service while signed in,
// and a failure there is logged and swallowed.
class FriendRepositoryImpl final : public FriendRepository {
public:
    FriendRepositoryImpl(std::shared_ptr<FriendLocalDatasource> local, std::shared_ptr<ApiClient> api);

    QCoro::Task<FriendCode> getOrCreateFriendCode(qint64 subProfileId) override;
    QCoro::Task<Friend> addFriend(qint64 subProfileId, QString friendCode, QString friendName) override;
    QCoro::Task<> acceptFriendRequest(qint64 friendId) override;
    QCoro::Task<> rejectFriendRequest(qint64 friendId) override;
    // The service is told with its own id of the friend (learnt when it was added), never the local row id.
    QCoro::Task<> removeFriend(qint64 friendId) override;
    QCoro::Task<> blockFriend(qint64 friendId) override;
    QueryStream<QList<Friend>> watchFriends(qint64 subProfileId, FriendStatus status) override;
    QueryStream<QList<FriendActivity>> watchFriendActivities(qint64 subProfileId) override;
    QueryStream<QList<FriendStats>> watchAllFriendStats() override;
    QCoro::Task<int> seedDemoFriends(qint64 subProfileId) override;

private:
    std::shared_ptr<FriendLocalDatasource> local_;
    std::shared_ptr<ApiClient> api_;
};
