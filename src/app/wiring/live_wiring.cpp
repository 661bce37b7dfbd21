#include "app/wiring/live_wiring.h"

#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "core/parental/parental_control.h"
#include "core/services/stream_health_checker.h"
#include "core/services/zapping_service.h"
#include "core/state/playback_state.h"
#include "core/utils/country_detector.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/channel_picker_controller.h"
#include "features/live/presentation/live_bloc.h"
#include "features/live/presentation/live_screen_controller.h"
#include "features/live/presentation/live_session.h"
#include "features/live/presentation/mosaic_controller.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

namespace {

// A new controller for a screen: the container's factory, else one built from its rows when they are there
// (a container set up without the screen controllers' rows), else none.
std::shared_ptr<LiveBloc> newLiveBloc(ServiceLocator& locator) {
    if (locator.isRegistered<LiveBloc>()) return locator.get<LiveBloc>();
    if (locator.isRegistered<GetLiveCategoriesUseCase>() && locator.isRegistered<GetLiveChannelsUseCase>() &&
        locator.isRegistered<StreamHealthChecker>() && locator.isRegistered<SearchChannelsUseCase>() &&
        locator.isRegistered<ToggleFavoriteUseCase>() && locator.isRegistered<PreferencesStore>())
        return buildLiveBloc(locator);
    return nullptr;
}

// The flag setting of the preferences (on without a store).
bool flagsEnabled(ServiceLocator& locator) {
    return !locator.isRegistered<PreferencesStore>() || CountryDetector::isEnabled(*locator.get<PreferencesStore>());
}

} // namespace

std::shared_ptr<LiveBloc> buildLiveBloc(ServiceLocator& locator) {
    return std::make_shared<LiveBloc>(LiveBloc::Dependencies{
        locator.get<GetLiveCategoriesUseCase>(), locator.get<GetLiveChannelsUseCase>(),
        locator.get<StreamHealthChecker>(), locator.get<SearchChannelsUseCase>(), locator.get<ToggleFavoriteUseCase>(),
        locator.get<PreferencesStore>(), wiredIfRegistered<ZappingService>(locator), Clock::system(),
        wiredIfRegistered<ParentalControl>(locator)});
}

template <>
LiveScreenController::Dependencies wiredDependencies<LiveScreenController>() {
    auto& locator = serviceLocator();
    const bool flags = flagsEnabled(locator);
    const auto make = [&locator] { return newLiveBloc(locator); };
    // Without the session's row (a container set up without the screen controllers' rows) nothing keeps it:
    // a new controller per visit, started as a kept one is.
    auto session = wiredIfRegistered<LiveSession>(locator);
    return {session ? session->take(make) : LiveSession().take(make), flags};
}

template <>
MosaicController::Dependencies wiredDependencies<MosaicController>() {
    auto& locator = serviceLocator();
    const bool flags = flagsEnabled(locator);
    return {newLiveBloc(locator),
            [](const QString& id) { reportAchievementEvent(achievementTrackerOf(serviceLocator()), id); },
            wiredIfRegistered<PlaybackState>(locator), flags};
}

template <>
ChannelPickerController::Dependencies wiredDependencies<ChannelPickerController>() {
    return {wiredIfRegistered<PreferencesStore>(serviceLocator())};
}
