#include "features/live/presentation/live_screen.h"

#include "core/di/service_locator.h"
#include "core/services/stream_health_checker.h"
#include "core/services/zapping_service.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

namespace {
std::shared_ptr<LiveBloc>& slot() {
    static std::shared_ptr<LiveBloc> kept;
    return kept;
}
} // namespace

std::shared_ptr<LiveBloc> LiveScreen::takeBloc(ServiceLocator& locator) {
    if (!slot()) {
        auto bloc = newBloc(locator);
        if (!bloc) return nullptr;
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

std::shared_ptr<LiveBloc> LiveScreen::buildBloc(ServiceLocator& locator) {
    return std::make_shared<LiveBloc>(LiveBloc::Dependencies{
        locator.get<GetLiveCategoriesUseCase>(), locator.get<GetLiveChannelsUseCase>(),
        locator.get<StreamHealthChecker>(), locator.get<SearchChannelsUseCase>(), locator.get<ToggleFavoriteUseCase>(),
        locator.get<PreferencesStore>(),
        locator.isRegistered<ZappingService>() ? locator.get<ZappingService>() : nullptr, Clock::system()});
}

std::shared_ptr<LiveBloc> LiveScreen::newBloc(ServiceLocator& locator) {
    if (locator.isRegistered<LiveBloc>()) return locator.get<LiveBloc>();
    if (locator.isRegistered<GetLiveCategoriesUseCase>() && locator.isRegistered<GetLiveChannelsUseCase>() &&
        locator.isRegistered<StreamHealthChecker>() && locator.isRegistered<SearchChannelsUseCase>() &&
        locator.isRegistered<ToggleFavoriteUseCase>() && locator.isRegistered<PreferencesStore>())
        return buildBloc(locator);
    return nullptr;
}
