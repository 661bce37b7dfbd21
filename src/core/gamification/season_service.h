#pragma once

#include "core/gamification/season_progress.h"
#include "core/utils/turn_queue.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppDatabase;

// The user's climb through the season: experience from viewing and from claimed challenges, the tier it
// reaches, and the tier rewards claimed once each. Everything is kept in the "season_1" progress row.
class SeasonService {
public:
    explicit SeasonService(std::shared_ptr<AppDatabase> database);

    // The progress row, made with its defaults on first use.
    QCoro::Task<SeasonProgress> getProgress();
    // How far the XP has come from the current tier's threshold toward the next one, 0 to 1 (1 at the top).
    static double progressFraction(const SeasonProgress& progress);
    // Adds XP and raises the tier in one statement, so gains that overlap never lose each other; an amount
    // below 1 only reads (and makes) the progress.
    QCoro::Task<SeasonProgress> addXp(qint64 amount);
    // True when the tier was claimed now: reached, not claimed before, its cosmetic (if any) granted with
    // source "season". A claim adds no XP, whatever the reward type. Claims run one at a time.
    QCoro::Task<bool> claimTier(int tier);

private:
    std::shared_ptr<AppDatabase> database_;
    TurnQueue claims_;
};
