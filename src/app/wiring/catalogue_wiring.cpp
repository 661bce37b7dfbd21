/*
 * Hands UserRatingController the preferences and an achievement callback, which looks the tracker
 * up at each report instead of keeping one from the start.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "features/catalogue/presentation/user_rating_controller.h"
#include "platform/preferences_store.h"

template <>
UserRatingController::Dependencies wiredDependencies<UserRatingController>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<PreferencesStore>(locator),
            [&locator](const QString& id) { reportAchievementEvent(achievementTrackerOf(locator), id); }};
}
