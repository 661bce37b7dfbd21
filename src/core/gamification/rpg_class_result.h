#pragma once

#include "core/gamification/rpg_class.h"
#include "core/gamification/rpg_rank.h"

#include <QMap>
#include <QMetaType>

#include <optional>

// The viewer class worked out from the minutes per category: the leading class, a second one when it
// comes close, the rank earned in the leading class and every class's share of the classified minutes.
struct RpgClassResult {
    RpgClass primaryClass = RpgClass::warrior;
    std::optional<RpgClass> secondaryClass;
    RpgRank rank = RpgRank::novice;
    double totalHours = 0;
    double classHours = 0;
    // Every class, in class order, 0 to 1.
    QMap<RpgClass, double> distribution;

    // How far the leading class's hours have come from the rank's start to the next rank (0 to 1; 1 when
    // legendary), and how many hours remain to it (0 when legendary).
    double rankProgress() const;
    double hoursToNextRank() const;

    friend bool operator==(const RpgClassResult&, const RpgClassResult&) = default;
};

Q_DECLARE_METATYPE(RpgClassResult)
