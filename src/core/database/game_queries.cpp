/*
 * Stores and reads challenges, season progress and owned cosmetics, and counts favourites and
 * finished films. Plain reads are queued with db_.read, while calls that may write use db_.run and
 * so execute in order on the writer. Where a read decides a write, or a claim also grants a
 * cosmetic, the steps share one transaction and so stand or fall together. The current time is
 * taken from the clock when a call is made, before its job is queued.
 */
#include "core/database/game_queries.h"

#include "core/database/query_support.h"

#include "platform/clock.h"

namespace {

using namespace query_support;

// The season statements here all filter on this id, so they work on a single season's row.
const QString kSeasonId = QStringLiteral("season_1");

// A row expiring at hh:mm:ss stays active through that whole second: it is active while its stored second
// is not before the current whole second.
constexpr const char* kActive = "expires_at >= ?";

// A cosmetic already owned (same type and id) stays one row; returns its row id, new or existing.
qint64 grantOnce(C& c, const OwnedCosmeticsCompanion& cosmetic) {
    // Looked up first because SQLite leaves its last row id unchanged when an insert is ignored,
    // so that id could not be relied on for an existing row. Without both type and id there is
    // nothing to match, and the insert alone decides.
    if (cosmetic.cosmeticType.present() && cosmetic.cosmeticId.present()) {
        const auto rows = c.select("SELECT id FROM owned_cosmetics WHERE cosmetic_type = ? AND cosmetic_id = ? LIMIT 1",
                                   {cosmetic.cosmeticType.value(), cosmetic.cosmeticId.value()});
        if (!rows.empty()) return rows.front().readInt("id");
    }
    return c.insert(cosmetic, C::InsertMode::OrIgnore);
}

std::optional<SeasonProgressData> seasonRow(C& c) {
    return c.selectSingleOrNull<SeasonProgressData>("SELECT * FROM season_progress_table WHERE season_id = ?",
                                                    {kSeasonId});
}

// Callers hold a transaction, so the row cannot vanish between the insert and the second read.
// Reading it back also picks up the column defaults the insert left to the table.
SeasonProgressData seasonRowMadeIfMissing(C& c) {
    if (auto row = seasonRow(c)) return *row;
    c.insert(SeasonProgressTableCompanion::insert(kSeasonId));
    return *seasonRow(c);
}

} // namespace

GameQueries::GameQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock)
    : db_(executor), clock_(std::move(clock)) {}

QueryStream<QList<ChallengeData>> GameQueries::watchActiveChallenges(QString type) {
    // The moment is bound once: the stream keeps comparing with it for as long as it lives.
    return watchRows<ChallengeData>(db_, bit(tables::challenges),
                                    QByteArray("SELECT * FROM challenges WHERE type = ? AND ") + kActive +
                                        " ORDER BY created_at ASC, id ASC",
                                    {type, clock_->nowSecs()});
}

QCoro::Task<QList<ChallengeData>> GameQueries::getActiveChallenges(QString type) {
    const qint64 now = clock_->nowSecs();
    return db_.read([type, now](C& c) {
        return c.selectRows<ChallengeData>(QByteArray("SELECT * FROM challenges WHERE type = ? AND ") + kActive,
                                           {type, now});
    });
}

QCoro::Task<qint64> GameQueries::deleteExpiredChallenges() {
    // 604800 seconds is seven days, so an expired challenge is kept for a week. With now at
    // 1000000 the cut-off is 395200: a row expiring at 395199 goes, one at 395200 stays.
    const qint64 cutOff = clock_->nowSecs() - 604800;
    return db_.run([cutOff](C& c) { return c.deleteWhere(ChallengeData::table(), "expires_at < ?", {cutOff}); });
}

QCoro::Task<qint64> GameQueries::updateChallengeProgress(qint64 challengeId, qint64 currentValue, bool isCompleted) {
    return db_.run([=](C& c) {
        // Only the two columns set here are written; the value replaces the stored one and is not
        // added to it. The result is 0 when no row has this id.
        ChallengesCompanion u;
        u.currentValue = currentValue;
        u.isCompleted = isCompleted;
        return c.update(u, "id = ?", {challengeId});
    });
}

