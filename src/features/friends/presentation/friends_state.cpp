/*
 * Writes friends events and states as text. An event is visited by its type and goes through one
 * shared form, while a state prints only what its kind carries: the message for an error, the
 * lists and statistics once loaded.
 */
#include "features/friends/presentation/friends_state.h"

#include "core/utils/debug_text.h"

namespace {

using DebugText::listText;

// Inherits the call operator of each lambda, so std::visit picks one by the event's type. An event
// type added to the variant needs its own lambda, or the visit does not compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The first arg call fills %1 and %2 together and the second fills %3: "started", "subProfileId"
// and 7 give "FriendsEvent.started(subProfileId: 7)".
QString idForm(const char* name, const char* field, qint64 value) {
    return QStringLiteral("FriendsEvent.%1(%2: %3)").arg(QLatin1String(name), QLatin1String(field)).arg(value);
}

} // namespace

QString toString(const FriendsEvent& event) {
    return std::visit(Overloaded{
                          [](const FriendsStarted& e) { return idForm("started", "subProfileId", e.subProfileId); },
                          [](const FriendsAcceptRequest& e) { return idForm("acceptRequest", "friendId", e.friendId); },
                          [](const FriendsRejectRequest& e) { return idForm("rejectRequest", "friendId", e.friendId); },
                          [](const FriendsRemoveFriend& e) { return idForm("removeFriend", "friendId", e.friendId); },
                          [](const FriendsBlockFriend& e) { return idForm("blockFriend", "friendId", e.friendId); },
                      },
                      event);
}

QString FriendsState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("FriendsState.initial()");
    case Kind::loading: return QStringLiteral("FriendsState.loading()");
    case Kind::error: return QStringLiteral("FriendsState.error(message: ") + message_ + ')';
    case Kind::loaded: break;
    }
    // QMap iterates by ascending key, so the order in which statistics were inserted does not
    // change the text.
    QStringList stats;
    for (auto it = friendStats_.cbegin(); it != friendStats_.cend(); ++it)
        stats << QString::number(it.key()) + QStringLiteral(": ") + it.value().toString();
    return QStringLiteral("FriendsState.loaded(myCode: ") + (myCode_ ? myCode_->toString() : QStringLiteral("null")) +
           QStringLiteral(", friends: ") + listText(friends_) + QStringLiteral(", pendingRequests: ") +
           listText(pendingRequests_) + QStringLiteral(", sentRequests: ") + listText(sentRequests_) +
           QStringLiteral(", activities: ") + listText(activities_) + QStringLiteral(", friendStats: {") +
           stats.join(QStringLiteral(", ")) + QStringLiteral("})");
}
