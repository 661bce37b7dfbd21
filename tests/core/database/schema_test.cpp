/*
 * Builds database files in older, newer or broken states, opens them through db and checks the
 * schema, rows and log that result. A RawDb in an inner block usually writes the file and closes
 * it at the end of the block; the first statement on db then opens the file and runs the upgrade.
 * A LogCapture must therefore exist before that statement, and a second RawDb reads the outcome
 * behind db's back. reopen() starts again on the same path, which shows what a later start would
 * find.
 */
#include "database_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/profile_queries.h"
#include "core/database/social_queries.h"
#include "core/database/unreadable_database_advice.h"
#include "core/database/viewer_queries.h"

#include <QFile>

namespace {

// Gives today's definition of a table. The old files built below therefore have the current form
// of these tables; only those with a constant of their own start in an older form.
QString create(int ordinal) { return tables::definition(ordinal).createTableStatement(); }

// Definitions as older versions wrote them.
const char* kSeriesItemsV1 =
    "CREATE TABLE series_items (id TEXT NOT NULL, name TEXT NOT NULL, cover_url TEXT NULL, category_id TEXT NOT NULL, "
    "rating REAL NULL, plot TEXT NULL, release_year INTEGER NULL, is_favorite INTEGER NOT NULL DEFAULT 0 "
    "CHECK (is_favorite IN (0, 1)), PRIMARY KEY (id));";
// Lacks content_name, content_cover and total_watched_seconds, which the upgrade has to add.
const char* kHistoryV3 =
    "CREATE TABLE sub_profile_history (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, sub_profile_id INTEGER NOT NULL, "
    "content_id TEXT NOT NULL, content_type TEXT NOT NULL, last_position INTEGER NOT NULL DEFAULT 0, "
    "last_watched INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));";
// Lacks is_demo, so the upgrade step that adds this column can succeed on it.
const char* kFriendsV5 =
    "CREATE TABLE friends (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, sub_profile_id INTEGER NOT NULL, "
    "friend_code TEXT NOT NULL, friend_name TEXT NOT NULL, friend_avatar_id TEXT NOT NULL DEFAULT '', "
    "status TEXT NOT NULL DEFAULT 'pending_sent', created_at INTEGER NOT NULL DEFAULT 0, accepted_at INTEGER NULL, "
    "remote_user_id TEXT NULL);";

// The upgrade chooses its steps by user_version. Without the last statement the file would keep
// SQLite's default of 0, the same as a new file.
void buildVersion1(RawDb& raw) {
    raw.exec(create(tables::profiles));
    raw.exec(create(tables::channels));
    raw.exec(create(tables::vodItems));
    raw.exec(kSeriesItemsV1);
    raw.exec(create(tables::epgPrograms));
    raw.exec("PRAGMA user_version = 1");
}

// Makes the changes by hand instead of running the upgrade, so the starting point does not depend
// on the code under test.
void buildVersion3(RawDb& raw) {
    buildVersion1(raw);
    raw.exec("ALTER TABLE series_items ADD COLUMN last_watched INTEGER NULL");
    raw.exec(create(tables::subProfiles));
    raw.exec(create(tables::subProfileFavorites));
    raw.exec(kHistoryV3);
    raw.exec("PRAGMA user_version = 3");
}

// ALTER TABLE puts new columns last, so the history columns stand in another order than in a newly
// created table. SQLite also demands a non-null default when a NOT NULL column is added.
void buildVersion5(RawDb& raw) {
    buildVersion3(raw);
    raw.exec("ALTER TABLE sub_profile_history ADD COLUMN content_name TEXT NOT NULL DEFAULT ''");
    raw.exec("ALTER TABLE sub_profile_history ADD COLUMN content_cover TEXT");
    raw.exec("ALTER TABLE sub_profile_history ADD COLUMN total_watched_seconds INTEGER NOT NULL DEFAULT 0");
    raw.exec(kFriendsV5);
    raw.exec(create(tables::friendCodes));
    raw.exec(create(tables::friendActivities));
    raw.exec(create(tables::friendRecommendations));
    raw.exec("PRAGMA user_version = 5");
}

// Compared as a whole list, so the order counts as well as the names.
const QStringList kAllTables{"profiles",
                             "channels",
                             "vod_items",
                             "series_items",
                             "epg_programs",
                             "sub_profiles",
                             "sub_profile_favorites",
                             "sub_profile_history",
                             "friends",
                             "friend_codes",
                             "friend_activities",
                             "friend_recommendations",
                             "challenges",
                             "season_progress_table",
                             "owned_cosmetics",
                             "friend_stats_table"};

// The prefix names no table or column, so a count of 1 together with the is_demo line proves that
// no other step logged anything.
int migrationLines(const LogCapture& log) { return log.count("[DB] migration"); }

} // namespace

