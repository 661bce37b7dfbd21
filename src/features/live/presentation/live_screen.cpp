#include "features/live/presentation/live_screen.h"

#include "core/di/service_locator.h"
#include "features/live/presentation/live_bloc.h"

namespace {
std::shared_ptr<LiveBloc>& slot() {
    static std::shared_ptr<LiveBloc> kept;
    return kept;
}
} // namespace

std::shared_ptr<LiveBloc> LiveScreen::takeBloc(ServiceLocator& locator) {
    if (!slot()) {
        auto bloc = locator.get<LiveBloc>();
        bloc->add(LiveStarted{});
        slot() = std::move(bloc);
    }
    return slot();
}

std::shared_ptr<LiveBloc> LiveScreen::takeBloc() { return takeBloc(serviceLocator()); }

void LiveScreen::resetBloc() {
    // Out of the slot first: closing must not find itself still kept.
    auto bloc = std::move(slot());
    slot().reset();
    if (bloc) bloc->close();
}

bool LiveScreen::hasBloc() { return slot() != nullptr; }
