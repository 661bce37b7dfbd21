#include "shared/widgets/streak_days.h"

#include "core/di/service_locator.h"
#include "core/gamification/achievement_tracker.h"
#include "platform/preferences_store.h"

int StreakDays::current() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<PreferencesStore>()) return 0;
    return locator.get<PreferencesStore>()->getInt(AchievementTracker::kStreakDays).value_or(0);
}