TEST_F(DatabaseTest, NothingOpensBeforeTheFirstStatement) {
    EXPECT_FALSE(db->workerStarted());
    EXPECT_FALSE(QFile::exists(dbPath()));
    // Even a plain read starts the worker and creates the file.
    runTask(db->providerProfiles().getProfiles());
    EXPECT_TRUE(db->workerStarted());
    EXPECT_TRUE(QFile::exists(dbPath()));
}

TEST_F(DatabaseTest, MissingFileIsCreatedWithEveryTableAndIndexAtTheCurrentVersion) {
    LogCapture log;
    EXPECT_TRUE(runTask(db->providerProfiles().getProfiles()).isEmpty());
    RawDb raw(dbPath());
    EXPECT_EQ(raw.tables(), kAllTables);
    EXPECT_EQ(raw.indexes().size(), 26);
    EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
    EXPECT_EQ(log.count("[DB]"), 0);
    // SQLite keeps the text of the statement, so spacing and case must match. The WHERE clause
    // makes this a partial index that holds favourites only.
    EXPECT_EQ(raw.value("SELECT sql FROM sqlite_master WHERE name = 'idx_channels_fav'"),
              "CREATE INDEX idx_channels_fav ON channels (is_favorite) WHERE is_favorite = 1");
    EXPECT_EQ(raw.value("SELECT sql FROM sqlite_master WHERE name = 'idx_friend_codes_code'"),
              "CREATE UNIQUE INDEX idx_friend_codes_code ON friend_codes (code)");
}

TEST_F(DatabaseTest, Version1FileRunsEveryStep) {
    {
        // The inner block closes this connection before db opens the file.
        RawDb raw(dbPath());
        buildVersion1(raw);
        raw.exec("INSERT INTO series_items (id, name, category_id) VALUES ('s1', 'Old', 'c')");
    }
    LogCapture log;
    runTask(db->providerProfiles().getProfiles());
    RawDb raw(dbPath());
    EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
    // Only the number is compared, because the upgrade adds tables step by step and their order
    // may differ from that of a new file.
    EXPECT_EQ(raw.tables().size(), 16);
    EXPECT_EQ(raw.indexes().size(), 26);
    EXPECT_TRUE(raw.columnsOf("series_items").contains("last_watched"));
    // This file had no history table, so the upgrade creates it and last_watched comes last. The
    // version 3 test below ends with total_watched_seconds instead.
    EXPECT_EQ(raw.columnsOf("sub_profile_history"),
              QStringList({"id", "sub_profile_id", "content_id", "content_type", "content_name", "content_cover",
                           "last_position", "total_watched_seconds", "last_watched"}));
    EXPECT_TRUE(raw.columnsOf("friends").contains("is_demo"));
    ASSERT_EQ(migrationLines(log), 1);
    EXPECT_EQ(log.count("[DB] migration friends.is_demo: "), 1);
    // The friends table was missing and is created with is_demo already in it. The later step that
    // adds the column then meets a duplicate, which is logged and does not stop the upgrade.
    EXPECT_TRUE(log.lines().filter("[DB] migration friends.is_demo: ").first().contains("duplicate column name"));
    const auto series = runTask(db->catalogue().getSeriesItemById("s1"));
    ASSERT_TRUE(series.has_value());
    EXPECT_EQ(series->name, "Old");
    // The added column is null in rows that existed before the upgrade.
    EXPECT_FALSE(series->lastWatched.has_value());
}

TEST_F(DatabaseTest, Version3FileGainsHistoryColumnsAndReadsRowsByName) {
    {
        RawDb raw(dbPath());
        buildVersion3(raw);
        raw.exec("INSERT INTO sub_profiles (profile_id, name, avatar_id) VALUES (1, 'Ana', 'fox')");
        raw.exec(
            "INSERT INTO sub_profile_history (sub_profile_id, content_id, content_type, last_position, last_watched) "
            "VALUES (1, '42', 'live', 90, 1700000000)");
    }
    LogCapture log;
    const auto history = runTask(db->viewers().getAllHistoryForProfile(1));
    ASSERT_EQ(history.size(), 1);
    const auto& h = history.first();
    // These checks fail if columns are read by position. The fifth column of a new table is
    // content_name, but in this file it is last_position, so the name would come out as 90.
    EXPECT_EQ(h.contentId, "42");
    EXPECT_EQ(h.contentType, "live");
    // The old row takes the defaults of the added columns: empty text, null and 0.
    EXPECT_EQ(h.contentName, "");
    EXPECT_FALSE(h.contentCover.has_value());
    EXPECT_EQ(h.lastPosition, 90);
    EXPECT_EQ(h.totalWatchedSeconds, 0);
    EXPECT_EQ(h.lastWatched.toSecsSinceEpoch(), 1700000000);
    // In this file the three added columns stand after last_watched.
    RawDb raw(dbPath());
    EXPECT_EQ(raw.columnsOf("sub_profile_history").last(), "total_watched_seconds");
    EXPECT_EQ(log.count("[DB] migration friends.is_demo: "), 1);
}