// Tests nothing but the id, so an unfinished or already claimed challenge is marked too and counts
// as one changed row. claimChallengeReward is the call that checks the state first.
QCoro::Task<qint64> GameQueries::claimChallenge(qint64 challengeId) {
    return db_.run([challengeId](C& c) {
        ChallengesCompanion u;
        u.isClaimed = true;
        return c.update(u, "id = ?", {challengeId});
    });
}

QCoro::Task<std::optional<SeasonProgressData>> GameQueries::getSeasonProgress() {
    return db_.read([](C& c) { return seasonRow(c); });
}

QCoro::Task<qint64> GameQueries::insertSeasonProgress(SeasonProgressTableCompanion row) {
    return db_.run([row = std::move(row)](C& c) { return c.insert(row); });
}

QCoro::Task<SeasonProgressData> GameQueries::getOrCreateSeasonProgress() {
    // Queued as a write although it usually only reads, since the row may have to be inserted.
    return db_.run([](C& c) { return c.transaction([&] { return seasonRowMadeIfMissing(c); }); });
}

QCoro::Task<qint64> GameQueries::updateSeasonXp(qint64 xp, qint64 tier) {
    return db_.run([xp, tier](C& c) {
        SeasonProgressTableCompanion u;
        u.currentXp = xp;
        u.currentTier = tier;
        return c.update(u, "season_id = ?", {kSeasonId});
    });
}

// Overwrites the stored text whatever it holds; claimSeasonTier replaces it only if it is still
// what the caller last saw.
QCoro::Task<qint64> GameQueries::updateClaimedTiers(QString claimedTiersJson) {
    return db_.run([claimedTiersJson](C& c) {
        SeasonProgressTableCompanion u;
        u.claimedTiers = claimedTiersJson;
        return c.update(u, "season_id = ?", {kSeasonId});
    });
}

QCoro::Task<QList<OwnedCosmeticData>> GameQueries::getOwnedCosmetics(QString cosmeticType) {
    return db_.read([cosmeticType](C& c) {
        return c.selectRows<OwnedCosmeticData>("SELECT * FROM owned_cosmetics WHERE cosmetic_type = ?", {cosmeticType});
    });
}

QCoro::Task<qint64> GameQueries::grantCosmetic(OwnedCosmeticsCompanion cosmetic) {
    return db_.run(
        [cosmetic = std::move(cosmetic)](C& c) { return c.transaction([&] { return grantOnce(c, cosmetic); }); });
}

// ---- read-then-write as one unit ----

QCoro::Task<qint64> GameQueries::insertChallengeSetIfNoneActive(QString type, QList<ChallengesCompanion> rows) {
    const qint64 now = clock_->nowSecs();
    return db_.run([type = std::move(type), rows = std::move(rows), now](C& c) {
        return c.transaction([&]() -> qint64 {
            const auto active = c.select(
                QByteArray("SELECT id FROM challenges WHERE type = ? AND ") + kActive + " LIMIT 1", {type, now});
            // One active challenge of the type is enough to keep the whole set out. An empty list
            // also gives 0.
            if (!active.empty()) return 0;
            // An insert that throws rolls back the rows before it, so a partial set is never left
            // to block the next attempt.
            for (const auto& row : rows) c.insert(row);
            return rows.size();
        });
    });
}

QCoro::Task<bool> GameQueries::claimChallengeReward(qint64 challengeId,
                                                    std::optional<OwnedCosmeticsCompanion> cosmetic) {
    const qint64 now = clock_->nowSecs();
    return db_.run([challengeId, cosmetic = std::move(cosmetic), now](C& c) {
        return c.transaction([&] {
            // The condition and the mark are one statement, so a second claim finds is_claimed
            // already 1 and changes no row. An unknown, unfinished or expired challenge ends the
            // same way, with false and no cosmetic.
            const qint64 marked = c.execute(QByteArray("UPDATE challenges SET is_claimed = 1 WHERE id = ? AND "
                                                       "is_claimed = 0 AND is_completed = 1 AND ") +
                                                kActive,
                                            {challengeId, now}, bit(tables::challenges));
            if (marked == 0) return false;
            // If the grant throws, the mark is rolled back with it and the reward can still be
            // claimed.
            if (cosmetic) grantOnce(c, *cosmetic);
            return true;
        });
    });
}

