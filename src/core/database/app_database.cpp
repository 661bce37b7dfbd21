#include "core/database/app_database.h"

#include "core/database/search_index.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QDir>

#include <algorithm>

namespace {

using C = DatabaseConnection;

constexpr TableSet bit(int ordinal) { return tableBit(ordinal); }

QString defaultPath() { return QDir(Folders::documents()).filePath(QStringLiteral("korvalune.db")); }

// "?, ?, ?" for an IN list, with the values appended to `args`.
template <class T>
QByteArray placeholders(const QList<T>& values, SqlArgs& args) {
    QByteArray marks;
    for (const T& v : values) {
        if (!marks.isEmpty()) marks += ", ";
        marks += '?';
        args.emplace_back(v);
    }
    return marks;
}

// The rows of `table` whose id is one of `ids`, as a job for the worker.
template <class Row>
auto rowsWithIds(const char* table, QStringList ids) {
    return [table, ids = std::move(ids)](C& c) {
        SqlArgs args;
        const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE id IN (" + placeholders(ids, args) + ')';
        return c.selectRows<Row>(sql, args);
    };
}

template <class Companion>
void upsertAll(C& c, const char* table, const QList<Companion>& rows) {
    search_index::bulkWrite(c, table, rows.size(), [&] {
        for (const auto& row : rows) c.insert(row, C::InsertMode::Upsert);
    });
}

template <class Row>
QList<Row> topRatedIn(C& c, const char* table, const QStringList& categoryIds, qint64 limit,
                      const QStringList& excludeIds) {
    if (categoryIds.isEmpty()) return {};
    SqlArgs args;
    QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE category_id IN (" +
                     placeholders(categoryIds, args) + ") AND rating IS NOT NULL";
    if (!excludeIds.isEmpty()) sql += " AND id NOT IN (" + placeholders(excludeIds, args) + ')';
    sql += " ORDER BY rating DESC LIMIT ?";
    args.emplace_back(limit);
    return c.selectRows<Row>(sql, args);
}

QList<qint64> subProfileIds(C& c, qint64 profileId) {
    QList<qint64> ids;
    for (const auto& s : c.selectRows<SubProfileData>(
             "SELECT * FROM sub_profiles WHERE profile_id = ? ORDER BY created_at ASC", {profileId}))
        ids.append(s.id);
    return ids;
}

} // namespace

AppDatabase::AppDatabase() : AppDatabase(Clock::system()) {}

AppDatabase::AppDatabase(std::shared_ptr<Clock> clock, std::function<QString()> pathProvider)
    : DatabaseExecutor(pathProvider ? std::move(pathProvider) : std::function<QString()>(defaultPath)),
      clock_(std::move(clock)),
      pageKeys_(std::make_unique<PageKeys>()) {}

AppDatabase::~AppDatabase() { stopWorkers(); } // the jobs use pageKeys_

void AppDatabase::setCredentialStripper(std::function<QString(const QString&)> strip) { strip_ = std::move(strip); }

qint64 AppDatabase::nowSecs() const { return clock_->nowSecs(); }

template <class T>
const T& AppDatabase::tableObject(int ordinal) const {
    auto& slot = tables_[size_t(ordinal)];
    if (!slot) slot = std::make_unique<T>(this);
    return static_cast<const T&>(*slot);
}

const $ProfilesTable& AppDatabase::profiles() const { return tableObject<$ProfilesTable>(tables::profiles); }
const $ChannelsTable& AppDatabase::channels() const { return tableObject<$ChannelsTable>(tables::channels); }
const $VodItemsTable& AppDatabase::vodItems() const { return tableObject<$VodItemsTable>(tables::vodItems); }
const $SeriesItemsTable& AppDatabase::seriesItems() const {
    return tableObject<$SeriesItemsTable>(tables::seriesItems);
}
const $EpgProgramsTable& AppDatabase::epgPrograms() const {
    return tableObject<$EpgProgramsTable>(tables::epgPrograms);
}
const $SubProfilesTable& AppDatabase::subProfiles() const {
    return tableObject<$SubProfilesTable>(tables::subProfiles);
}
const $SubProfileFavoritesTableTable& AppDatabase::subProfileFavoritesTable() const {
    return tableObject<$SubProfileFavoritesTableTable>(tables::subProfileFavorites);
}
const $SubProfileHistoryTableTable& AppDatabase::subProfileHistoryTable() const {
    return tableObject<$SubProfileHistoryTableTable>(tables::subProfileHistory);
}
const $FriendsTable& AppDatabase::friends() const { return tableObject<$FriendsTable>(tables::friends); }
const $FriendCodesTable& AppDatabase::friendCodes() const {
    return tableObject<$FriendCodesTable>(tables::friendCodes);
}
const $FriendActivitiesTable& AppDatabase::friendActivities() const {
    return tableObject<$FriendActivitiesTable>(tables::friendActivities);
}
const $FriendRecommendationsTable& AppDatabase::friendRecommendations() const {
    return tableObject<$FriendRecommendationsTable>(tables::friendRecommendations);
}
const $ChallengesTable& AppDatabase::challenges() const { return tableObject<$ChallengesTable>(tables::challenges); }
const $SeasonProgressTableTable& AppDatabase::seasonProgressTable() const {
    return tableObject<$SeasonProgressTableTable>(tables::seasonProgress);
}
const $OwnedCosmeticsTable& AppDatabase::ownedCosmetics() const {
    return tableObject<$OwnedCosmeticsTable>(tables::ownedCosmetics);
}
const $FriendStatsTableTable& AppDatabase::friendStatsTable() const {
    return tableObject<$FriendStatsTableTable>(tables::friendStats);
}

// ---- generic ----

QCoro::Task<> AppDatabase::open() {
    return run([](C&) {}); // every job opens the connection first (the writer: it sets the file up)
}

QCoro::Task<> AppDatabase::customStatement(QByteArray sql) {
    return run([sql = std::move(sql)](C& c) { c.executeRaw(sql); });
}

QCoro::Task<std::vector<SqlRow>> AppDatabase::customSelect(QByteArray sql, SqlArgs args) {
    return read([sql = std::move(sql), args = std::move(args)](C& c) { return c.select(sql, args); });
}

QueryStream<std::vector<SqlRow>> AppDatabase::watchCustomSelect(QByteArray sql, SqlArgs args, TableSet readsFrom) {
    return QueryStream<std::vector<SqlRow>>(
        this, readsFrom, [sql = std::move(sql), args = std::move(args)](C& c) { return c.select(sql, args); });
}

// ---- profiles ----

QCoro::Task<QList<ProfileData>> AppDatabase::getProfiles() { return watchProfiles().first(); }

QueryStream<QList<ProfileData>> AppDatabase::watchProfiles() {
    return watchRows<ProfileData>(bit(tables::profiles), "SELECT * FROM profiles ORDER BY created_at DESC");
}

QCoro::Task<std::optional<ProfileData>> AppDatabase::getActiveProfile() {
    return read([](C& c) { return c.selectSingleOrNull<ProfileData>("SELECT * FROM profiles WHERE is_active = 1"); });
}

QCoro::Task<std::optional<ProfileData>> AppDatabase::getProfileById(qint64 id) {
    return read([id](C& c) { return c.selectSingleOrNull<ProfileData>("SELECT * FROM profiles WHERE id = ?", {id}); });
}

QCoro::Task<qint64> AppDatabase::insertProfile(ProfilesCompanion profile) { return insertRow(std::move(profile)); }

QCoro::Task<> AppDatabase::setActiveProfile(qint64 id) {
    return run([id](C& c) {
        c.transaction([&] {
            c.execute("UPDATE profiles SET is_active = 0", {}, bit(tables::profiles));
            c.execute("UPDATE profiles SET is_active = 1 WHERE id = ?", {id}, bit(tables::profiles));
        });
    });
}

QCoro::Task<qint64> AppDatabase::updateProfilePassword(qint64 id) {
    return run([id](C& c) {
        ProfilesCompanion marker;
        marker.password = QStringLiteral("__SECURED__");
        return c.update(marker, "id = ?", {id});
    });
}

QCoro::Task<qint64> AppDatabase::deleteProfileById(qint64 id) {
    return run([id](C& c) { return c.deleteWhere(ProfileData::table(), "id = ?", {id}); });
}

// ---- channels ----

QueryStream<QList<ChannelData>> AppDatabase::watchChannels() {
    return watchRows<ChannelData>(bit(tables::channels), "SELECT * FROM channels ORDER BY name");
}

QCoro::Task<QList<ChannelData>> AppDatabase::getChannelsPaginated(std::optional<QString> categoryId, qint64 offset) {
    return read([this, categoryId, offset](C& c) {
        return pageByName<ChannelData>(c, tables::channels, categoryId, offset, QString());
    });
}

QCoro::Task<> AppDatabase::upsertChannels(QList<ChannelsCompanion> rows) {
    return run([rows = std::move(rows)](C& c) { upsertAll(c, "channels", rows); });
}

QCoro::Task<qint64> AppDatabase::toggleChannelFavorite(QString id, bool isFavorite) {
    return run([id, isFavorite](C& c) {
        ChannelsCompanion u;
        u.isFavorite = isFavorite;
        return c.update(u, "id = ?", {id});
    });
}

QCoro::Task<qint64> AppDatabase::updateChannelLastWatched(QString id) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSecs());
    return run([id, now](C& c) {
        ChannelsCompanion u;
        u.lastWatched = std::optional<QDateTime>(now);
        return c.update(u, "id = ?", {id});
    });
}

