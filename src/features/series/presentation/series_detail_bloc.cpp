/*
 * Loads a series' detail in a coroutine and publishes the course of it as states: loading first,
 * then success or error. Each load takes a ticket at its start, which decides at the end whether
 * its outcome is still wanted.
 */
#include "features/series/presentation/series_detail_bloc.h"

#include "core/errors/error_zone.h"
#include "core/errors/failure_text.h"
#include "core/network/http_failure.h"
#include "features/series/domain/get_series_detail_use_case.h"

SeriesDetailBloc::SeriesDetailBloc(std::shared_ptr<GetSeriesDetailUseCase> getDetail, QObject* parent)
    : QObject(parent), getDetail_(std::move(getDetail)) {}

void SeriesDetailBloc::add(SeriesDetailEvent event) { launchGuarded(load(std::move(event.seriesId))); }

// As VodDetailBloc::load.
QCoro::Task<> SeriesDetailBloc::load(QString id) {
    const LatestStart::Ticket ticket = starts_.take();
    // The coroutine's own share keeps the use case alive while it is suspended, whatever happens
    // to the member.
    auto getDetail = getDetail_;
    emitState(SeriesDetailState::loading());
    std::optional<SeriesDetailState> outcome;
    try {
        auto [series, episodes] = co_await getDetail->call(std::move(id));
        outcome = SeriesDetailState::success(std::move(series), std::move(episodes));
    } catch (...) {
        outcome = SeriesDetailState::error(shownFailureText(QStringLiteral("[SeriesDetail] Detail not loaded"),
                                                            reportedError(std::current_exception())));
    }
    if (ticket.current()) emitState(std::move(*outcome));
}

void SeriesDetailBloc::emitState(SeriesDetailState state) {
    // A second start during a running load therefore sends no second loading signal.
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}
