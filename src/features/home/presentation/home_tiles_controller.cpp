/*
 * Fills the three home tiles from three services, each through a coroutine of its own, so one that
 * fails or is slow does not hold up the others. The first load takes the wired services unless
 * some were given before it. Each coroutine copies the shared alive flag and its service before
 * the first wait, and looks at the flag after the last one, before it touches a member or emits a
 * signal.
 */
#include "features/home/presentation/home_tiles_controller.h"

#include "core/errors/error_zone.h"
#include "core/gamification/challenge_label.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_catalog.h"
#include "core/gamification/season_service.h"
#include "core/stats/stats_tracker.h"
#include "features/challenges/domain/challenge_progress.h"
#include "l10n/s.h"

#include <QVariantMap>

#include <algorithm>
#include <limits>

HomeTilesController::HomeTilesController(QObject* parent) : QObject(parent) {}

// Waiting coroutines share this flag and can still read it once the controller is gone; it tells
// them to stop before they use a member.
HomeTilesController::~HomeTilesController() { *alive_ = false; }

void HomeTilesController::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    // Set even when the services given are empty, so the first load does not replace them with the
    // wired ones.
    given_ = true;
}

QList<Challenge> HomeTilesController::openChallenges(const QList<Challenge>& challenges) {
    QList<Challenge> open;
    for (const auto& challenge : challenges) {
        if (challenge.isCompleted) continue;
        open << challenge;
        // Checked after adding: of done, open, open, done, open, open it returns the second, third
        // and fifth, and never looks at the sixth.
        if (open.size() == kChallengeRows) break;
    }
    return open;
}

QString HomeTilesController::weekStatsText(qint64 minutes, const S& s) {
    if (minutes < 1) return {};
    // 135 minutes give 2 hours and a rest of 15; 45 minutes give 0 hours, so only the minutes are
    // named.
    const int hours = int(minutes / 60);
    const int rest = int(minutes % 60);
    return hours < 1 ? s.weekStatsMinOnly(rest) : s.weekStatsLabel(hours, rest);
}

QString HomeTilesController::seasonText(int tier, const S& s) {
    const auto& season = SeasonCatalog::season1();
    return season.name + QStringLiteral(" — ") + s.seasonTier() + QLatin1Char(' ') + QString::number(tier) +
           QLatin1Char('/') + QString::number(season.tiers.size());
}

// Put together at each read from the stored tier, with the texts S::of() gives at that moment.
QString HomeTilesController::seasonLine() const { return seasonText(seasonTier_, *S::of()); }

QString HomeTilesController::weekText() const { return weekStatsText(weekMinutes_, *S::of()); }

void HomeTilesController::load() {
    if (loaded_) return;
    // Set before anything starts, so a second call does nothing, whether the first is still
    // running, done or failed.
    loaded_ = true;
    if (!given_) setDependencies(wiredDependencies<HomeTilesController>());
    launchGuarded(loadChallenges());
    launchGuarded(loadSeason());
    launchGuarded(loadWeek());
}

QCoro::Task<> HomeTilesController::loadChallenges() {
    // These copies live in the coroutine's own frame, so the flag and the service outlast the
    // controller if it is destroyed during a wait.
    auto alive = alive_;
    auto service = services_.challenges;
    if (!service) co_return;
    QList<Challenge> challenges;
    try {
        co_await service->ensureChallengesGenerated();
        // Takes one list from the stream and stops following it: later changes to the challenges
        // do not reach the tile.
        challenges = co_await service->watchDailyChallenges().first();
    } catch (...) { co_return; }
    if (!*alive) co_return;
    const auto texts = S::of();
    QList<ChallengeRow> rows;
    for (const auto& challenge : openChallenges(challenges))
        rows.append({challengeLabel(*texts, challenge.challengeKey), challengeFraction(challenge)});
    challengeRows_->setRows(rows);
    Q_EMIT challengesChanged();
}

QCoro::Task<> HomeTilesController::loadSeason() {
    auto alive = alive_;
    auto service = services_.season;
    if (!service) co_return;
    SeasonProgress progress;
    try {
        progress = co_await service->getProgress();
    } catch (...) { co_return; }
    if (!*alive) co_return;
    seasonTier_ = progress.currentTier;
    // Tier and fraction are both stored before the signal they share, so a binding never reads a
    // new tier beside an old fraction.
    seasonFraction_ = SeasonService::progressFraction(progress);
    Q_EMIT seasonChanged();
}

QCoro::Task<> HomeTilesController::loadWeek() {
    auto alive = alive_;
    auto stats = services_.stats;
    if (!stats) co_return;
    qint64 minutes = 0;
    try {
        minutes = co_await stats->getWeekMinutes();
    } catch (...) {
        // The tile stays hidden.
        co_return;
    }
    if (!*alive) co_return;
    // Limited while still 64 bits wide: a negative count becomes 0, and one too large for an int
    // becomes the largest int instead of wrapping.
    weekMinutes_ = int(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max()));
    Q_EMIT weekChanged();
}