TEST_F(DatabaseTest, Version5FileGainsIsDemoWithoutLogging) {
    {
        RawDb raw(dbPath());
        buildVersion5(raw);
        raw.exec("INSERT INTO friends (sub_profile_id, friend_code, friend_name, status) VALUES (1, 'KRV-1', 'Bo', "
                 "'accepted')");
    }
    LogCapture log;
    const auto friends = runTask(db->social().getFriendsList(1));
    ASSERT_EQ(friends.size(), 1);
    // The step really adds the column here, and the existing row gets its default of 0.
    EXPECT_FALSE(friends.first().isDemo);
    EXPECT_EQ(migrationLines(log), 0);
    RawDb raw(dbPath());
    EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
    EXPECT_EQ(raw.value("SELECT is_demo FROM friends"), "0");
}

TEST_F(DatabaseTest, ANewerFileRunsNoStepAndIsMarkedWithTheCurrentVersion) {
    {
        RawDb raw(dbPath());
        buildVersion5(raw); // friends without is_demo: step 6 would add it
        // No step will supply what a version 5 file lacks, so these tables and the column are
        // added by hand. The indexes are still made at opening, as the count of 26 shows, and need
        // their tables.
        for (int t : {tables::challenges, tables::seasonProgress, tables::ownedCosmetics, tables::friendStats})
            raw.exec(create(t));
        raw.exec("ALTER TABLE series_items ADD COLUMN profile_id INTEGER NOT NULL DEFAULT 0");
        // One above the current version, so that the file looks as if a later program had written
        // it.
        raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(AppDatabase::schemaVersion + 1));
    }
    runTask(db->providerProfiles().getProfiles());
    RawDb raw(dbPath());
    EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
    // Proves that the steps were skipped, although the version number was set back to the current
    // one.
    EXPECT_FALSE(raw.columnsOf("friends").contains("is_demo"));
    EXPECT_EQ(raw.indexes().size(), 26);
}

TEST_F(DatabaseTest, SecondOpenOfTheCurrentVersionChangesNothing) {
    runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("P", "http://h", "u", "__SECURED__")));
    const auto before = runTask(db->providerProfiles().getProfiles());
    reopen();
    LogCapture log;
    // Compares whole rows, so the creation time must survive the second open unchanged as well.
    EXPECT_EQ(runTask(db->providerProfiles().getProfiles()), before);
    EXPECT_EQ(log.count("[DB]"), 0);
}

TEST_F(DatabaseTest, TextCreationTimesAreConvertedAsUtcAndUnreadableOnesAreLeft) {
    {
        RawDb raw(dbPath());
        buildVersion5(raw);
        // The column has INTEGER affinity, but SQLite stores text that does not look like a number
        // as it is. That is how a date string can stand in created_at.
        raw.exec("INSERT INTO profiles (name, url, username, password, created_at) "
                 "VALUES ('a', 'u', 'x', 'p', '2024-03-01 10:20:30')");
        raw.exec(
            "INSERT INTO profiles (name, url, username, password, created_at) VALUES ('b', 'u', 'x', 'p', 'soon')");
        raw.exec("INSERT INTO sub_profiles (profile_id, name, avatar_id, created_at) VALUES (1, 'k', 'a', "
                 "'2024-03-01T10:20:30Z')");
        raw.exec("INSERT INTO friend_codes (sub_profile_id, code, created_at) VALUES (1, 'C', '2024-03-01 10:20:30')");
    }
    LogCapture log;
    const auto profiles = runTask(db->providerProfiles().getProfiles());
    // The row with the unreadable time is still returned; it neither disappears nor fails the
    // query.
    ASSERT_EQ(profiles.size(), 2);
    // 10:20:30 on 1 March 2024 in UTC is 1709288430. Reading the text as local time would shift it
    // by the machine's offset from UTC.
    const qint64 expected = QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC).toSecsSinceEpoch();
    RawDb raw(dbPath());
    EXPECT_EQ(raw.number("SELECT created_at FROM profiles WHERE name = 'a'"), expected);
    EXPECT_EQ(raw.value("SELECT typeof(created_at) FROM profiles WHERE name = 'a'"), "integer");
    EXPECT_EQ(raw.value("SELECT created_at FROM profiles WHERE name = 'b'"), "soon");
    EXPECT_EQ(raw.number("SELECT created_at FROM sub_profiles"), expected);
    // The conversion covers profiles and sub_profiles here; friend_codes keeps its text even
    // though it could be read as a time.
    EXPECT_EQ(raw.value("SELECT typeof(created_at) FROM friend_codes"), "text");
    EXPECT_EQ(log.count("[DB] created_at of profiles: 1 row(s) left as text"), 1);
    // A later open logs it again, once, and still opens.
    reopen();
    LogCapture again;
    EXPECT_EQ(runTask(db->providerProfiles().getProfiles()).size(), 2);
    EXPECT_EQ(again.count("[DB] created_at of profiles"), 1);
}

