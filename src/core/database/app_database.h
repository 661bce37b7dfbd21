#pragma once

#include "core/database/activity_log_entry.h"
#include "core/database/database_executor.h"
#include "core/database/page_keys.h"
#include "core/database/query_stream.h"
#include "core/database/table_info.h"
#include "core/database/tables.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>

class Clock;

// Per-viewer totals of the family dashboard.
struct SubProfileStats {
    qint64 itemCount = 0;
    qint64 totalSeconds = 0;
    bool operator==(const SubProfileStats&) const = default;
};

// The one database of the process: the SQLite file "korvalune.db" in the documents folder, opened by the
// first statement on the background worker, created or upgraded to schema version 6 there. Every stored
// profile, catalogue, history, social and game row goes through it. Operations return at once and resume
// their caller on the UI thread; watched reads deliver again after each committed write to their tables.
class AppDatabase : public DatabaseExecutor {
public:
    static constexpr int schemaVersion = 6;
    // The most rows a name search gives per kind: the first ones by name, all a screen can show of a
    // query as short as one letter, which may match most of a catalogue of hundreds of thousands.
    static constexpr qint64 kSearchLimit = 500;

    AppDatabase();
    // `pathProvider` is asked for the file's path when the connection opens (default: the documents folder).
    explicit AppDatabase(std::shared_ptr<Clock> clock, std::function<QString()> pathProvider = {});
    ~AppDatabase() override;

    // Stored addresses never keep provider credentials; the history's content ids pass through this
    // (the providers' StreamUrlBuilder::stripCredentials). Identity until set.
    void setCredentialStripper(std::function<QString(const QString&)> strip);

    // ---- table objects (made on first use) ----
    const $ProfilesTable& profiles() const;
    const $ChannelsTable& channels() const;
    const $VodItemsTable& vodItems() const;
    const $SeriesItemsTable& seriesItems() const;
    const $EpgProgramsTable& epgPrograms() const;
    const $SubProfilesTable& subProfiles() const;
    const $SubProfileFavoritesTableTable& subProfileFavoritesTable() const;
    const $SubProfileHistoryTableTable& subProfileHistoryTable() const;
    const $FriendsTable& friends() const;
    const $FriendCodesTable& friendCodes() const;
    const $FriendActivitiesTable& friendActivities() const;
    const $FriendRecommendationsTable& friendRecommendations() const;
    const $ChallengesTable& challenges() const;
    const $SeasonProgressTableTable& seasonProgressTable() const;
    const $OwnedCosmeticsTable& ownedCosmetics() const;
    const $FriendStatsTableTable& friendStatsTable() const;

    // ---- generic operations ----
    // Opens the file now rather than at the first statement, so start-up learns before any screen whether
    // it can be used (UnreadableDatabaseException when it cannot be read at all); a second call does nothing.
    QCoro::Task<> open();
    // Every row of a table (the leaderboard's read of all friends).
    template <class Row>
    QCoro::Task<QList<Row>> selectAll() {
        const QByteArray sql = QByteArray("SELECT * FROM \"") + Row::table().sqlName + '"';
        return read([sql](DatabaseConnection& c) { return c.selectRows<Row>(sql); });
    }
    // Plain insert of a partial row (or row value); returns the new row id.
    template <class V>
    QCoro::Task<qint64> insertRow(V value) {
        return run([value = std::move(value)](DatabaseConnection& c) { return c.insert(value); });
    }
    // Fixed SQL run unchanged with no change notice (the migrations' kind of statement).
    QCoro::Task<> customStatement(QByteArray sql);
    // A raw select with bound values; `readsFrom` names the tables it reads for the watched form.
    QCoro::Task<std::vector<SqlRow>> customSelect(QByteArray sql, SqlArgs args = {});
    QueryStream<std::vector<SqlRow>> watchCustomSelect(QByteArray sql, SqlArgs args, TableSet readsFrom);
    // Several statements as one unit on the worker: all or nothing, statements from outside wait, one change
    // notice after the commit. A batch is the same.
    template <class F>
    auto transaction(F fn) {
        return run(
            [fn = std::move(fn)](DatabaseConnection& c) mutable { return c.transaction([&] { return fn(c); }); });
    }
    template <class F>
    auto batch(F fn) {
        return transaction(std::move(fn));
    }
    template <class Row>
    QueryStream<QList<Row>> watchRows(TableSet tables, QByteArray sql, SqlArgs args = {}) {
        return QueryStream<QList<Row>>(this, tables,
                                       [sql = std::move(sql), args = std::move(args)](DatabaseConnection& c) {
                                           return c.selectRows<Row>(sql, args);
                                       });
    }

