/*
 * Links QML to the bloc: start and claim go down as events, and each loaded state is copied into
 * the two list models. claiming_ records the claims under way. claim() adds an id and
 * onClaimEnded() removes it, and both pass the set to both lists, as an id alone does not tell
 * which list holds it.
 */
#include "features/challenges/presentation/challenges_screen_controller.h"

#include "features/challenges/presentation/challenges_bloc.h"

ChallengesScreenController::ChallengesScreenController(QObject* parent) : QObject(parent) {}

ChallengesScreenController::~ChallengesScreenController() {
    // The bloc is shared, so letting go of the pointer need not destroy it; close() ends its
    // subscriptions either way.
    if (bloc_) bloc_->close();
}

void ChallengesScreenController::setDependencies(Dependencies dependencies) {
    // Another owner may keep the previous bloc alive, and its signals must no longer reach these
    // lists.
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    bloc_ = std::move(dependencies.bloc);
    claiming_.clear();
    if (!bloc_) return;
    connect(bloc_.get(), &ChallengesBloc::stateChanged, this, &ChallengesScreenController::onState);
    connect(bloc_.get(), &ChallengesBloc::claimEnded, this, &ChallengesScreenController::onClaimEnded);
}

void ChallengesScreenController::componentComplete() {
    if (!bloc_) setDependencies(wiredDependencies<ChallengesScreenController>());
    start();
}

LoadStatus::Value ChallengesScreenController::status() const {
    switch (bloc_ ? bloc_->state().kind() : ChallengesState::Kind::initial) {
    case ChallengesState::Kind::initial: return LoadStatus::Initial;
    case ChallengesState::Kind::loading: return LoadStatus::Loading;
    case ChallengesState::Kind::loaded: return LoadStatus::Success;
    case ChallengesState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Initial;
}

QString ChallengesScreenController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

void ChallengesScreenController::start() {
    if (bloc_) bloc_->add(ChallengesStarted{});
}

void ChallengesScreenController::claim(qint64 challengeId) {
    // A second tap on the same card is dropped while its first claim is pending.
    if (!bloc_ || claiming_.contains(challengeId)) return;
    // Recorded before the event is sent: if the claim ended within add(), onClaimEnded() would
    // otherwise find no id to remove and the button would go on waiting.
    claiming_.insert(challengeId);
    dailies_.setClaiming(claiming_);
    weeklies_.setClaiming(claiming_);
    bloc_->add(ChallengesClaimReward{challengeId});
}

void ChallengesScreenController::onClaimEnded(qint64 challengeId) {
    if (!claiming_.remove(challengeId)) return;
    dailies_.setClaiming(claiming_);
    weeklies_.setClaiming(claiming_);
}

void ChallengesScreenController::onState(const ChallengesState& state) {
    // Loading and error leave the lists untouched, so cards already shown stay during a retry.
    if (state.kind() == ChallengesState::Kind::loaded) {
        dailies_.setChallenges(state.dailies());
        weeklies_.setChallenges(state.weeklies());
    }
    // Emitted after the lists are filled, so a handler that sees Success finds the new cards in
    // place.
    Q_EMIT stateChanged();
}