// A failure after the upgrade steps no longer strands the file: each step committed with its version, so
// the next open does not run step 2 again (which would fail on the duplicate column forever).
TEST_F(DatabaseTest, FailedOpenAfterUpgradeStepsCanOpenAgain) {
    {
        RawDb raw(dbPath());
        buildVersion1(raw);
        // Version 1 has no such table. Making it early, without its unique index, lets two rows
        // share a code; the upgrade accepts the table because its definition says IF NOT EXISTS.
        raw.exec(create(tables::friendCodes));
        raw.exec("INSERT INTO friend_codes (sub_profile_id, code) VALUES (1, 'SAME'), (2, 'SAME')");
    }
    EXPECT_THROW(runTask(db->providerProfiles().getProfiles()), SqliteException); // the unique index cannot be made
    {
        RawDb raw(dbPath());
        // The open failed, yet the version is current, so the steps were kept and only the index
        // was refused.
        EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
        EXPECT_EQ(raw.columnsOf("series_items").count("last_watched"), 1);
        // Removes the duplicate code, so the next open can make the unique index.
        raw.exec("DELETE FROM friend_codes WHERE sub_profile_id = 2");
    }
    reopen();
    EXPECT_NO_THROW(runTask(db->providerProfiles().getProfiles()));
    EXPECT_EQ(RawDb(dbPath()).indexes().size(), 26);
}