QCoro::Task<std::optional<QString>> AppDatabase::getChannelNameById(QString id) {
    return read([id](C& c) -> std::optional<QString> {
        const auto rows = c.select("SELECT name FROM channels WHERE id = ?", {id});
        if (rows.size() > 1)
            throw DatabaseStateException(QStringLiteral("Too many elements: the query matched more than one row"));
        if (rows.empty()) return std::nullopt;
        return rows.front().readString("name");
    });
}

QueryStream<QList<ChannelData>> AppDatabase::watchFavoriteChannels() {
    return watchRows<ChannelData>(bit(tables::channels), "SELECT * FROM channels WHERE is_favorite = 1 ORDER BY name");
}

QCoro::Task<QList<ChannelData>> AppDatabase::getRecentChannels() {
    return read([](C& c) {
        return c.selectRows<ChannelData>(
            "SELECT * FROM channels WHERE last_watched IS NOT NULL ORDER BY last_watched DESC LIMIT 3");
    });
}

QueryStream<QList<ChannelData>> AppDatabase::watchRecentChannels() {
    return watchRows<ChannelData>(
        bit(tables::channels),
        "SELECT * FROM channels WHERE last_watched IS NOT NULL ORDER BY last_watched DESC LIMIT 50");
}

QCoro::Task<qint64> AppDatabase::clearChannelHistory() {
    return run([](C& c) {
        ChannelsCompanion u;
        u.lastWatched = std::optional<QDateTime>();
        return c.update(u, "");
    });
}

