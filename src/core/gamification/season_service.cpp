/*
 * Moves the user's season progress between the database and its callers. Reads and XP gains are
 * single database calls whose row is converted by SeasonProgress::fromRow(). A claim takes several
 * steps, so it waits its turn in claims_, checks the row it reads, then writes the new claimed
 * list and the reward together.
 */
#include "core/gamification/season_service.h"

#include "core/database/app_database.h"
#include "core/database/game_queries.h"
#include "core/gamification/season_catalog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

SeasonService::SeasonService(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QCoro::Task<SeasonProgress> SeasonService::getProgress() {
    // The local copy keeps the database alive while the coroutine is suspended.
    const auto database = database_;
    co_return SeasonProgress::fromRow(co_await database->game().getOrCreateSeasonProgress());
}

double SeasonService::progressFraction(const SeasonProgress& progress) {
    const auto& tiers = SeasonCatalog::season1Tiers();
    const int reached = std::max(0, progress.currentTier);
    if (reached >= tiers.size()) return 1.0;
    // With tier 2 reached and 325 XP, the floor is 250 and the span 400 - 250 = 150, giving 75 /
    // 150 = 0.5.
    const qint64 floor = reached < 1 ? 0 : tiers[reached - 1].xpRequired;
    const qint64 span = tiers[reached].xpRequired - floor;
    if (span <= 0) return 1.0;
    return std::clamp(double(progress.currentXp - floor) / double(span), 0.0, 1.0);
}

QCoro::Task<SeasonProgress> SeasonService::addXp(qint64 amount) {
    if (amount < 1) co_return co_await getProgress();
    QList<std::pair<qint64, qint64>> thresholds;
    for (const SeasonTier& t : SeasonCatalog::season1Tiers()) thresholds.append({t.tier, t.xpRequired});
    const auto database = database_;
    co_return SeasonProgress::fromRow(co_await database->game().addSeasonXp(amount, std::move(thresholds)));
}

QCoro::Task<bool> SeasonService::claimTier(int tier) {
    // Held until the coroutine ends, so no other claim through this service reads the row between
    // this read and its write.
    const auto turn = co_await claims_.next();
    const auto database = database_;
    const SeasonProgressData row = co_await database->game().getOrCreateSeasonProgress();
    const SeasonProgress progress = SeasonProgress::fromRow(row);
    if (progress.currentTier < tier || progress.claimedTiers.contains(tier)) co_return false;

    const auto& tiers = SeasonCatalog::season1Tiers();
    const auto found = std::find_if(tiers.begin(), tiers.end(), [tier](const SeasonTier& t) { return t.tier == tier; });
    // Tier 31 fails the check above and gives false; tier 0 passes it and throws here.
    if (found == tiers.end()) throw std::runtime_error("Tier " + std::to_string(tier) + " not found");

    std::optional<OwnedCosmeticsCompanion> cosmetic;
    if (found->rewardType != QLatin1String("xp") && !found->rewardId.isEmpty())
        cosmetic = OwnedCosmeticsCompanion::insert(found->rewardType, found->rewardId, QStringLiteral("season"));
    QList<int> claimed = progress.claimedTiers;
    claimed.append(tier);
    // The old text is passed as read, not re-encoded.
    co_return co_await database->game().claimSeasonTier(row.claimedTiers, SeasonProgress::encodeClaimedTiers(claimed),
                                                        std::move(cosmetic));
}
