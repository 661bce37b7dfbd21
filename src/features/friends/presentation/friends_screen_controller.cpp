/*
 * Connects the friends screen to its bloc in both directions. Calls from the screen become events
 * added to the bloc; its stateChanged signal comes back through onState, which refills the two row
 * models and tells the screen to read its properties again. The status, message and code are not
 * stored here but read from the bloc's current state. Without a bloc the getters give initial or
 * empty values and the actions do nothing.
 */
#include "features/friends/presentation/friends_screen_controller.h"

#include "core/sub_profile/sub_profile_service.h"
#include "features/friends/presentation/friends_bloc.h"

FriendsScreenController::FriendsScreenController(QObject* parent) : QObject(parent) {}

FriendsScreenController::~FriendsScreenController() = default;

// The old bloc is shared and may outlive this call, so it is disconnected first; otherwise its
// states would still reach onState.
void FriendsScreenController::setDependencies(Dependencies dependencies) {
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    bloc_ = std::move(dependencies.bloc);
    subProfiles_ = std::move(dependencies.subProfiles);
    if (bloc_) connect(bloc_.get(), &FriendsBloc::stateChanged, this, &FriendsScreenController::onState);
}

// Dependencies given earlier win over the wired ones.
void FriendsScreenController::componentComplete() {
    if (!bloc_) {
        auto wired = wiredDependencies<FriendsScreenController>();
        if (wired.bloc) setDependencies(std::move(wired));
    }
    start();
}

LoadStatus::Value FriendsScreenController::status() const {
    switch (bloc_ ? bloc_->state().kind() : FriendsState::Kind::initial) {
    case FriendsState::Kind::initial: return LoadStatus::Initial;
    case FriendsState::Kind::loading: return LoadStatus::Loading;
    case FriendsState::Kind::loaded: return LoadStatus::Success;
    case FriendsState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Initial;
}

QString FriendsScreenController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

QString FriendsScreenController::myCode() const {
    if (!bloc_ || !bloc_->state().myCode()) return {};
    return bloc_->state().myCode()->code;
}

// An absent service and an absent active viewer both end up as -1.
void FriendsScreenController::start() {
    if (!bloc_) return;
    const qint64 id = subProfiles_ ? subProfiles_->activeSubProfileId().value_or(-1) : -1;
    bloc_->add(FriendsStarted{id});
}

void FriendsScreenController::removeFriend(qint64 friendId) {
    if (bloc_) bloc_->add(FriendsRemoveFriend{friendId});
}

void FriendsScreenController::blockFriend(qint64 friendId) {
    if (bloc_) bloc_->add(FriendsBlockFriend{friendId});
}

void FriendsScreenController::acceptRequest(qint64 friendId) {
    if (bloc_) bloc_->add(FriendsAcceptRequest{friendId});
}

void FriendsScreenController::rejectRequest(qint64 friendId) {
    if (bloc_) bloc_->add(FriendsRejectRequest{friendId});
}

// Loading and error states leave the models alone, so the rows of the last loaded state remain.
void FriendsScreenController::onState(const FriendsState& state) {
    if (state.kind() == FriendsState::Kind::loaded) {
        friends_.setFriends(state.friends(), state.friendStats(), state.sentRequests());
        requests_.setFriends(state.pendingRequests(), {});
    }
    // Sent after the models are filled, so a listener finds rows and properties from the same
    // state.
    Q_EMIT stateChanged();
}
