#pragma once

#include "core/gamification/season.h"

// The one season of the game and its 30 tiers; every tier is free and the thresholds rise strictly.
class SeasonCatalog {
public:
    static const Season& season1();
    static const QList<SeasonTier>& season1Tiers();
};
