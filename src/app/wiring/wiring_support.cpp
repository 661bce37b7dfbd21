/*
 * Looks up optional services in the locator and turns a missing registration into a fallback: the
 * system clock, or a null tracker that callers must test for.
 */
#include "app/wiring/wiring_support.h"

#include "core/gamification/achievement_tracker.h"
#include "platform/clock.h"
#include "platform/log.h"

std::shared_ptr<Clock> wiredClock(ServiceLocator& locator) {
    return locator.isRegistered<Clock>() ? locator.get<Clock>() : Clock::system();
}

std::shared_ptr<AchievementTracker> achievementTrackerOf(ServiceLocator& locator) {
    if (!locator.isRegistered<AchievementTracker>()) return nullptr;
    try {
        return locator.get<AchievementTracker>();
    } catch (const std::exception& e) {
        // The caller sees the same null as for an unregistered tracker; only the log tells them
        // apart.
        klog::line(QStringLiteral("[ACHIEVEMENTS] No tracker: ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}
