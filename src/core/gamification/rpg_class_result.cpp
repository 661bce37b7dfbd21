/*
 * Measures progress between rank bounds from the stored rank and classHours.
 */
#include "core/gamification/rpg_class_result.h"

#include "core/gamification/rpg_class_registry.h"

#include <algorithm>

double RpgClassResult::rankProgress() const {
    const auto next = RpgClassRegistry::nextBound(rank);
    if (!next) return 1;
    const double lower = RpgClassRegistry::lowerBound(rank);
    // For a master with 80 hours: (80 - 50) / (200 - 50) = 0.2, with 120 hours left.
    return std::clamp((classHours - lower) / (*next - lower), 0.0, 1.0);
}

double RpgClassResult::hoursToNextRank() const {
    const auto next = RpgClassRegistry::nextBound(rank);
    if (!next) return 0;
    return std::max(0.0, *next - classHours);
}
