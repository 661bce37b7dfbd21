#pragma once

#include "core/gamification/achievement.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

// One catalogue entry with its current value and the time its unlock was recorded. The entry counts
// as unlocked while its value reaches the target, whatever the record says.
struct AchievementProgress {
    const Achievement* achievement = nullptr; // the catalogue's own entry
    qint64 currentValue = 0;
    std::optional<QDateTime> unlockedAt;

    bool isUnlocked() const { return currentValue >= achievement->target; }
    bool isSecret() const { return achievement->hidden && !isUnlocked(); }
    // The value over the target, clamped to 0..1.
    double progress() const { return std::clamp(double(currentValue) / achievement->target, 0.0, 1.0); }

    bool operator==(const AchievementProgress&) const = default;
};
