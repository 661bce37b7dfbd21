#pragma once

#include "features/profile/presentation/profile_figures.h"

#include <memory>

class AchievementTracker;
class PreferencesStore;
class StatsTracker;

// The figures from the achievement tracker (level, title, progress, score, unlocked count, in turn),
// the viewing total, and the achievement counters kept in the preferences.
class TrackerProfileFigures final : public ProfileFiguresSource {
public:
    TrackerProfileFigures(std::shared_ptr<AchievementTracker> achievements, std::shared_ptr<StatsTracker> stats,
                          std::shared_ptr<PreferencesStore> preferences);
    QCoro::Task<ProfileFigures> load() override;

private:
    std::shared_ptr<AchievementTracker> achievements_;
    std::shared_ptr<StatsTracker> stats_;
    std::shared_ptr<PreferencesStore> preferences_;
};