    // ---- profiles ----
    QCoro::Task<QList<ProfileData>> getProfiles();
    QueryStream<QList<ProfileData>> watchProfiles();
    QCoro::Task<std::optional<ProfileData>> getActiveProfile();
    QCoro::Task<std::optional<ProfileData>> getProfileById(qint64 id);
    QCoro::Task<qint64> insertProfile(ProfilesCompanion profile);
    QCoro::Task<> setActiveProfile(qint64 id);
    QCoro::Task<qint64> updateProfilePassword(qint64 id);
    QCoro::Task<qint64> deleteProfileById(qint64 id);

    // ---- channels ----
    QueryStream<QList<ChannelData>> watchChannels();
    QCoro::Task<QList<ChannelData>> getChannelsPaginated(std::optional<QString> categoryId, qint64 offset);
    QCoro::Task<> upsertChannels(QList<ChannelsCompanion> rows);
    QCoro::Task<qint64> toggleChannelFavorite(QString id, bool isFavorite);
    QCoro::Task<qint64> updateChannelLastWatched(QString id);
    QCoro::Task<std::optional<QString>> getChannelNameById(QString id);
    QueryStream<QList<ChannelData>> watchFavoriteChannels();
    QCoro::Task<QList<ChannelData>> getRecentChannels();
    QueryStream<QList<ChannelData>> watchRecentChannels();
    QCoro::Task<qint64> clearChannelHistory();

