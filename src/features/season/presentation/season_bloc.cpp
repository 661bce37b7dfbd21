/*
 * Runs the season's reads and claims as coroutines started by add. Each start raises generation_,
 * and a result is shown only if that number is unchanged when it arrives. Claims pass one by one
 * through a shared queue. Since a coroutine may outlive this object, it holds its own copies of
 * the shared pointers and checks alive_ after waiting, before touching members.
 */
#include "features/season/presentation/season_bloc.h"

#include "core/errors/error_zone.h"
#include "core/errors/failure_text.h"
#include "core/gamification/season_catalog.h"
#include "core/gamification/season_service.h"
#include "core/utils/turn_queue.h"

#include <optional>

SeasonBloc::SeasonBloc(std::shared_ptr<SeasonService> season, QObject* parent)
    : QObject(parent), season_(std::move(season)), claims_(std::make_shared<TurnQueue>()) {}

SeasonBloc::~SeasonBloc() { *alive_ = false; }

// A failing claim is not the screen's state: it goes on to the application's error report.
void SeasonBloc::add(SeasonEvent event) {
    if (closed_) return;
    if (const auto* claim = std::get_if<SeasonClaimTier>(&event)) launchGuarded(onClaim(claim->tier));
    else launchGuarded(onStarted());
}

void SeasonBloc::close() {
    closed_ = true;
    // Makes a read in flight fail its generation check, so its result is dropped.
    ++generation_;
}

// A newer `started` (a retry) makes an older read stale, so one loaded state arrives per start.
QCoro::Task<> SeasonBloc::onStarted() {
    auto alive = alive_;
    auto season = season_;
    const quint64 generation = ++generation_;
    emitState(SeasonState::loading());
    std::optional<SeasonProgress> progress;
    std::exception_ptr error;
    try {
        progress = co_await season->getProgress();
    } catch (...) { error = std::current_exception(); }
    // The error is held until after this check, so a stale read that fails shows nothing either.
    if (!*alive || generation != generation_) co_return;
    if (error) emitState(SeasonState::error(shownFailureText(QStringLiteral("[Season] Progress not read"), error)));
    else emitState(SeasonState::loaded(SeasonCatalog::season1(), std::move(*progress)));
}

QCoro::Task<> SeasonBloc::onClaim(int tier) {
    auto alive = alive_;
    auto queue = claims_;
    auto season = season_;
    std::exception_ptr error;
    {
        // The turn lasts to the end of this block, so the next claim waits until the new progress
        // is shown. The state is checked only after the wait, as it may have changed meanwhile.
        const auto turn = co_await queue->next();
        if (*alive && !closed_ && state_.kind() == SeasonState::Kind::loaded) {
            const quint64 generation = generation_;
            try {
                if (co_await season->claimTier(tier)) {
                    SeasonProgress progress = co_await season->getProgress();
                    if (*alive && generation == generation_ && state_.kind() == SeasonState::Kind::loaded)
                        emitState(SeasonState::loaded(state_.season(), std::move(progress)));
                }
            } catch (...) { error = std::current_exception(); }
        }
    }
    // Also sent for refused, skipped and failed claims, so the rethrow has to come after it.
    if (*alive) Q_EMIT claimEnded(tier);
    if (error) std::rethrow_exception(error);
}

void SeasonBloc::emitState(SeasonState state) {
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}
