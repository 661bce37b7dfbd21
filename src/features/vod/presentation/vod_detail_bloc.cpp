#include "features/vod/presentation/vod_detail_bloc.h"

#include "core/errors/error_zone.h"
#include "core/errors/failure_text.h"
#include "core/network/http_failure.h"
#include "features/vod/domain/get_vod_detail_use_case.h"

VodDetailBloc::VodDetailBloc(std::shared_ptr<GetVodDetailUseCase> getDetail, QObject* parent)
    : QObject(parent), getDetail_(std::move(getDetail)) {}

void VodDetailBloc::add(VodDetailEvent event) { launchGuarded(load(std::move(event.vodId))); }

// The controller may go with its screen while the load waits: the handler keeps its use case and asks
// its ticket before touching the controller again.
QCoro::Task<> VodDetailBloc::load(QString id) {
    const LatestStart::Ticket ticket = starts_.take();
    auto getDetail = getDetail_;
    emitState(VodDetailState::loading());
    std::optional<VodDetailState> outcome;
    try {
        VodItem item = co_await getDetail->call(std::move(id));
        outcome = VodDetailState::success(std::move(item));
    } catch (...) {
        outcome = VodDetailState::error(
            shownFailureText(QStringLiteral("[VodDetail] Detail not loaded"), reportedError(std::current_exception())));
    }
    if (ticket.current()) emitState(std::move(*outcome));
}

void VodDetailBloc::emitState(VodDetailState state) {
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}