// ---- movies ----

QueryStream<QList<VodItemData>> AppDatabase::watchVodItems() {
    return watchRows<VodItemData>(bit(tables::vodItems), "SELECT * FROM vod_items ORDER BY name");
}

QCoro::Task<QList<VodItemData>> AppDatabase::getVodItemsPaginated(std::optional<QString> categoryId, qint64 offset) {
    return read([this, categoryId, offset](C& c) {
        return pageByName<VodItemData>(c, tables::vodItems, categoryId, offset, QString());
    });
}

QCoro::Task<> AppDatabase::upsertVodItems(QList<VodItemsCompanion> rows) {
    return run([rows = std::move(rows)](C& c) { upsertAll(c, "vod_items", rows); });
}

QCoro::Task<std::optional<VodItemData>> AppDatabase::getVodItemById(QString id) {
    return read([id](C& c) { return c.selectSingleOrNull<VodItemData>("SELECT * FROM vod_items WHERE id = ?", {id}); });
}

QCoro::Task<QList<VodItemData>> AppDatabase::getVodItemsByIds(QStringList ids) {
    if (ids.isEmpty()) co_return QList<VodItemData>{};
    // A named task: a temporary lambda inside co_await is destroyed twice by GCC 12.
    auto task = read(rowsWithIds<VodItemData>("vod_items", ids));
    QList<VodItemData> rows = co_await task;
    co_return rows;
}

QCoro::Task<QList<VodItemData>> AppDatabase::searchVodItems(QString text) {
    return read([text](C& c) {
        return c.selectRows<VodItemData>("SELECT * FROM vod_items WHERE name LIKE ? ORDER BY name",
                                         {QStringLiteral("%") + text + QStringLiteral("%")});
    });
}

