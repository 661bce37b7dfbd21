/*
 * Holds one live controller in a function-local static, created and started on the first request,
 * then shared by later callers until a reset closes it.
 */
#include "features/live/presentation/live_screen.h"

#include "features/live/presentation/live_bloc.h"

namespace {
std::shared_ptr<LiveBloc>& slot() {
    static std::shared_ptr<LiveBloc> kept;
    return kept;
}
} // namespace

std::shared_ptr<LiveBloc> LiveScreen::takeBloc(const std::function<std::shared_ptr<LiveBloc>()>& make) {
    if (!slot()) {
        auto bloc = make ? make() : nullptr;
        // Nothing is kept when no controller was made, so the next call tries again.
        if (!bloc) return nullptr;
        bloc->add(LiveStarted{});
        slot() = std::move(bloc);
    }
    return slot();
}

void LiveScreen::resetBloc() {
    // Out of the slot first: closing must not find itself still kept.
    auto bloc = std::move(slot());
    slot().reset();
    if (bloc) bloc->close();
}

bool LiveScreen::hasBloc() { return slot() != nullptr; }