QCoro::Task<SeasonProgressData> GameQueries::addSeasonXp(qint64 amount,
                                                         QList<std::pair<qint64, qint64>> tierThresholds) {
    return db_.run([amount, tierThresholds = std::move(tierThresholds)](C& c) {
        return c.transaction([&] {
            // Makes sure the update below has a row to change and the final read has one to
            // return.
            seasonRowMadeIfMissing(c);
            // One statement: both columns are computed from the same stored values, so no other gain can
            // slip in between the read of the XP and the write of the tier.
            SqlArgs args{amount};
            QByteArray sql = "UPDATE season_progress_table SET current_xp = current_xp + ?";
            // An empty list would leave VALUES without a row, which is not valid SQL; the tier is
            // then left alone.
            if (!tierThresholds.isEmpty()) {
                // Pairs are (tier, XP needed). SQLite evaluates the right-hand sides on the old
                // row, so the amount is added again in the comparison. With 80 XP stored, a gain
                // of 50 and pairs (1, 0), (2, 100), (3, 200), the total 130 gives tier 2. COALESCE
                // turns "no threshold reached" into 0, as MAX with a null would be null, and the
                // outer MAX keeps a tier from dropping.
                sql += ", current_tier = MAX(current_tier, COALESCE((SELECT MAX(column1) FROM (VALUES ";
                for (qsizetype i = 0; i < tierThresholds.size(); ++i) {
                    sql += i == 0 ? "(?, ?)" : ", (?, ?)";
                    args.emplace_back(tierThresholds[i].first);
                    args.emplace_back(tierThresholds[i].second);
                }
                sql += ") WHERE column2 <= current_xp + ?), 0))";
                // Placeholders bind by position: amount, the pairs, amount again, then the season
                // id.
                args.emplace_back(amount);
            }
            sql += " WHERE season_id = ?";
            args.emplace_back(kSeasonId);
            c.execute(sql, args, bit(tables::seasonProgress));
            return *seasonRow(c);
        });
    });
}

QCoro::Task<bool> GameQueries::claimSeasonTier(QString expectedClaimedTiers, QString claimedTiers,
                                               std::optional<OwnedCosmeticsCompanion> cosmetic) {
    return db_.run([expected = std::move(expectedClaimedTiers), claimed = std::move(claimedTiers),
                    cosmetic = std::move(cosmetic)](C& c) {
        return c.transaction([&] {
            // The old text acts as a version check: if another claim changed it since the caller
            // read it, no row matches and nothing is granted. The comparison is on the exact text,
            // so the caller must pass it as it was read.
            const qint64 written = c.execute(
                "UPDATE season_progress_table SET claimed_tiers = ? WHERE season_id = ? AND claimed_tiers = ?",
                {claimed, kSeasonId, expected}, bit(tables::seasonProgress));
            if (written == 0) return false;
            if (cosmetic) grantOnce(c, *cosmetic);
            return true;
        });
    });
}

// ---- achievement counts ----

// The counts take every stored profile's rows, and only theirs: a file written before a deleted profile's rows went
// with it may still hold them.
namespace {
// Starts with AND, so it must follow an existing WHERE condition.
constexpr char kStoredProfile[] = " AND profile_id IN (SELECT id FROM profiles)";
}

QCoro::Task<qint64> GameQueries::countFavorites() {
    return db_.read([](C& c) {
        const QByteArray mark = QByteArray(" WHERE is_favorite = 1") + kStoredProfile;
        // A select of counts gives one row even when nothing matches, so front() has a row to
        // read.
        return c
            .select("SELECT (SELECT COUNT(*) FROM channels" + mark + ") + (SELECT COUNT(*) FROM vod_items" + mark +
                    ") + (SELECT COUNT(*) FROM series_items" + mark + ") AS n")
            .front()
            .readInt("n");
    });
}

QCoro::Task<qint64> GameQueries::countFinishedMovies() {
    return db_.read([](C& c) {
        // With a duration of 7200 a position of 6121 counts and 6120 does not. Without the first
        // test, a duration of 0 would make any position above 0 count as finished.
        return c
            .select(QByteArray("SELECT COUNT(*) AS n FROM vod_items"
                               " WHERE duration_secs > 0 AND last_position > 0.85 * duration_secs") +
                    kStoredProfile)
            .front()
            .readInt("n");
    });
}