QCoro::Task<qint64> AppDatabase::toggleVodFavorite(QString id, bool isFavorite) {
    return run([id, isFavorite](C& c) {
        VodItemsCompanion u;
        u.isFavorite = isFavorite;
        return c.update(u, "id = ?", {id});
    });
}

QCoro::Task<qint64> AppDatabase::updateVodDetail(QString id, std::optional<QString> coverUrl,
                                                 std::optional<qint64> durationSecs, std::optional<QString> plot,
                                                 std::optional<double> rating, std::optional<qint64> releaseYear) {
    return run([=](C& c) {
        // Each value that is nothing is written as NULL: the detail screen's answer replaces the stored details.
        VodItemsCompanion u;
        u.coverUrl = coverUrl;
        u.rating = rating;
        u.plot = plot;
        u.releaseYear = releaseYear;
        u.durationSecs = durationSecs;
        return c.update(u, "id = ?", {id});
    });
}

QCoro::Task<qint64> AppDatabase::updateVodLastPosition(QString id, qint64 positionSecs) {
    return run([id, positionSecs](C& c) {
        VodItemsCompanion u;
        u.lastPosition = positionSecs;
        return c.update(u, "id = ?", {id});
    });
}

QueryStream<QList<VodItemData>> AppDatabase::watchFavoriteVodItems() {
    return watchRows<VodItemData>(bit(tables::vodItems), "SELECT * FROM vod_items WHERE is_favorite = 1 ORDER BY name");
}

QueryStream<QList<VodItemData>> AppDatabase::watchContinueWatching() {
    return watchRows<VodItemData>(bit(tables::vodItems),
                                  "SELECT * FROM vod_items WHERE last_position > 0 AND last_position > 60 "
                                  "ORDER BY last_position DESC LIMIT 50");
}

QueryStream<QList<VodItemData>> AppDatabase::watchRecentVod() {
    return watchRows<VodItemData>(
        bit(tables::vodItems), "SELECT * FROM vod_items WHERE last_position > 0 ORDER BY last_position DESC LIMIT 50");
}

QCoro::Task<qint64> AppDatabase::clearVodHistory() {
    return run([](C& c) {
        VodItemsCompanion u;
        u.lastPosition = qint64(0);
        return c.update(u, "");
    });
}

QCoro::Task<QList<VodItemData>> AppDatabase::getTopRatedVod(qint64 limit) {
    return read([limit](C& c) {
        return c.selectRows<VodItemData>(
            "SELECT * FROM vod_items WHERE rating IS NOT NULL ORDER BY rating DESC LIMIT ?", {limit});
    });
}

QCoro::Task<QList<VodItemData>> AppDatabase::getTopRatedVodInCategories(QStringList categoryIds, qint64 limit,
                                                                        QStringList excludeIds) {
    return read([=](C& c) { return topRatedIn<VodItemData>(c, "vod_items", categoryIds, limit, excludeIds); });
}

// ---- series ----

QCoro::Task<QList<SeriesItemData>> AppDatabase::getSeriesItemsPaginated(std::optional<QString> categoryId,
                                                                        qint64 offset) {
    return read([this, categoryId, offset](C& c) {
        return pageByName<SeriesItemData>(c, tables::seriesItems, categoryId, offset, QString());
    });
}

QCoro::Task<> AppDatabase::upsertSeriesItems(QList<SeriesItemsCompanion> rows) {
    return run([rows = std::move(rows)](C& c) { upsertAll(c, "series_items", rows); });
}

QCoro::Task<std::optional<SeriesItemData>> AppDatabase::getSeriesItemById(QString id) {
    return read(
        [id](C& c) { return c.selectSingleOrNull<SeriesItemData>("SELECT * FROM series_items WHERE id = ?", {id}); });
}

QCoro::Task<QList<SeriesItemData>> AppDatabase::getSeriesItemsByIds(QStringList ids) {
    if (ids.isEmpty()) co_return QList<SeriesItemData>{};
    // A named task: a temporary lambda inside co_await is destroyed twice by GCC 12.
    auto task = read(rowsWithIds<SeriesItemData>("series_items", ids));
    QList<SeriesItemData> rows = co_await task;
    co_return rows;
}

