/*
 * Fills one ProfileFigures by asking the two trackers one question after another and then reading
 * two stored preferences. Each co_await ends before the next begins, so the figures are not one
 * snapshot: a change made between two waits shows only in those read later. An exception from any
 * wait leaves before co_return, so the caller gets all the figures or none.
 */
#include "features/profile/presentation/tracker_profile_figures.h"

#include "core/gamification/achievement_tracker.h"
#include "core/stats/stats_tracker.h"
#include "platform/preferences_store.h"

TrackerProfileFigures::TrackerProfileFigures(std::shared_ptr<AchievementTracker> achievements,
                                             std::shared_ptr<StatsTracker> stats,
                                             std::shared_ptr<PreferencesStore> preferences)
    : achievements_(std::move(achievements)), stats_(std::move(stats)), preferences_(std::move(preferences)) {}

QCoro::Task<ProfileFigures> TrackerProfileFigures::load() {
    // The services live for the whole run; copies keep them for this read whatever happens to the source.
    auto achievements = achievements_;
    auto stats = stats_;
    auto preferences = preferences_;
    ProfileFigures figures;
    figures.level = co_await achievements->getLevel();
    figures.title = co_await achievements->getTitle();
    figures.levelProgress = co_await achievements->getLevelProgress();
    figures.totalScore = co_await achievements->getTotalScore();
    figures.unlockedCount = co_await achievements->getUnlockedCount();
    figures.totalMinutes = co_await stats->getTotalMinutes();
    // The size of the stored list is the count; a key without a value gives 0.
    figures.contentCount =
        int(preferences->getStringList(AchievementTracker::kContentIds).value_or(QStringList()).size());
    figures.firstUseDate = preferences->getString(AchievementTracker::kFirstUseDate).value_or(QString());
    co_return figures;
}
