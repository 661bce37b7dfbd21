/*
 * Joins one database executor to the query objects of each area and to the table objects. The area
 * objects are built with a reference to this executor, and the accessors lend them out. Table
 * objects are made at the first request and kept by ordinal. The generic calls at the end send raw
 * SQL as jobs through run() or read(), or wrap it in a stream that can be watched. The workers
 * must stop before the members go.
 */
#include "core/database/app_database.h"

#include "core/database/catalogue_queries.h"
#include "core/database/game_queries.h"
#include "core/database/guide_queries.h"
#include "core/database/live_queries.h"
#include "core/database/page_keys.h"
#include "core/database/profile_queries.h"
#include "core/database/social_queries.h"
#include "core/database/viewer_queries.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QDir>

namespace {

using C = DatabaseConnection;

// Handed to the executor as a function when the caller gives no path provider of its own.
QString defaultPath() { return QDir(Folders::documents()).filePath(QStringLiteral("korvalune.db")); }

} // namespace

AppDatabase::AppDatabase() : AppDatabase(Clock::system()) {}

// The base class is built first, so `*this` is already a working executor when the area objects
// receive it. They must take `clock_` and not `clock`, which is empty once moved from. Members are
// built in the order the class declares them, whatever the order here, so `clock_` and `pageKeys_`
// have to be declared ahead of the objects made from them. The live and catalogue queries share
// the one PageKeys.
AppDatabase::AppDatabase(std::shared_ptr<Clock> clock, std::function<QString()> pathProvider)
    : DatabaseExecutor(pathProvider ? std::move(pathProvider) : std::function<QString()>(defaultPath)),
      clock_(std::move(clock)),
      pageKeys_(std::make_unique<PageKeys>()),
      profiles_(std::make_unique<ProfileQueries>(*this)),
      live_(std::make_unique<LiveQueries>(*this, clock_, *pageKeys_)),
      catalogue_(std::make_unique<CatalogueQueries>(*this, clock_, *pageKeys_)),
      guide_(std::make_unique<GuideQueries>(*this, clock_)),
      viewers_(std::make_unique<ViewerQueries>(*this, clock_)),
      social_(std::make_unique<SocialQueries>(*this)),
      game_(std::make_unique<GameQueries>(*this, clock_)) {}

// Leaving this to the base destructor would be too late: it runs after this class's members are
// destroyed.
AppDatabase::~AppDatabase() { stopWorkers(); } // the jobs use pageKeys_ and the area objects

// Passed straight on to the viewer queries; this class keeps no copy.
void AppDatabase::setCredentialStripper(std::function<QString(const QString&)> strip) {
    viewers_->setCredentialStripper(std::move(strip));
}

// The area accessors lend references to objects owned here, so none may be used after the database
// is gone.
ProfileQueries& AppDatabase::providerProfiles() { return *profiles_; }
LiveQueries& AppDatabase::live() { return *live_; }
CatalogueQueries& AppDatabase::catalogue() { return *catalogue_; }
GuideQueries& AppDatabase::guide() { return *guide_; }
ViewerQueries& AppDatabase::viewers() { return *viewers_; }
SocialQueries& AppDatabase::social() { return *social_; }
GameQueries& AppDatabase::game() { return *game_; }

// Builds the table object on the first call for its ordinal and returns that same object
// afterwards. The cast is unchecked: an ordinal must always be asked for with the same T, and must
// lie within `tables_`.
template <class T>
const T& AppDatabase::tableObject(int ordinal) const {
    auto& slot = tables_[size_t(ordinal)];
    if (!slot) slot = std::make_unique<T>(this);
    return static_cast<const T&>(*slot);
}

// Each accessor below pairs a table type with its own ordinal. Were two to share one, the second
// would get the first one's object cast to the wrong type.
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

QCoro::Task<bool> AppDatabase::openedShortOfRoom() {
    // Goes through run() as open() does, so asking also opens the connection if that has not
    // happened yet.
    return run([](C& c) { return c.openedShortOfRoom(); });
}

QCoro::Task<> AppDatabase::customStatement(QByteArray sql) {
    // The text is moved into the job, which may run after this call has returned.
    return run([sql = std::move(sql)](C& c) { c.executeRaw(sql); });
}

QCoro::Task<std::vector<SqlRow>> AppDatabase::customSelect(QByteArray sql, SqlArgs args) {
    // Values belong in `args`, apart from the SQL text; both travel with the job. It goes through
    // read(), so it is meant for queries that change nothing.
    return read([sql = std::move(sql), args = std::move(args)](C& c) { return c.select(sql, args); });
}

QueryStream<std::vector<SqlRow>> AppDatabase::watchCustomSelect(QByteArray sql, SqlArgs args, TableSet readsFrom) {
    // The stream keeps this function and may run it again, so the captured text and arguments are
    // used in place and not moved out. The tables come from `readsFrom`, not from the SQL, so the
    // caller must name those the query depends on.
    return QueryStream<std::vector<SqlRow>>(
        this, readsFrom, [sql = std::move(sql), args = std::move(args)](C& c) { return c.select(sql, args); });
}
