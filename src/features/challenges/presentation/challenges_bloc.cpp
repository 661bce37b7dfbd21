/*
 * Runs the challenges screen's events as coroutines and publishes the resulting state. A start
 * generates the challenges, then follow() listens to two streams whose latest lists are held until
 * both have arrived. generation_ guards this path: a start, a failure and close() each raise it,
 * and a step or callback holding an older number does nothing. Claims wait their turn in a queue
 * and leave the state alone.
 */
#include "features/challenges/presentation/challenges_bloc.h"

#include "core/errors/error_zone.h"
#include "core/errors/failure_text.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "core/utils/turn_queue.h"

ChallengesBloc::ChallengesBloc(std::shared_ptr<ChallengeService> challenges, std::shared_ptr<SeasonService> season,
                               QObject* parent)
    : QObject(parent),
      challenges_(std::move(challenges)),
      season_(std::move(season)),
      claims_(std::make_shared<TurnQueue>()) {}

ChallengesBloc::~ChallengesBloc() {
    *alive_ = false;
    endSubscriptions();
}

void ChallengesBloc::add(ChallengesEvent event) {
    if (closed_) return;
    if (const auto* claim = std::get_if<ChallengesClaimReward>(&event)) launchGuarded(onClaim(claim->challengeId));
    else launchGuarded(onStarted());
}

void ChallengesBloc::close() {
    closed_ = true;
    // A start still waiting for its challenges then finds its number outdated and returns before
    // it can subscribe again.
    ++generation_;
    endSubscriptions();
}

// The controller may go with its screen while a step waits: the handlers keep their collaborators and check
// `alive` before touching it again. A newer `started` (a retry) makes an older one's results stale.
QCoro::Task<> ChallengesBloc::onStarted() {
    auto alive = alive_;
    auto challenges = challenges_;
    // If the first start holds 1 and a retry takes 2, the first one resumes, sees 1 against 2 and
    // ends.
    const quint64 generation = ++generation_;
    endSubscriptions();
    emitState(ChallengesState::loading());
    std::exception_ptr error;
    try {
        co_await challenges->ensureChallengesGenerated();
    } catch (...) { error = std::current_exception(); }
    // The flag is tested first because generation_ is a member and may be gone with the object.
    // The error was carried out of the catch block so that this one check covers success and
    // failure alike.
    if (!*alive || generation != generation_) co_return;
    if (error) fail(error);
    else follow();
}

QCoro::Task<> ChallengesBloc::onClaim(qint64 challengeId) {
    auto alive = alive_;
    auto queue = claims_;
    auto challenges = challenges_;
    auto season = season_;
    {
        // The turn is held until this block closes, so the reward and its XP are both dealt with
        // before claimEnded is emitted.
        const auto turn = co_await queue->next();
        try {
            const qint64 amount = co_await challenges->claimReward(challengeId);
            if (amount > 0) co_await season->addXp(amount);
        } catch (...) {
            // An id that expired meanwhile or is unknown: nothing was claimed and the lists stay as they are.
        }
    }
    if (*alive) Q_EMIT claimEnded(challengeId);
}

void ChallengesBloc::follow() {
    dailies_.reset();
    weeklies_.reset();
    const quint64 generation = generation_;
    auto onError = [this, generation](std::exception_ptr e) {
        if (generation == generation_) fail(e);
    };
    // Builds the listener for either list; the member pointer says which optional it fills.
    auto keep = [this, generation](std::optional<QList<Challenge>> ChallengesBloc::*latest) {
        return [this, generation, latest](const QList<Challenge>& list) {
            if (generation != generation_) return;
            this->*latest = list;
            publish();
        };
    };
    dailySubscription_ = challenges_->watchDailyChallenges().listen(this, keep(&ChallengesBloc::dailies_), onError);
    weeklySubscription_ = challenges_->watchWeeklyChallenges().listen(this, keep(&ChallengesBloc::weeklies_), onError);
}

void ChallengesBloc::publish() {
    // While only one list has arrived nothing is emitted and the state stays at loading. An empty
    // list counts as arrived, since its optional is set. Later a change in one list goes out with
    // the last value of the other.
    if (dailies_ && weeklies_) emitState(ChallengesState::loaded(*dailies_, *weeklies_));
}

void ChallengesBloc::fail(std::exception_ptr error) {
    // Raised so that a late error or list from the other stream cannot replace the error state.
    ++generation_;
    endSubscriptions();
    emitState(ChallengesState::error(shownFailureText(QStringLiteral("[CHALLENGES] Challenges not read"), error)));
}

// The held lists go with the subscriptions; otherwise a restart could pair an old list with a new
// one.
void ChallengesBloc::endSubscriptions() {
    dailySubscription_.cancel();
    weeklySubscription_.cancel();
    dailies_.reset();
    weeklies_.reset();
}

void ChallengesBloc::emitState(ChallengesState state) {
    // Equal states are not repeated: a retry while still loading emits no second loading.
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}
