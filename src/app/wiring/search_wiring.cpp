/*
 * Gathers the search screen's services, with the SearchBloc as the condition for having a set at
 * all.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "features/search/presentation/search_bloc.h"
#include "features/search/presentation/search_screen_controller.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

template <>
SearchScreenController::Dependencies wiredDependencies<SearchScreenController>() {
    auto& locator = serviceLocator();
    // Without the bloc, preferences, clock and achievements are left out too.
    if (!locator.isRegistered<SearchBloc>()) return {};
    return {locator.get<SearchBloc>(), wiredIfRegistered<PreferencesStore>(locator), wiredClock(locator),
            achievementTrackerOf(locator)};
}