QCoro::Task<QList<SeriesItemData>> AppDatabase::searchSeriesItems(QString text) {
    return read([text](C& c) {
        return c.selectRows<SeriesItemData>("SELECT * FROM series_items WHERE name LIKE ? ORDER BY name",
                                            {QStringLiteral("%") + text + QStringLiteral("%")});
    });
}

QCoro::Task<qint64> AppDatabase::toggleSeriesFavorite(QString id, bool isFavorite) {
    return run([id, isFavorite](C& c) {
        SeriesItemsCompanion u;
        u.isFavorite = isFavorite;
        return c.update(u, "id = ?", {id});
    });
}

QCoro::Task<qint64> AppDatabase::markSeriesWatched(QString id) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSecs());
    return run([id, now](C& c) {
        SeriesItemsCompanion u;
        u.lastWatched = std::optional<QDateTime>(now);
        return c.update(u, "id = ?", {id});
    });
}

QueryStream<QList<SeriesItemData>> AppDatabase::watchFavoriteSeriesItems() {
    return watchRows<SeriesItemData>(bit(tables::seriesItems),
                                     "SELECT * FROM series_items WHERE is_favorite = 1 ORDER BY name");
}

QueryStream<QList<SeriesItemData>> AppDatabase::watchRecentSeries() {
    return watchRows<SeriesItemData>(
        bit(tables::seriesItems),
        "SELECT * FROM series_items WHERE last_watched IS NOT NULL ORDER BY last_watched DESC LIMIT 50");
}

QCoro::Task<qint64> AppDatabase::clearSeriesHistory() {
    return run([](C& c) {
        SeriesItemsCompanion u;
        u.lastWatched = std::optional<QDateTime>();
        return c.update(u, "");
    });
}

QCoro::Task<QList<SeriesItemData>> AppDatabase::getTopRatedSeries() {
    return read([](C& c) {
        return c.selectRows<SeriesItemData>(
            "SELECT * FROM series_items WHERE rating IS NOT NULL ORDER BY rating DESC LIMIT 10");
    });
}

QCoro::Task<QList<SeriesItemData>> AppDatabase::getTopRatedSeriesInCategories(QStringList categoryIds, qint64 limit,
                                                                              QStringList excludeIds) {
    return read([=](C& c) { return topRatedIn<SeriesItemData>(c, "series_items", categoryIds, limit, excludeIds); });
}

// ---- programme guide ----

QCoro::Task<> AppDatabase::replaceEpgForChannel(QString channelId, QList<EpgProgramsCompanion> programs) {
    return run([channelId, programs = std::move(programs)](C& c) {
        c.transaction([&] {
            c.deleteWhere(EpgProgramData::table(), "channel_id = ?", {channelId});
            for (auto program : programs) {
                // Stored under the channel asked for, so the next replace of that channel finds every row.
                program.channelId = channelId;
                program.id = Value<qint64>();
                c.insert(program);
            }
        });
    });
}

QCoro::Task<> AppDatabase::deleteOldEpgPrograms() {
    const qint64 cutOff = nowSecs() - 86400;
    return run([cutOff](C& c) { c.deleteWhere(EpgProgramData::table(), "end_time < ?", {cutOff}); });
}

// ---- sub-profiles ----

QCoro::Task<QList<SubProfileData>> AppDatabase::getSubProfiles(qint64 profileId) {
    return read([profileId](C& c) {
        return c.selectRows<SubProfileData>("SELECT * FROM sub_profiles WHERE profile_id = ? ORDER BY created_at ASC",
                                            {profileId});
    });
}

QCoro::Task<std::optional<SubProfileData>> AppDatabase::getActiveSubProfile(qint64 profileId) {
    return read([profileId](C& c) {
        return c.selectSingleOrNull<SubProfileData>("SELECT * FROM sub_profiles WHERE profile_id = ? AND is_active = 1",
                                                    {profileId});
    });
}

QCoro::Task<qint64> AppDatabase::insertSubProfile(SubProfilesCompanion subProfile) {
    return insertRow(std::move(subProfile));
}