TEST_F(DatabaseTest, UnopenableFileFailsEveryStatementWithTheSameErrorAndIsNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool unreadable; // the file itself is unusable (start-up shows its page); else the open failed for now
    };
    // 40 characters repeated 200 times give 8000 bytes, well beyond the 100-byte header. SQLite
    // thus finds a wrong header rather than an empty file, which it would take for a new database.
    const QByteArray garbage = QByteArray("this is not a database file, just text. ").repeated(200);
    // Declared outside the cases because the lock must last from prepare() until both statements
    // have failed.
    std::unique_ptr<RawDb> locker;
    const std::vector<Case> cases{
        {"not sqlite",
         [&] {
             QDir().mkpath(QFileInfo(dbPath()).absolutePath());
             QFile f(dbPath());
             f.open(QIODevice::WriteOnly);
             f.write(garbage);
         },
         true},
        {"a folder", [&] { QDir().mkpath(dbPath()); }, true},
        {"truncated",
         [&] {
             {
                 RawDb raw(dbPath());
                 buildVersion5(raw);
                 raw.exec("CREATE TABLE filler (x TEXT)");
                 raw.exec("INSERT INTO filler VALUES (hex(randomblob(4000)))");
             }
             QFile f(dbPath());
             f.open(QIODevice::ReadWrite);
             // Keeps the 100-byte header but cuts the first page of 4096 bytes short.
             f.resize(1500);
         },
         true},
        {"pages overwritten mid-file",
         [&] {
             {
                 RawDb raw(dbPath());
                 buildVersion5(raw);
                 raw.exec("CREATE TABLE filler (x TEXT)");
                 raw.exec("CREATE INDEX filler_x ON filler (x)");
                 // Each row holds 400 hex characters, stored once in the table and again in the
                 // index, so the file grows to dozens of pages and its middle falls well past the
                 // first ones.
                 for (int i = 0; i < 200; ++i) raw.exec("INSERT INTO filler VALUES (hex(randomblob(200)))");
             }
             // The header and the first pages stay sound: the file opens and its schema reads as before.
             QFile f(dbPath());
             f.open(QIODevice::ReadWrite);
             const qint64 pageSize = 4096;
             // Integer division rounds down to a page boundary: a file of 51 pages gives 51 / 2 =
             // 25, so writing starts at byte 102400 and covers six whole pages.
             f.seek(f.size() / pageSize / 2 * pageSize);
             f.write(QByteArray(6 * pageSize, '\x5a'));
         },
         true},
        {"locked",
         [&] {
             locker = std::make_unique<RawDb>(dbPath());
             // An exclusive lock held by another connection keeps db from reading the file,
             // although nothing is wrong with the file itself.
             locker->exec("BEGIN EXCLUSIVE");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock goes first, then whatever the last case left at the path: remove() deals with a
        // file, rmdir() with a folder. reopen() does not touch the path yet, so prepare() can
        // still set it up before the first statement.
        locker.reset();
        QFile::remove(dbPath());
        QDir().rmdir(dbPath());
        reopen();
        c.prepare();
        // A folder has no bytes to compare, so a fixed text stands in for them.
        const auto contents = [&] {
            QFile f(dbPath());
            return QFileInfo(dbPath()).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(a folder)");
        };
        const QByteArray bytes = contents();
        QString first, second;
        try {
            runTask(db->open());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "the open should fail";
        } catch (const UnreadableDatabaseException& e) {
            // The exception type is what separates a file that is itself unusable from an open
            // that failed for the moment, as with the lock.
            EXPECT_TRUE(c.unreadable);
            EXPECT_EQ(e.path(), dbPath());
            first = e.message();
        } catch (const SqliteException& e) {
            EXPECT_FALSE(c.unreadable) << e.message().toStdString();
            first = e.message();
        }
        try {
            runTask(db->providerProfiles().getProfiles());
        } catch (const SqliteException& e) { second = e.message(); }
        // Without this, two statements that both succeeded would leave two empty messages, and the
        // comparison below would pass.
        EXPECT_FALSE(first.isEmpty());
        EXPECT_EQ(first, second);
        EXPECT_EQ(contents(), bytes);
    }
    // Releases a lock left by the last case before the fixture cleans up.
    locker.reset();
}

// What start-up's page advises for each way SQLite refuses the file: a file it may only read (a read-only file,
// folder or mount: on a read-only mount a file in write-ahead mode opens, then fails with SQLITE_CANTOPEN as
// its log index cannot be made) keeps everything and needs its rights back; anything else starts empty.
TEST_F(DatabaseTest, EachRefusalAtOpeningGetsItsAdvice) {
    using A = UnreadableDatabaseAdvice;
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    const QString file = dbPath();
    {
        // A real file is needed, since the advice depends on what stands at the path as well as on
        // the code.
        RawDb raw(file);
        buildVersion5(raw);
    }
    const QString folder = QFileInfo(dbPath()).absolutePath() + "/a-folder.db";
    QDir().mkpath(folder);
    const QString missing = QFileInfo(dbPath()).absolutePath() + "/missing.db";
    const struct {
        const char* name;
        // May be an extended code, whose low byte is the primary one: SQLITE_READONLY_DIRECTORY is
        // 1544, and 1544 & 0xff is 8, SQLITE_READONLY.
        int code;
        // Decides the result for SQLITE_CANTOPEN: an existing readable file asks for its rights
        // back, while a missing one leads to an empty start.
        QString path;
        A advice;
    } cases[] = {
        {"read-only file", SQLITE_READONLY, file, A::restoreWriteRights},
        {"read-only folder (extended code)", SQLITE_READONLY_DIRECTORY, file, A::restoreWriteRights},
        {"no permission", SQLITE_PERM, file, A::restoreWriteRights},
        {"readable file that cannot be opened (read-only mount)", SQLITE_CANTOPEN, file, A::restoreWriteRights},
        {"a folder in place of the file", SQLITE_CANTOPEN_ISDIR, folder, A::startEmpty},
        {"no file at all", SQLITE_CANTOPEN, missing, A::startEmpty},
        {"not a database", SQLITE_NOTADB, file, A::startEmpty},
        {"damaged", SQLITE_CORRUPT, file, A::startEmpty},
        {"read error", SQLITE_IOERR, file, A::startEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unreadableDatabaseAdvice(c.code, c.path), c.advice);
    }
}

TEST_F(DatabaseTest, ZeroByteFileOpensAsANewDatabase) {
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes.
    QFile(dbPath()).open(QIODevice::WriteOnly);
    ASSERT_EQ(QFileInfo(dbPath()).size(), 0);
    runTask(db->open());
    RawDb raw(dbPath());
    // SQLite treats an empty file as an empty database with user_version 0, so the whole schema is
    // created in it, as for a missing file.
    EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
    EXPECT_EQ(raw.tables(), kAllTables);
}
