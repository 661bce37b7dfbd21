/*
 * Joins the local friend store with the account service. Most calls go straight to the local
 * store; adding and removing a friend do the local step first and then tell the service. A failure
 * of the local step reaches the caller, while a failure of the service call is only logged. The id
 * the service gives on adding is stored with the friend, because removing needs it later.
 */
#include "features/friends/data/friend_repository_impl.h"

#include "core/errors/exceptions.h"
#include "core/network/api_client.h"
#include "features/friends/data/friend_local_datasource.h"
#include "platform/log.h"

FriendRepositoryImpl::FriendRepositoryImpl(std::shared_ptr<FriendLocalDatasource> local, std::shared_ptr<ApiClient> api)
    : local_(std::move(local)), api_(std::move(api)) {}

QCoro::Task<FriendCode> FriendRepositoryImpl::getOrCreateFriendCode(qint64 subProfileId) {
    auto local = local_;
    co_return co_await local->getOrCreateFriendCode(subProfileId);
}

QCoro::Task<Friend> FriendRepositoryImpl::addFriend(qint64 subProfileId, QString friendCode, QString friendName) {
    // Calls are named before awaiting: GCC 12 destroys temporaries of a co_await expression twice.
    auto local = local_;
    auto api = api_;
    auto adding = local->addFriend(subProfileId, friendCode, friendName);
    // An own or duplicate code throws here, before the service has heard of the friend.
    Friend added = co_await std::move(adding);
    // Stays empty when the user is signed out, when the call fails, or when the answer carries no
    // id; the friend is then returned without one.
    std::optional<QString> remoteId;
    try {
        if (co_await api->isAuthenticated()) {
            auto telling = api->addFriend(friendCode);
            const QJsonObject answer = co_await std::move(telling);
            remoteId = ApiClient::friendIdOf(answer);
        }
    } catch (...) {
        klog::line(QStringLiteral("[Friends] Backend addFriend failed, kept local: ") +
                   errorText(std::current_exception()));
    }
    if (remoteId) {
        // This stands outside the try block, so a database failure here reaches the caller instead
        // of being logged as a failure of the service.
        auto storing = local->setRemoteUserId(added.id, *remoteId);
        co_await std::move(storing);
        added.remoteUserId = remoteId;
    }
    co_return added;
}

QCoro::Task<> FriendRepositoryImpl::acceptFriendRequest(qint64 friendId) {
    auto local = local_;
    co_await local->acceptFriendRequest(friendId);
}

QCoro::Task<> FriendRepositoryImpl::rejectFriendRequest(qint64 friendId) {
    auto local = local_;
    co_await local->rejectFriendRequest(friendId);
}

QCoro::Task<> FriendRepositoryImpl::removeFriend(qint64 friendId) {
    auto local = local_;
    auto api = api_;
    // The remote id lives in the row that the next call deletes, so it has to be read first.
    const auto remoteId = co_await local->remoteUserId(friendId);
    co_await local->rejectFriendRequest(friendId);
    try {
        // When signed out the removal ends here: it stays local and nothing is kept for sending
        // later.
        if (!co_await api->isAuthenticated()) co_return;
        if (!remoteId) {
            klog::line(QStringLiteral("[Friends] No server id for friend %1, removed locally only").arg(friendId));
            co_return;
        }
        // From here on an error changes nothing for the caller, as the local row is already gone.
        auto telling = api->removeFriend(*remoteId);
        co_await std::move(telling);
    } catch (...) {
        klog::line(QStringLiteral("[Friends] Backend removeFriend failed, removed locally: ") +
                   errorText(std::current_exception()));
    }
}

QCoro::Task<> FriendRepositoryImpl::blockFriend(qint64 friendId) {
    auto local = local_;
    co_await local->blockFriend(friendId);
}

QueryStream<QList<Friend>> FriendRepositoryImpl::watchFriends(qint64 subProfileId, FriendStatus status) {
    return local_->watchFriends(subProfileId, status);
}

QueryStream<QList<FriendActivity>> FriendRepositoryImpl::watchFriendActivities(qint64 subProfileId) {
    return local_->watchFriendActivities(subProfileId);
}

QueryStream<QList<FriendStats>> FriendRepositoryImpl::watchAllFriendStats() { return local_->watchAllFriendStats(); }

// Demo friends exist in the local store only; the service is not told about them.
QCoro::Task<int> FriendRepositoryImpl::seedDemoFriends(qint64 subProfileId) {
    auto local = local_;
    co_return co_await local->seedDemoFriends(subProfileId);
}
