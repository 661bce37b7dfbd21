#pragma once

#include <QString>

// One fixed definition of the challenge catalogues; a drawn row copies it.
struct ChallengeDef {
    QString key;
    qint64 target = 0;
    QString rewardType; // "xp", "pet", "effect" or "frame"
    QString rewardId;   // the cosmetic granted on claim; empty for "xp"
    qint64 rewardAmount = 0;

    bool operator==(const ChallengeDef&) const = default;
};
