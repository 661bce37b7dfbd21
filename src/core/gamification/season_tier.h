#pragma once

#include <QString>

// One rung of the season ladder, reached once the season's total XP is at least `xpRequired`.
struct SeasonTier {
    int tier = 0; // 1 to 30
    qint64 xpRequired = 0;
    QString rewardType; // "xp", "pet", "effect" or "frame"
    QString rewardId;   // empty for "xp"
    QString rewardName;
    bool isFree = true;

    bool operator==(const SeasonTier&) const = default;
    QString toString() const;
};