QCoro::Task<qint64> AppDatabase::updateSubProfile(SubProfilesCompanion subProfile) {
    return run([subProfile = std::move(subProfile)](C& c) {
        if (!subProfile.id.present())
            throw InvalidDataException(QStringLiteral("updateSubProfile needs the sub-profile's id: ") +
                                       subProfile.toString());
        const qint64 id = subProfile.id.value();
        SubProfilesCompanion values = subProfile;
        values.id = Value<qint64>();
        return c.update(values, "id = ?", {id});
    });
}

QCoro::Task<bool> AppDatabase::setActiveSubProfile(qint64 profileId, qint64 subProfileId) {
    return run([profileId, subProfileId](C& c) {
        return c.transaction([&] {
            const auto found =
                c.select("SELECT id FROM sub_profiles WHERE id = ? AND profile_id = ?", {subProfileId, profileId});
            if (found.empty()) return false; // not a sub-profile of this provider profile: nothing changes
            c.execute("UPDATE sub_profiles SET is_active = 0 WHERE profile_id = ?", {profileId},
                      bit(tables::subProfiles));
            const qint64 changed = c.execute("UPDATE sub_profiles SET is_active = 1 WHERE id = ? AND profile_id = ?",
                                             {subProfileId, profileId}, bit(tables::subProfiles));
            return changed == 1;
        });
    });
}

QCoro::Task<> AppDatabase::deleteSubProfileData(qint64 subProfileId) {
    return run([subProfileId](C& c) {
        c.transaction([&] {
            c.deleteWhere(SubProfileFavoriteData::table(), "sub_profile_id = ?", {subProfileId});
            c.deleteWhere(SubProfileHistoryData::table(), "sub_profile_id = ?", {subProfileId});
            c.deleteWhere(SubProfileData::table(), "id = ?", {subProfileId});
        });
    });
}

QCoro::Task<QList<SubProfileFavoriteData>> AppDatabase::getSubProfileFavorites(qint64 subProfileId) {
    return read([subProfileId](C& c) {
        return c.selectRows<SubProfileFavoriteData>(
            "SELECT * FROM sub_profile_favorites WHERE sub_profile_id = ? ORDER BY created_at DESC", {subProfileId});
    });
}

QCoro::Task<> AppDatabase::upsertSubProfileHistory(qint64 subProfileId, QString contentId, QString contentType,
                                                   qint64 watchedSeconds, std::optional<QString> contentCover,
                                                   QString contentName, qint64 positionSecs) {
    const QString storedId = strip_ ? strip_(contentId) : contentId;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSecs());
    // The lookup and the write are one unit on the worker: two recordings of the same content that overlap
    // cannot both find no row and insert two.
    return run([=](C& c) {
        c.transaction([&] {
            const auto existing = c.selectSingleOrNull<SubProfileHistoryData>(
                "SELECT * FROM sub_profile_history WHERE sub_profile_id = ? AND content_id = ?",
                {subProfileId, storedId});
            if (!existing) {
                c.insert(SubProfileHistoryTableCompanion::insert(subProfileId, storedId, contentType, contentName,
                                                                 contentCover, positionSecs, watchedSeconds));
                return;
            }
            SubProfileHistoryTableCompanion u;
            u.lastPosition = positionSecs;
            u.lastWatched = now;
            u.totalWatchedSeconds = existing->totalWatchedSeconds + watchedSeconds;
            if (!contentName.isEmpty()) u.contentName = contentName;
            if (contentCover) u.contentCover = contentCover;
            c.update(u, "id = ?", {existing->id});
        });
    });
}

QCoro::Task<QList<SubProfileHistoryData>> AppDatabase::getAllHistoryForProfile(qint64 profileId) {
    return read([profileId](C& c) -> QList<SubProfileHistoryData> {
        const QList<qint64> ids = subProfileIds(c, profileId);
        if (ids.isEmpty()) return {};
        SqlArgs args;
        const QByteArray sql = "SELECT * FROM sub_profile_history WHERE sub_profile_id IN (" + placeholders(ids, args) +
                               ") ORDER BY last_watched DESC LIMIT 200";
        return c.selectRows<SubProfileHistoryData>(sql, args);
    });
}

