#pragma once

#include "core/di/service_locator.h"

#include <memory>

class AchievementTracker;
class Clock;

// The registered clock, or the system one where the container has none (a test that registers only what its
// screen reads).
std::shared_ptr<Clock> wiredClock(ServiceLocator& locator);

// The registered service, or null where the container has none.
template <typename T>
std::shared_ptr<T> wiredIfRegistered(ServiceLocator& locator) {
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

// The container's tracker, or none when it has none or cannot build one: screens made by QML take theirs
// this way.
std::shared_ptr<AchievementTracker> achievementTrackerOf(ServiceLocator& locator);