    // ---- channels, read without the categories a caller leaves out (app_database_live.cpp) ----
    // A page of 50 by name, of one category or of all, without the rows of the `excluded` categories.
    QCoro::Task<QList<ChannelData>> getChannelsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                         QSet<QString> excluded);
    // The rows outside the `excluded` categories whose Unicode lower-cased name contains the lower-cased
    // query as plain text (no wildcard), by name: the first kSearchLimit.
    QCoro::Task<QList<ChannelData>> searchChannels(QString query, QSet<QString> excluded);
    QCoro::Task<std::optional<QString>> getChannelCategoryId(QString id);
    // The distinct category ids that hold at least one channel outside the `excluded` categories.
    QCoro::Task<QStringList> getChannelCategoryIds(QSet<QString> excluded);
    // The first `limit` channels by name, of one category or of all, without the rows of the `excluded`
    // categories: the exclusion is applied before the limit, so no allowed row is lost to it.
    QCoro::Task<QList<ChannelData>> getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                     QSet<QString> excluded);
    // The distinct category ids of the channels that `keys` name: for each key, the channels whose name is the
    // key or, when no channel has that name, the channel whose id is the key (the viewing statistics key a
    // channel by its name where they know one). Keys that match nothing add nothing.
    QCoro::Task<QSet<QString>> getCategoryIdsOfChannelKeys(QStringList keys);
    // Inverts the favourite flag of that channel in one statement; returns the rows changed (0 or 1).
    QCoro::Task<qint64> invertChannelFavorite(QString id);

    // ---- movies ----
    QueryStream<QList<VodItemData>> watchVodItems();
    QCoro::Task<QList<VodItemData>> getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset);
    QCoro::Task<> upsertVodItems(QList<VodItemsCompanion> rows);
    QCoro::Task<std::optional<VodItemData>> getVodItemById(QString id);
    QCoro::Task<QList<VodItemData>> getVodItemsByIds(QStringList ids);
    QCoro::Task<QList<VodItemData>> searchVodItems(QString text);
    QCoro::Task<qint64> toggleVodFavorite(QString id, bool isFavorite);
    QCoro::Task<qint64> updateVodDetail(QString id, std::optional<QString> coverUrl, std::optional<qint64> durationSecs,
                                        std::optional<QString> plot, std::optional<double> rating,
                                        std::optional<qint64> releaseYear);
    QCoro::Task<qint64> updateVodLastPosition(QString id, qint64 positionSecs);
    QueryStream<QList<VodItemData>> watchFavoriteVodItems();
    QueryStream<QList<VodItemData>> watchContinueWatching();
    QueryStream<QList<VodItemData>> watchRecentVod();
    QCoro::Task<qint64> clearVodHistory();
    QCoro::Task<QList<VodItemData>> getTopRatedVod(qint64 limit);
    QCoro::Task<QList<VodItemData>> getTopRatedVodInCategories(QStringList categoryIds, qint64 limit,
                                                               QStringList excludeIds = {});

    // ---- movies and series, read without the categories a caller leaves out (app_database_live.cpp) ----
    // A page of 50 by name, of one category or of all, without the rows of the `excluded` categories.
    QCoro::Task<QList<VodItemData>> getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                         QSet<QString> excluded);
    QCoro::Task<QList<SeriesItemData>> getSeriesItemsPaginated(std::optional<QString> categoryId, qint64 offset,
                                                               QSet<QString> excluded);
    // The rows outside the `excluded` categories whose name is LIKE "%" + text + "%" (the text bound as
    // it is, so "_" and "%" keep their LIKE meaning), by name: the first kSearchLimit.
    QCoro::Task<QList<VodItemData>> searchVodItems(QString text, QSet<QString> excluded);
    QCoro::Task<QList<SeriesItemData>> searchSeriesItems(QString text, QSet<QString> excluded);

    // ---- series ----
    QCoro::Task<QList<SeriesItemData>> getSeriesItemsPaginated(std::optional<QString> categoryId, qint64 offset);
    QCoro::Task<> upsertSeriesItems(QList<SeriesItemsCompanion> rows);
    QCoro::Task<std::optional<SeriesItemData>> getSeriesItemById(QString id);
    QCoro::Task<QList<SeriesItemData>> getSeriesItemsByIds(QStringList ids);
    QCoro::Task<QList<SeriesItemData>> searchSeriesItems(QString text);
    QCoro::Task<qint64> toggleSeriesFavorite(QString id, bool isFavorite);
    QCoro::Task<qint64> markSeriesWatched(QString id);
    QueryStream<QList<SeriesItemData>> watchFavoriteSeriesItems();
    QueryStream<QList<SeriesItemData>> watchRecentSeries();
    QCoro::Task<qint64> clearSeriesHistory();
    QCoro::Task<QList<SeriesItemData>> getTopRatedSeries();
    QCoro::Task<QList<SeriesItemData>> getTopRatedSeriesInCategories(QStringList categoryIds, qint64 limit,
                                                                     QStringList excludeIds = {});

    // ---- programme guide ----
    // Replaces the channel's programmes; every row is stored under `channelId`, whatever the partial rows hold.
    QCoro::Task<> replaceEpgForChannel(QString channelId, QList<EpgProgramsCompanion> programs);
    QCoro::Task<> deleteOldEpgPrograms();

    // ---- sub-profiles ----
    QCoro::Task<QList<SubProfileData>> getSubProfiles(qint64 profileId);
    QCoro::Task<std::optional<SubProfileData>> getActiveSubProfile(qint64 profileId);
    QCoro::Task<qint64> insertSubProfile(SubProfilesCompanion subProfile);
    QCoro::Task<qint64> updateSubProfile(SubProfilesCompanion subProfile);
    // Activates a sub-profile of that provider profile only; false (and nothing changed) for any other id.
    QCoro::Task<bool> setActiveSubProfile(qint64 profileId, qint64 subProfileId);
    QCoro::Task<> deleteSubProfileData(qint64 subProfileId);
    QCoro::Task<QList<SubProfileFavoriteData>> getSubProfileFavorites(qint64 subProfileId);
    QCoro::Task<> upsertSubProfileHistory(qint64 subProfileId, QString contentId, QString contentType,
                                          qint64 watchedSeconds, std::optional<QString> contentCover,
                                          QString contentName, qint64 positionSecs);
    QCoro::Task<QList<SubProfileHistoryData>> getAllHistoryForProfile(qint64 profileId);
    QCoro::Task<QMap<qint64, SubProfileStats>> getStatsPerSubProfile(qint64 profileId);

    // ---- friends ----
    QCoro::Task<qint64> insertFriend(FriendsCompanion friendRow);
    QCoro::Task<QList<FriendData>> getFriendsList(qint64 subProfileId);
    QueryStream<QList<FriendData>> watchFriends(qint64 subProfileId, QString status);
    QCoro::Task<qint64> updateFriendStatus(qint64 friendId, QString status, std::optional<QDateTime> acceptedAt = {});
    QCoro::Task<qint64> deleteFriend(qint64 friendId);
    QCoro::Task<std::optional<FriendCodeData>> getFriendCode(qint64 subProfileId);
    QCoro::Task<qint64> insertFriendCode(FriendCodesCompanion code);
    QueryStream<QList<FriendActivityData>> watchFriendActivities(qint64 subProfileId);
    QCoro::Task<QList<FriendStatsData>> getAllFriendStats();
    QueryStream<QList<FriendStatsData>> watchAllFriendStats();

    // ---- challenges, season, cosmetics ----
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

    // ---- game: read-then-write as one unit ----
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

    // ---- activity log ----
    QCoro::Task<QList<ActivityLogEntry>> getActivityLog();

    // ---- watch history, read without the categories a caller leaves out (app_database_live.cpp) ----
    // The lists of watchRecentChannels (at most `limit`, ties of last_watched in name order), watchRecentVod,
    // watchRecentSeries, watchContinueWatching and getActivityLog without the rows of the `excluded`
    // categories; the exclusion comes before the limit.
    QueryStream<QList<ChannelData>> watchRecentChannels(qint64 limit, QSet<QString> excluded);
    QueryStream<QList<VodItemData>> watchContinueWatching(QSet<QString> excluded);
    QueryStream<QList<VodItemData>> watchRecentVod(QSet<QString> excluded);
    QueryStream<QList<SeriesItemData>> watchRecentSeries(QSet<QString> excluded);
    QCoro::Task<QList<ActivityLogEntry>> getActivityLog(QSet<QString> excluded);

    // ---- favourites, read without the categories a caller leaves out (app_database_live.cpp) ----
    // The lists of watchFavoriteChannels, watchFavoriteVodItems and watchFavoriteSeriesItems without the rows
    // of the `excluded` categories.
    QueryStream<QList<ChannelData>> watchFavoriteChannels(QSet<QString> excluded);
    QueryStream<QList<VodItemData>> watchFavoriteVodItems(QSet<QString> excluded);
    QueryStream<QList<SeriesItemData>> watchFavoriteSeriesItems(QSet<QString> excluded);

private:
    template <class T>
    const T& tableObject(int ordinal) const;
    template <class Row>
    QList<Row> pageByName(DatabaseConnection& c, int table, const std::optional<QString>& categoryId, qint64 offset,
                          const QString& excludedIds) const;
    qint64 nowSecs() const;

    std::shared_ptr<Clock> clock_;
    std::function<QString(const QString&)> strip_;
    mutable std::array<std::unique_ptr<TableInfo>, tables::count> tables_;
    std::unique_ptr<PageKeys> pageKeys_;
};
