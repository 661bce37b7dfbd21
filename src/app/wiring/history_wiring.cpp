/*
 * Collects what the activity log and the history screen read from, with the history repository
 * deciding whether they get anything at all.
 */
#include "app/wiring/wiring_support.h"
#include "core/parental/parental_control.h"
#include "core/stats/stats_tracker.h"
#include "features/history/domain/history_repository.h"
#include "features/history/presentation/activity_log_controller.h"
#include "features/history/presentation/history_screen_controller.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

// Without a history the screens stay empty: nothing else is asked for.

template <>
ActivityLogController::Dependencies wiredDependencies<ActivityLogController>() {
    auto& locator = serviceLocator();
    // The members then keep their default values, so the controller must check for the repository
    // before it relies on the others.
    if (!locator.isRegistered<HistoryRepository>()) return {};
    return {locator.get<HistoryRepository>(), wiredIfRegistered<StatsTracker>(locator),
            wiredIfRegistered<PreferencesStore>(locator), wiredClock(locator),
            wiredIfRegistered<ParentalControl>(locator)};
}

template <>
HistoryScreenController::Dependencies wiredDependencies<HistoryScreenController>() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<HistoryRepository>()) return {};
    // Past the check the repository can be fetched with get, while the store and the parental
    // control may each still be empty.
    return {locator.get<HistoryRepository>(), wiredIfRegistered<PreferencesStore>(locator), wiredClock(locator),
            wiredIfRegistered<ParentalControl>(locator)};
}
