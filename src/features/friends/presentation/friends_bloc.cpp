/*
 * Turns friend events into repository calls and the repository's live queries into one screen
 * state. A start event cancels the old queries, prepares the code and demo friends, then
 * subscribes; each result is stored in `latest_`, and `publish` builds a loaded state once all
 * five are there. A generation number, raised by each start, keeps results of an earlier start
 * out. Pending requests and watching friends are also passed to the shared activity state.
 */
#include "features/friends/presentation/friends_bloc.h"

#include "core/errors/error_zone.h"
#include "core/errors/failure_text.h"
#include "core/state/friend_activity_state.h"
#include "features/friends/domain/friend_repository.h"

// An unset optional means that query has not answered yet; an empty list is a real answer, such as
// a viewer with no friends.
struct FriendsBloc::Latest {
    FriendCode code;
    std::optional<QList<Friend>> accepted;
    std::optional<QList<Friend>> received;
    std::optional<QList<Friend>> sent;
    std::optional<QList<FriendActivity>> activities;
    std::optional<QList<FriendStats>> stats;
};

FriendsBloc::FriendsBloc(std::shared_ptr<FriendRepository> repository,
                         std::shared_ptr<FriendActivityState> activityState, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), activityState_(std::move(activityState)) {}

// A handler still waiting holds its own pointer to this flag, so it can read it after the
// controller is gone.
FriendsBloc::~FriendsBloc() { *alive_ = false; }

// Errors of the four actions are not the screen's state: they go on to the application's error report.
void FriendsBloc::add(FriendsEvent event) { launchGuarded(run(std::move(event))); }

// The event is taken by value and lives in the coroutine's frame, so the `get_if` pointers stay
// valid across the waits. The last branch takes whatever is left to be a block; a new event type
// needs its own branch before it, or `std::get` throws.
QCoro::Task<> FriendsBloc::run(FriendsEvent event) {
    if (auto* started = std::get_if<FriendsStarted>(&event)) {
        co_await onStarted(started->subProfileId);
        co_return;
    }
    // The local copy keeps the repository alive through the action, and nothing of the controller
    // is used after the wait.
    auto repository = repository_;
    if (auto* e = std::get_if<FriendsAcceptRequest>(&event)) co_await repository->acceptFriendRequest(e->friendId);
    else if (auto* r = std::get_if<FriendsRejectRequest>(&event)) co_await repository->rejectFriendRequest(r->friendId);
    else if (auto* m = std::get_if<FriendsRemoveFriend>(&event)) co_await repository->removeFriend(m->friendId);
    else co_await repository->blockFriend(std::get<FriendsBlockFriend>(event).friendId);
}

// The controller may go with its screen while a step waits: the handler keeps its collaborators and checks
// `alive` before touching the controller again.
QCoro::Task<> FriendsBloc::onStarted(qint64 subProfileId) {
    auto alive = alive_;
    auto repository = repository_;
    // A second start during the first one's wait raises the number from 1 to 2; the first then
    // resumes, finds 1 no longer current and stops without subscribing.
    const quint64 generation = ++generation_;
    for (auto& s : subscriptions_) s.cancel();
    emitState(FriendsState::loading());
    std::optional<FriendCode> code;
    std::exception_ptr error;
    try {
        code = co_await repository->getOrCreateFriendCode(subProfileId);
        // Runs before any subscription exists, so the queries' first results already come after
        // the seeding.
        co_await repository->seedDemoFriends(subProfileId);
    } catch (...) { error = std::current_exception(); }
    // `alive` has to be tested first, since `generation_` belongs to the controller and may no
    // longer exist.
    if (!*alive || generation != generation_) co_return;
    if (error) {
        fail(error);
        co_return;
    }
    follow(subProfileId, *code);
}

void FriendsBloc::follow(qint64 subProfileId, FriendCode code) {
    // Starting from empty results makes `publish` wait for all five queries again, without mixing
    // in another viewer's lists.
    latest_ = std::make_unique<Latest>();
    latest_->code = std::move(code);
    const quint64 generation = generation_;
    auto onError = [this, generation](std::exception_ptr e) {
        if (generation == generation_) fail(e);
    };
    // Makes the callback for one query from the member of `Latest` it fills. The `latest_` test is
    // needed besides the generation, because `fail` drops the results without raising the number.
    auto keep = [this, generation](auto member) {
        return [this, generation, member](const auto& list) {
            if (generation != generation_ || !latest_) return;
            (*latest_).*member = list;
            publish();
        };
    };
    subscriptions_[0] =
        repository_->watchFriends(subProfileId, FriendStatus::accepted).listen(this, keep(&Latest::accepted), onError);
    subscriptions_[1] = repository_->watchFriends(subProfileId, FriendStatus::pendingReceived)
                            .listen(this, keep(&Latest::received), onError);
    subscriptions_[2] =
        repository_->watchFriends(subProfileId, FriendStatus::pendingSent).listen(this, keep(&Latest::sent), onError);
    subscriptions_[3] =
        repository_->watchFriendActivities(subProfileId).listen(this, keep(&Latest::activities), onError);
    subscriptions_[4] = repository_->watchAllFriendStats().listen(this, keep(&Latest::stats), onError);
}

void FriendsBloc::publish() {
    const Latest& l = *latest_;
    // Until the last of the five has answered, neither the screen nor the shared activity state
    // gets anything, so no half-filled lists show.
    if (!l.accepted || !l.received || !l.sent || !l.activities || !l.stats) return;
    activityState_->updatePendingCount(int(l.received->size()));
    QList<FriendActivity> watching;
    for (const auto& a : *l.activities)
        if (a.activityType == ActivityType::watching) watching.append(a);
    activityState_->updateCurrentlyWatching(std::move(watching));
    QMap<qint64, FriendStats> stats;
    for (const auto& s : *l.stats) stats.insert(s.friendId, s); // a later row for the same friend wins
    emitState(FriendsState::loaded(l.code, *l.accepted, *l.received, *l.sent, *l.activities, std::move(stats)));
}

// One failing query ends all five, and the error state stays until another start event subscribes
// anew.
void FriendsBloc::fail(std::exception_ptr error) {
    for (auto& s : subscriptions_) s.cancel();
    latest_.reset();
    emitState(FriendsState::error(shownFailureText(QStringLiteral("[Friends] Lists not read"), error)));
}

void FriendsBloc::emitState(FriendsState state) {
    // A query that repeats the same data ends here without a signal, which spares the screen a
    // needless rebuild.
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}
