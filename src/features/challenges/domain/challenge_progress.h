#pragma once

#include "core/gamification/challenge.h"

#include <algorithm>

// How far a challenge has come: current / target within 0 … 1, and 0 for a target below 1.
// The challenges screen and the home tile draw the same bar from it.
inline double challengeFraction(const Challenge& challenge) {
    if (challenge.targetValue < 1) return 0.0;
    return std::clamp(double(challenge.currentValue) / double(challenge.targetValue), 0.0, 1.0);
}
