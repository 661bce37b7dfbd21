#pragma once

#include "core/gamification/weekly_summary.h"
#include "core/stats/stats_tracker.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;

// Computes the weekly summary on demand from the viewing tracker; it keeps nothing.
class WeeklySummaryService {
public:
    // Channel names the tracker does not know are looked up in the database.
    WeeklySummaryService(std::shared_ptr<StatsTracker> stats, std::shared_ptr<AppDatabase> database);
    WeeklySummaryService(std::shared_ptr<StatsTracker> stats, StatsTracker::NameResolver resolveNameById);

    // Every walk of the streak may spend shields, so a caller that has already read the current streak in
    // the same load passes it here instead of having it read again. A failing read reaches the caller.
    QCoro::Task<WeeklySummary> generateSummary(std::optional<int> currentStreak = std::nullopt);

private:
    std::shared_ptr<StatsTracker> stats_;
    StatsTracker::NameResolver resolveNameById_;
};
