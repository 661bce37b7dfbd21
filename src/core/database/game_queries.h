#pragma once

#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class Clock;
class DatabaseExecutor;

// The game's rows: challenges, season progress and owned cosmetics, and the counts achievements are judged
// on. Every read-then-write here runs as one unit on the worker, so overlapping claims, draws and experience
// gains never undo each other.
class GameQueries {
public:
    GameQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock);

    QueryStream<QList<ChallengeData>> watchActiveChallenges(QString type);
    QCoro::Task<QList<ChallengeData>> getActiveChallenges(QString type);
    QCoro::Task<qint64> deleteExpiredChallenges();
    QCoro::Task<qint64> updateChallengeProgress(qint64 challengeId, qint64 currentValue, bool isCompleted);
    QCoro::Task<qint64> claimChallenge(qint64 challengeId);
    QCoro::Task<std::optional<SeasonProgressData>> getSeasonProgress();
    QCoro::Task<qint64> insertSeasonProgress(SeasonProgressTableCompanion row);
    // The "season_1" row, inserted with its defaults first when missing, in one unit.
    QCoro::Task<SeasonProgressData> getOrCreateSeasonProgress();
    QCoro::Task<qint64> updateSeasonXp(qint64 xp, qint64 tier);
    QCoro::Task<qint64> updateClaimedTiers(QString claimedTiersJson);
    QCoro::Task<QList<OwnedCosmeticData>> getOwnedCosmetics(QString cosmeticType);
    // A cosmetic already owned (same type and id) stays one row; returns its row id, new or existing.
    QCoro::Task<qint64> grantCosmetic(OwnedCosmeticsCompanion cosmetic);

    // ---- read-then-write as one unit ----
    // A challenge is active through the whole second of its expiry. Inserts the drawn rows only when no row of
    // that type is active; returns how many it inserted (0 when a set was already there).
    QCoro::Task<qint64> insertChallengeSetIfNoneActive(QString type, QList<ChallengesCompanion> rows);
    // Marks an active, completed challenge claimed only if it was not claimed yet, and grants `cosmetic` with
    // that mark; false (nothing written) when the row was not claimable any more.
    QCoro::Task<bool> claimChallengeReward(qint64 challengeId, std::optional<OwnedCosmeticsCompanion> cosmetic);
    // Adds `amount` to the "season_1" XP and raises its tier to the highest (tier, XP needed) threshold the new
    // total meets, in one statement (the row is made first when missing); returns the row as written.
    QCoro::Task<SeasonProgressData> addSeasonXp(qint64 amount, QList<std::pair<qint64, qint64>> tierThresholds);
    // Replaces the claimed-tier text and grants `cosmetic` together, only while the stored text is still
    // `expectedClaimedTiers`; false (nothing written) when another claim changed it first.
    QCoro::Task<bool> claimSeasonTier(QString expectedClaimedTiers, QString claimedTiers,
                                      std::optional<OwnedCosmeticsCompanion> cosmetic);

    // ---- achievement counts ----
    // Favourite channels, movies and series together.
    QCoro::Task<qint64> countFavorites();
    // Movies whose stored position is past 85 % of a known, positive duration.
    QCoro::Task<qint64> countFinishedMovies();

private:
    DatabaseExecutor& db_;
    std::shared_ptr<Clock> clock_;
};