QCoro::Task<QMap<qint64, SubProfileStats>> AppDatabase::getStatsPerSubProfile(qint64 profileId) {
    return run([profileId](C& c) {
        QMap<qint64, SubProfileStats> stats;
        const QList<qint64> ids = subProfileIds(c, profileId);
        if (ids.isEmpty()) return stats;
        for (qint64 id : ids) stats.insert(id, {});
        SqlArgs args;
        const QByteArray sql =
            "SELECT * FROM sub_profile_history WHERE sub_profile_id IN (" + placeholders(ids, args) + ')';
        for (const auto& h : c.selectRows<SubProfileHistoryData>(sql, args)) {
            auto& s = stats[h.subProfileId];
            s.itemCount += 1;
            s.totalSeconds += h.totalWatchedSeconds;
        }
        return stats;
    });
}

// ---- friends ----

QCoro::Task<qint64> AppDatabase::insertFriend(FriendsCompanion friendRow) { return insertRow(std::move(friendRow)); }

QCoro::Task<QList<FriendData>> AppDatabase::getFriendsList(qint64 subProfileId) {
    return read([subProfileId](C& c) {
        return c.selectRows<FriendData>(
            "SELECT * FROM friends WHERE sub_profile_id = ? AND status = 'accepted' ORDER BY created_at DESC, id DESC",
            {subProfileId});
    });
}

QueryStream<QList<FriendData>> AppDatabase::watchFriends(qint64 subProfileId, QString status) {
    return watchRows<FriendData>(
        bit(tables::friends),
        "SELECT * FROM friends WHERE sub_profile_id = ? AND status = ? ORDER BY created_at DESC, id DESC",
        {subProfileId, status});
}

QCoro::Task<qint64> AppDatabase::updateFriendStatus(qint64 friendId, QString status,
                                                    std::optional<QDateTime> acceptedAt) {
    return run([=](C& c) {
        FriendsCompanion u;
        u.status = status;
        if (acceptedAt) u.acceptedAt = acceptedAt;
        return c.update(u, "id = ?", {friendId});
    });
}

QCoro::Task<qint64> AppDatabase::deleteFriend(qint64 friendId) {
    return run([friendId](C& c) { return c.deleteWhere(FriendData::table(), "id = ?", {friendId}); });
}

QCoro::Task<std::optional<FriendCodeData>> AppDatabase::getFriendCode(qint64 subProfileId) {
    return read([subProfileId](C& c) {
        return c.selectSingleOrNull<FriendCodeData>("SELECT * FROM friend_codes WHERE sub_profile_id = ?",
                                                    {subProfileId});
    });
}

QCoro::Task<qint64> AppDatabase::insertFriendCode(FriendCodesCompanion code) { return insertRow(std::move(code)); }

QueryStream<QList<FriendActivityData>> AppDatabase::watchFriendActivities(qint64 subProfileId) {
    const QByteArray sql = "SELECT fa.* FROM friend_activities fa INNER JOIN friends f ON fa.friend_id = f.id "
                           "WHERE f.sub_profile_id = ? AND f.status = ? ORDER BY fa.created_at DESC LIMIT ?";
    const SqlArgs args{subProfileId, QStringLiteral("accepted"), qint64(50)};
    return QueryStream<QList<FriendActivityData>>(
        this, bit(tables::friendActivities) | bit(tables::friends), [sql, args](C& c) {
            QList<FriendActivityData> out;
            for (const auto& r : c.select(sql, args)) {
                FriendActivityData a;
                a.id = r.readInt("id");
                a.friendId = r.readInt("friend_id");
                a.activityType = r.readString("activity_type");
                a.contentId = r.readString("content_id");
                a.contentType = r.readString("content_type");
                a.contentName = r.readString("content_name");
                a.contentCover = r.readStringOrNull("content_cover");
                a.message = r.readStringOrNull("message");
                a.createdAt = QDateTime::fromSecsSinceEpoch(r.readInt("created_at"));
                out.append(a);
            }
            return out;
        });
}

QCoro::Task<QList<FriendStatsData>> AppDatabase::getAllFriendStats() { return watchAllFriendStats().first(); }

QueryStream<QList<FriendStatsData>> AppDatabase::watchAllFriendStats() {
    return watchRows<FriendStatsData>(bit(tables::friendStats),
                                      "SELECT * FROM friend_stats_table ORDER BY week_minutes DESC");
}

// ---- activity log ----

QCoro::Task<QList<ActivityLogEntry>> AppDatabase::getActivityLog() { return getActivityLog(QSet<QString>()); }
