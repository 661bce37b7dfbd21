/*
 * Reads the stored streak from the injected preferences if there are some, else from the wired
 * ones, never caching it.
 */
#include "shared/widgets/streak_days.h"

#include "core/gamification/achievement_tracker.h"
#include "platform/preferences_store.h"

int StreakDays::current() const {
    const auto preferences = dependencies_ ? dependencies_->preferences : wiredDependencies<StreakDays>().preferences;
    return preferences ? preferences->getInt(AchievementTracker::kStreakDays).value_or(0) : 0;
}
