/*
 * Defines what goes into and comes out of the friends screen's logic: small event structs joined
 * in one variant, and a single state class. Events carry just an id and are told apart by their
 * type. A state is built through one of four static functions, which set the kind and the data
 * belonging to it, and it has no setters afterwards. Both compare by value.
 */
#pragma once

#include "core/friends/friend_entities.h"

#include <QList>
#include <QMap>

#include <optional>
#include <variant>

struct FriendsStarted {
    // -1 means that no viewer is active.
    qint64 subProfileId = -1;
    bool operator==(const FriendsStarted&) const = default;
};
struct FriendsAcceptRequest {
    qint64 friendId = 0;
    bool operator==(const FriendsAcceptRequest&) const = default;
};
struct FriendsRejectRequest {
    qint64 friendId = 0;
    bool operator==(const FriendsRejectRequest&) const = default;
};
struct FriendsRemoveFriend {
    qint64 friendId = 0;
    bool operator==(const FriendsRemoveFriend&) const = default;
};
struct FriendsBlockFriend {
    qint64 friendId = 0;
    bool operator==(const FriendsBlockFriend&) const = default;
};
using FriendsEvent =
    std::variant<FriendsStarted, FriendsAcceptRequest, FriendsRejectRequest, FriendsRemoveFriend, FriendsBlockFriend>;
QString toString(const FriendsEvent& event);

// The friends screen's state. A loaded state carries the accepted friends, the requests received, the
// requests sent and still unanswered, the activities and each friend's statistics by friend id.
class FriendsState {
public:
    enum class Kind { initial, loading, loaded, error };

    // These functions are the way to make a state from scratch, since the constructor that takes a
    // kind is private. Members that do not belong to the chosen kind stay empty.
    static FriendsState initial() { return FriendsState(Kind::initial); }
    static FriendsState loading() { return FriendsState(Kind::loading); }
    static FriendsState loaded(FriendCode myCode, QList<Friend> friends, QList<Friend> pendingRequests,
                               QList<Friend> sentRequests, QList<FriendActivity> activities,
                               QMap<qint64, FriendStats> friendStats) {
        FriendsState s(Kind::loaded);
        s.myCode_ = std::move(myCode);
        s.friends_ = std::move(friends);
        s.pendingRequests_ = std::move(pendingRequests);
        s.sentRequests_ = std::move(sentRequests);
        s.activities_ = std::move(activities);
        s.friendStats_ = std::move(friendStats);
        return s;
    }
    static FriendsState error(QString message) {
        FriendsState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    // Holds a value in a loaded state and is empty in the other kinds, so test it before
    // dereferencing.
    const std::optional<FriendCode>& myCode() const { return myCode_; }
    // The list getters return references into this state: copy the list if it must outlive the
    // state.
    const QList<Friend>& friends() const { return friends_; }
    const QList<Friend>& pendingRequests() const { return pendingRequests_; }
    const QList<Friend>& sentRequests() const { return sentRequests_; }
    const QList<FriendActivity>& activities() const { return activities_; }
    const QMap<qint64, FriendStats>& friendStats() const { return friendStats_; }
    const QString& message() const { return message_; }

    // Compares every member, so two error states with different messages are unequal although
    // their kind is the same.
    bool operator==(const FriendsState&) const = default;
    QString toString() const;

private:
    explicit FriendsState(Kind kind) : kind_(kind) {}
    // Has no default value; the private constructor must set it.
    Kind kind_;
    std::optional<FriendCode> myCode_;
    QList<Friend> friends_;
    QList<Friend> pendingRequests_;
    QList<Friend> sentRequests_;
    QList<FriendActivity> activities_;
    QMap<qint64, FriendStats> friendStats_;
    QString message_;
};
