#include "features/live/presentation/live_session.h"

#include "features/live/presentation/live_bloc.h"

std::shared_ptr<LiveBloc> LiveSession::take(const std::function<std::shared_ptr<LiveBloc>()>& make) {
    if (!kept_) {
        auto bloc = make ? make() : nullptr;
        if (!bloc) return nullptr;
        bloc->add(LiveStarted{});
        kept_ = std::move(bloc);
    }
    return kept_;
}

void LiveSession::reset() {
    // Out of the slot first: closing must not find itself still kept.
    auto bloc = std::move(kept_);
    kept_.reset();
    if (bloc) bloc->close();
}
