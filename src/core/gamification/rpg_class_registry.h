#pragma once

#include "core/gamification/rpg_class.h"
#include "core/gamification/rpg_class_data.h"
#include "core/gamification/rpg_rank.h"

#include <QList>

#include <optional>

// The ten viewer classes and the rank thresholds, in hours of the leading class.
class RpgClassRegistry {
public:
    // Every class, in class order.
    static const QList<RpgClassData>& all();
    static const RpgClassData& get(RpgClass rpgClass);
    // 200 hours or more: legendary; 50: master; 10: apprentice; less: novice.
    static RpgRank rankForHours(double hours);
    // The hours at which a rank starts, and those at which the next one starts (none after legendary).
    static double lowerBound(RpgRank rank);
    static std::optional<double> nextBound(RpgRank rank);
    // The rank after this one; legendary is the last and gives itself.
    static RpgRank nextRank(RpgRank rank);
};
