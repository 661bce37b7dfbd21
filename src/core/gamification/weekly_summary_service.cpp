/*
 * Builds a summary from three tracker readings: the week's minutes, the top channels and the
 * streak, which is read only when the caller did not pass one.
 */
#include "core/gamification/weekly_summary_service.h"

#include "core/database/app_database.h"
#include "core/database/live_queries.h"

WeeklySummaryService::WeeklySummaryService(std::shared_ptr<StatsTracker> stats, std::shared_ptr<AppDatabase> database)
    : WeeklySummaryService(std::move(stats), [database = std::move(database)](QString id) {
          // The resolver owns a share of the database, so it stays usable for as long as the
          // service holds it.
          return database->live().getChannelNameById(std::move(id));
      }) {}

WeeklySummaryService::WeeklySummaryService(std::shared_ptr<StatsTracker> stats,
                                           StatsTracker::NameResolver resolveNameById)
    : stats_(std::move(stats)), resolveNameById_(std::move(resolveNameById)) {}

QCoro::Task<WeeklySummary> WeeklySummaryService::generateSummary(std::optional<int> currentStreak) {
    const qint64 week = co_await stats_->getWeekMinutes();
    const auto top = co_await stats_->getTopChannels(3, resolveNameById_);
    int streak = 0;
    if (currentStreak) streak = *currentStreak;
    else streak = co_await stats_->getCurrentStreak();

    WeeklySummary summary;
    // 135 minutes become 2 hours and 15 minutes.
    summary.hours = int(week / 60);
    summary.minutes = int(week % 60);
    // Without any recorded channel, topChannel stays unset.
    if (!top.isEmpty()) summary.topChannel = top.first().first;
    summary.streak = streak;
    co_return summary;
}
