#pragma once

#include "core/database/query_stream.h"
#include "core/gamification/challenge.h"
#include "core/utils/turn_queue.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class Clock;
class PreferencesStore;
class QJsonObject;
struct ChallengeData;

// Daily and weekly challenges: draws each day's three and each week's two from the fixed catalogues (the same
// set on every installation for a given date), advances them after every recorded playback, and grants a
// completed challenge's reward once. Drawing, advancing and claiming run one at a time. Owned by a shared_ptr:
// work it starts on its own keeps it alive until done.
class ChallengeService : public std::enable_shared_from_this<ChallengeService> {
public:
    // Keeps the content types each "watch_all_types" challenge has seen while active.
    static inline const QString kTypesSeenKey = QStringLiteral("challenges_types_watched");

    ChallengeService(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                     std::shared_ptr<Clock> clock);
    ~ChallengeService();
    ChallengeService(const ChallengeService&) = delete;
    ChallengeService& operator=(const ChallengeService&) = delete;

    // Draws today's dailies and this week's weeklies when none is active, then deletes the rows that expired
    // more than 7 days ago. Overlapping calls run one after the other, so a day or a week gets one set.
    QCoro::Task<> ensureChallengesGenerated();
    // The active challenges of that kind, oldest first, again after every change of the table. The cut-off is
    // the moment the stream is made.
    QueryStream<QList<Challenge>> watchDailyChallenges();
    QueryStream<QList<Challenge>> watchWeeklyChallenges();

    // Advances the active challenges after a recorded playback. `contentType` is "live", "vod" or "series";
    // `hour` the local hour of the recording; `isNewContent` whether the content had no minutes before.
    QCoro::Task<> onSessionRecorded(int categoriesCount, QString contentType, int streakDays, int hour,
                                    bool isNewContent, qint64 minutes);
    // Claims a completed, unclaimed active challenge: grants its cosmetic (source "challenge") with the mark and
    // returns its reward amount for the caller to add as season XP; 0 when there was nothing to claim. An id
    // that is not active fails with "Challenge not found".
    QCoro::Task<qint64> claimReward(qint64 challengeId);

    // Favourites set in bulk by a restore or a sync are not the user's additions. While a hold lives, and
    // until the favourite lists have been read again after the last hold ends, "favorite_3" counts nothing.
    class FavoriteCountHold {
    public:
        explicit FavoriteCountHold(ChallengeService* service);
        FavoriteCountHold(FavoriteCountHold&& o) noexcept;
        FavoriteCountHold(const FavoriteCountHold&) = delete;
        FavoriteCountHold& operator=(const FavoriteCountHold&) = delete;
        FavoriteCountHold& operator=(FavoriteCountHold&&) = delete;
        ~FavoriteCountHold();

    private:
        ChallengeService* service_;
    };
    [[nodiscard]] FavoriteCountHold holdFavoriteCounting();
    // Whether each favourite list has had its first delivery: a favourite added before it counts as
    // one the user already had.
    bool followsFavorites() const {
        return std::all_of(favoritesSeen_.begin(), favoritesSeen_.end(),
                           [](const auto& seen) { return seen.has_value(); });
    }

private:
    enum FavoriteKind { channels, vod, series, favoriteKinds };

    QCoro::Task<> drawIfNoneActive(ChallengeType type, QDate today);
    QCoro::Task<QList<ChallengeData>> activeRows();
    QJsonObject typesSeenRead(const QList<ChallengeData>& activeRows) const;
    qint64 typesIncrement(const ChallengeData& row, const QString& contentType, QJsonObject& seen) const;
    void onFavorites(FavoriteKind kind, QSet<QString> ids);
    QCoro::Task<> countNewFavorites(qint64 added);
    QCoro::Task<> absorbFavorites();
    void releaseHold();

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    TurnQueue turns_;

    // Favourite ids seen since the watches started; none before their first delivery.
    std::array<std::optional<QSet<QString>>, favoriteKinds> favoritesSeen_;
    // Ids delivered while the lists are read again after a bulk change, not yet told apart.
    std::array<QSet<QString>, favoriteKinds> unsorted_;
    int holds_ = 0;
    int absorbing_ = 0;
    std::vector<Subscription> favoriteWatches_;
};
