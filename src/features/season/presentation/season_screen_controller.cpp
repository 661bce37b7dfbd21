/*
 * Passes the screen's start and claim requests to the season controller and turns its state into
 * properties and a tier model. A claimed tier stays in claiming_ from the request until
 * claimEnded, which blocks a second claim of the same tier and lets the model mark it. Loaded
 * states refresh the tiers before the screen is told.
 */
#include "features/season/presentation/season_screen_controller.h"

#include "core/gamification/season_service.h"
#include "features/season/presentation/season_bloc.h"

SeasonScreenController::SeasonScreenController(QObject* parent) : QObject(parent) {}

SeasonScreenController::~SeasonScreenController() {
    if (bloc_) bloc_->close();
}

void SeasonScreenController::setDependencies(Dependencies dependencies) {
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    bloc_ = std::move(dependencies.bloc);
    // Once disconnected, the former controller can no longer report its claims as ended, so their
    // marks are dropped here.
    claiming_.clear();
    if (!bloc_) return;
    connect(bloc_.get(), &SeasonBloc::stateChanged, this, &SeasonScreenController::onState);
    connect(bloc_.get(), &SeasonBloc::claimEnded, this, &SeasonScreenController::onClaimEnded);
}

void SeasonScreenController::componentComplete() {
    // Dependencies set earlier are kept. The start follows in either case and does nothing without
    // a controller.
    if (!bloc_) setDependencies(wiredDependencies<SeasonScreenController>());
    start();
}

LoadStatus::Value SeasonScreenController::status() const {
    switch (bloc_ ? bloc_->state().kind() : SeasonState::Kind::initial) {
    case SeasonState::Kind::initial: return LoadStatus::Initial;
    case SeasonState::Kind::loading: return LoadStatus::Loading;
    case SeasonState::Kind::loaded: return LoadStatus::Success;
    case SeasonState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Initial;
}

QString SeasonScreenController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }
int SeasonScreenController::currentTier() const { return bloc_ ? bloc_->state().progress().currentTier : 0; }
int SeasonScreenController::tierCount() const { return bloc_ ? int(bloc_->state().season().tiers.size()) : 0; }
qint64 SeasonScreenController::currentXp() const { return bloc_ ? bloc_->state().progress().currentXp : 0; }

double SeasonScreenController::progressFraction() const {
    if (!bloc_ || bloc_->state().kind() != SeasonState::Kind::loaded) return 0.0;
    return SeasonService::progressFraction(bloc_->state().progress());
}

void SeasonScreenController::start() {
    if (bloc_) bloc_->add(SeasonStarted{});
}

void SeasonScreenController::claim(int tier) {
    if (!bloc_ || claiming_.contains(tier)) return;
    // Marked before the event is sent, so that a claimEnded arriving during add still finds the
    // tier.
    claiming_.insert(tier);
    tiers_.setClaiming(claiming_);
    bloc_->add(SeasonClaimTier{tier});
}

void SeasonScreenController::onClaimEnded(int tier) {
    // A tier not claimed from this screen leaves the model untouched.
    if (!claiming_.remove(tier)) return;
    tiers_.setClaiming(claiming_);
}

void SeasonScreenController::onState(const SeasonState& state) {
    // Other kinds leave the last tiers in the model, so a reload does not empty it.
    if (state.kind() == SeasonState::Kind::loaded) tiers_.setProgress(state.season(), state.progress());
    Q_EMIT stateChanged();
}
