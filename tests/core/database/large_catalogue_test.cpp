// What a large catalogue needs from the database: no channel lost to an id collision, reads that never wait
// behind a write, pages by key, queries served by indexes, and a file that survives a kill during a write.

#include "database_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"

#include "core/database/search_index.h"
#include "core/database/sql_functions.h"
#include "core/utils/m3u_playlist.h"
#include "core/utils/string_hash.h"
#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <future>

namespace {

using C = DatabaseConnection;

// The address is built from the id, so rows with different ids never share one. The {cred} parts
// are plain text here, stored as they stand.
ChannelsCompanion channel(const QString& id, const QString& name, const QString& category = "c1") {
    return ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".m3u8", category);
}

// Two addresses whose stringHash30 is the same (355055761), and a second such pair.
const QString kCollideA = QStringLiteral("http://127.0.0.1/live/35104.ts");
// Within each pair the first address is the smaller as text (35104 before 39620), and that order
// decides which of the two keeps the shared hash.
const QString kCollideB = QStringLiteral("http://127.0.0.1/live/39620.ts");
const QString kCollideC = QStringLiteral("http://127.0.0.1/live/35105.ts");
const QString kCollideD = QStringLiteral("http://127.0.0.1/live/39621.ts");

// Gives one id for each address, at the same position in the list. The views point into the
// caller's strings, so those must live until distinctStreamIds returns.
QList<quint32> idsOf(const QStringList& addresses) {
    QList<QStringView> views;
    for (const QString& a : addresses) views.append(a);
    return distinctStreamIds(views);
}

} // namespace

TEST(ChannelIds, CollidingAddressesKeepTheirOwnChannel) {
    // Guards the cases below: if the hash function changed and these pairs no longer collided, the
    // expected ids would describe nothing.
    ASSERT_EQ(stringHash30(kCollideA), stringHash30(kCollideB));
    ASSERT_EQ(stringHash30(kCollideC), stringHash30(kCollideD));
    const quint32 ab = stringHash30(kCollideA);
    const quint32 cd = stringHash30(kCollideC);
    // An address outside both pairs, to show that an id without a collision is the bare hash.
    const quint32 plain = stringHash30(u"http://127.0.0.1/live/1.ts");
    struct Case {
        const char* what;
        QStringList addresses;
        QList<quint32> ids;
    };
    // Each expected id stands at the index of its address. For B, A, B the smaller A keeps ab and
    // B moves to ab + 1 at both of its places, giving ab + 1, ab, ab + 1. The result depends on
    // the set of addresses and not on their order, so a provider that reorders its list does not
    // swap the ids.
    const Case cases[] = {
        {"no collision: every address keeps its hash", {"http://127.0.0.1/live/1.ts", kCollideA}, {plain, ab}},
        {"the smaller address keeps the hash, the other takes the next free id", {kCollideA, kCollideB}, {ab, ab + 1}},
        {"in either order", {kCollideB, kCollideA}, {ab + 1, ab}},
        {"an address listed twice is one channel", {kCollideB, kCollideA, kCollideB}, {ab + 1, ab, ab + 1}},
        {"two pairs, each apart", {kCollideD, kCollideA, kCollideC, kCollideB}, {cd + 1, ab, cd, ab + 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(idsOf(c.addresses), c.ids) << c.what;
}

// Follows a collision the whole way: playlist text, parsed channels, the local save, then the rows
// read back. Two channels given one id would end as a single row, because the id is part of the
// table's key.
TEST_F(DatabaseTest, PlaylistAddressesThatCollideAreStoredAsTwoChannels) {
    const auto playlist = std::make_shared<const M3uPlaylist>(
        ("#EXTM3U\n#EXTINF:-1,First\n" + kCollideA + "\n#EXTINF:-1,Second\n" + kCollideB + "\n").toUtf8());
    const QList<ChannelModel> models = LiveRemoteDatasource::playlistChannels(playlist, std::nullopt);
    ASSERT_EQ(models.size(), 2);
    EXPECT_NE(models[0].streamId, models[1].streamId);
    // The first address is the smaller of the pair, so it keeps the plain hash, written as decimal
    // text.
    EXPECT_EQ(models[0].streamId, QString::number(stringHash30(kCollideA)));

    // The fixture's unique_ptr stays the owner. The empty deleter lets the datasource hold a
    // shared_ptr without deleting the database a second time.
    auto database = std::shared_ptr<AppDatabase>(db.get(), [](AppDatabase*) {});
    LiveLocalDatasource local(database);
    runTask(local.saveChannels(models, "http://127.0.0.1", "", ""));
    const auto rows = runTask(db->live().getChannelsPaginated(std::nullopt, 0));
    // Pages come in name order, so First precedes Second. Each name still has its own address,
    // which shows that neither row overwrote the other.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, "First");
    EXPECT_EQ(rows[0].streamUrl, kCollideA);
    EXPECT_EQ(rows[1].name, "Second");
    EXPECT_EQ(rows[1].streamUrl, kCollideB);
}

// Holds a write transaction open by blocking it on a future, runs two reads meanwhile, and lets
// the write finish only once they have returned or the wait has run out.
TEST_F(DatabaseTest, ReadsGoOnWhileABatchIsOpenAndSeeTheCatalogueBeforeIt) {
    runTask(db->live().upsertChannels({channel("1", "Old")}));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> writing{false};
    auto write = startTask(db->batch([released, &writing](C& c) {
        // The row goes in before the flag is raised, so once the test sees the flag there is an
        // uncommitted row that the reads must not show.
        c.insert(channel("2", "New"), C::InsertMode::Upsert);
        writing = true;
        released.wait(); // the batch stays open until the reads below are done
    }));
    ASSERT_TRUE(spinUntil([&] { return writing.load(); }));

    auto page = startTask(db->live().getChannelsPaginated(std::nullopt, 0));
    auto search = startTask(db->live().searchChannels("o", {}));
    const bool readsReturned = spinUntil([&] { return page->done && search->done; });
    // Released before anything is asserted: a failing ASSERT leaves the test at once, and the
    // batch would still be waiting on the future.
    release.set_value();
    ASSERT_TRUE(readsReturned) << "a read waited behind the open batch";
    ASSERT_TRUE(page->value.has_value());
    ASSERT_EQ(page->value->size(), 1); // the committed catalogue, nothing of the batch
    EXPECT_EQ(page->value->at(0).name, "Old");
    ASSERT_TRUE(search->value.has_value());
    EXPECT_EQ(search->value->size(), 1);

    ASSERT_TRUE(spinUntil([&] { return write->done; }));
    EXPECT_FALSE(write->error);
    // The same read now gives both rows, so the page of one above came from the open batch and not
    // from a lost insert.
    EXPECT_EQ(runTask(db->live().getChannelsPaginated(std::nullopt, 0)).size(), 2); // the new one, whole
}

TEST_F(DatabaseTest, PagesFollowOneAnotherByKeyAndStayRightAfterAWrite) {
    // Equal names are ordered by id, so a page boundary inside a run of equal names loses nothing.
    QList<ChannelsCompanion> rows;
    QStringList expected;
    for (int i = 0; i < 230; ++i) {
        // Three padded digits make the text order of the ids equal their number order. Names
        // repeat in runs of seven: ids 000 to 006 are all "Name 0". In text order the eighth name
        // is "Name 15" (ids 105 to 111), which starts at position 49, so the first page ends on
        // 105 and the second must begin with 106.
        const QString id = QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
        rows << channel(id, QStringLiteral("Name %1").arg(i / 7), i % 2 ? "odd" : "even");
    }
    runTask(db->live().upsertChannels(rows));
    // Walks the list in pages of 50 until one comes back short: 230 rows make four full pages and
    // one of 30. The 50 must equal the page size of the query, since a smaller page would end the
    // walk early.
    auto all = [&](const std::optional<QString>& category, const QSet<QString>& excluded) {
        QStringList ids;
        for (qint64 offset = 0;; offset += 50) {
            const auto page = runTask(db->live().getChannelsPaginated(category, offset, excluded));
            for (const auto& r : page) ids << r.id;
            if (page.size() < 50) return ids;
        }
    };
    // Works out the expected order apart from the database, by name and then id. An empty category
    // means all of them. It reads rows by reference, so a row appended later is counted in the
    // next call.
    auto sorted = [&](const QString& onlyCategory) {
        QList<std::pair<QString, QString>> byName;
        for (const auto& r : rows)
            if (onlyCategory.isEmpty() || r.categoryId.value() == onlyCategory)
                byName.append({r.name.value(), r.id.value()});
        std::sort(byName.begin(), byName.end());
        QStringList ids;
        for (const auto& [name, id] : byName) ids << id;
        return ids;
    };
    EXPECT_EQ(all(std::nullopt, {}), sorted(""));
    EXPECT_EQ(all(std::nullopt, {"odd"}), sorted("even"));
    EXPECT_EQ(all(QString("odd"), {}), sorted("odd"));
    // A second walk uses the keys of the first; after a write the keys are not trusted and the pages
    // still come out whole and in order.
    EXPECT_EQ(all(std::nullopt, {}), sorted(""));
    // "000a" sorts between "000" and "001" inside the "Name 0" run and pushes all rows after it
    // down by one. Position 50 now holds id 105, where it held 106 before. A page continued from
    // the old key, after 105, would skip that channel.
    rows << channel("000a", "Name 0");
    runTask(db->live().upsertChannels({rows.back()}));
    runTask(db->live().getChannelsPaginated(std::nullopt, 0, {}));
    const auto second = runTask(db->live().getChannelsPaginated(std::nullopt, 50, {}));
    EXPECT_EQ(second.first().id, sorted("").at(50));
    EXPECT_EQ(all(std::nullopt, {}), sorted(""));
}

// More rows match than the limit allows, so the test sees both where the result is cut and that
// the rows kept are the first by name.
TEST_F(DatabaseTest, ANameSearchGivesTheFirstRowsByNameUpToTheLimit) {
    QList<ChannelsCompanion> channels;
    QList<VodItemsCompanion> movies;
    const int n = int(AppDatabase::kSearchLimit) + 20;
    for (int i = 0; i < n; ++i) {
        const QString id = QString::number(i);
        // Four padded digits keep name order and number order the same, so the last row within the
        // limit is number kSearchLimit - 1.
        channels << channel(id, QStringLiteral("Chaîne %1").arg(i, 4, 10, QChar('0')));
        movies << VodItemsCompanion{.id = id,
                                    .name = QStringLiteral("Film %1").arg(i, 4, 10, QChar('0')),
                                    .streamUrl = "u",
                                    .categoryId = "c",
                                    .containerExtension = "mp4"};
    }
    runTask(db->live().upsertChannels(channels));
    runTask(db->catalogue().upsertVodItems(movies));
    // A single capital letter with an accent must find the small one in "Chaîne", so the search
    // has to fold case beyond ASCII.
    const auto foundChannels = runTask(db->live().searchChannels("Î", {}));
    ASSERT_EQ(foundChannels.size(), AppDatabase::kSearchLimit);
    EXPECT_EQ(foundChannels.first().name, "Chaîne 0000");
    EXPECT_EQ(foundChannels.last().name,
              QStringLiteral("Chaîne %1").arg(AppDatabase::kSearchLimit - 1, 4, 10, QChar('0')));
    const auto foundMovies = runTask(db->catalogue().searchVodItems("f", {}));
    ASSERT_EQ(foundMovies.size(), AppDatabase::kSearchLimit);
    EXPECT_EQ(foundMovies.first().name, "Film 0000");
    // The digits stand at the end of the name, so a match must not need the start of it. Row 519
    // exists only while the limit is at least 500, as n is the limit plus 20.
    EXPECT_EQ(runTask(db->catalogue().searchVodItems("0519", {})).size(), 1);
}

// A batch that fills an empty table sets its indexes aside and makes them again in the same transaction:
// after it the table has exactly the indexes it had, the search index finds the new names, and a batch that
// fails midway leaves the table, its indexes and its search index as they were.
TEST_F(DatabaseTest, ABulkWriteKeepsEveryIndexAndAFailedOneChangesNothing) {
    // Takes a snapshot of each index and each fts_ object as name and definition, so one that is
    // missing, added or made differently shows up as a difference. SQLite stores no SQL for the
    // indexes it makes itself for keys, hence the coalesce.
    const auto indexes = [&] {
        return runTask(db->read([](C& c) {
            QStringList out;
            for (const auto& row :
                 c.select("SELECT name, coalesce(sql, '') AS sql FROM sqlite_master WHERE type = 'index' OR "
                          "name LIKE 'fts_%' ORDER BY name"))
                out << row.readString("name") + ": " + row.readString("sql");
            return out;
        }));
    };
    const QStringList before = indexes();
    // Checks that the snapshot holds a real index with its columns in order; comparing two empty
    // lists later would prove nothing.
    ASSERT_TRUE(before.contains(QStringLiteral(
        "idx_channels_name: CREATE INDEX idx_channels_name ON channels (profile_id, name, id, category_id)")));
    QList<ChannelsCompanion> channels;
    QList<VodItemsCompanion> movies;
    for (int i = 0; i < 2500; ++i) {
        const QString id = QString::number(i);
        channels << channel(id, QStringLiteral("Chaîne %1").arg(i, 4, 10, QChar('0')), QString::number(i % 7));
        movies << VodItemsCompanion{.id = id,
                                    .name = QStringLiteral("Film %1").arg(i, 4, 10, QChar('0')),
                                    .streamUrl = "u",
                                    .categoryId = "c",
                                    .containerExtension = "mp4"};
    }
    // The search index is made once from the whole table: a trigger run per row is what the set-aside spares.
    std::atomic<int> triggerRuns = 0;
    // The observer is set inside a transaction so that it lands on the connection that does the
    // writes. SQLite reports a trigger's run as a comment line starting with "-- TRIGGER" and its
    // name, which is what is counted.
    runTask(db->transaction([&triggerRuns](C& c) {
        c.observeStatements([&triggerRuns](QByteArrayView sql) {
            if (sql.startsWith("-- TRIGGER fts_")) ++triggerRuns;
        });
    }));
    runTask(db->live().upsertChannels(channels));
    runTask(db->catalogue().upsertVodItems(movies));
    // The observer holds a reference to the local counter, so it has to be removed before this
    // test ends; the database outlives the test body.
    runTask(db->transaction([](C& c) { c.observeStatements({}); }));
    EXPECT_EQ(triggerRuns.load(), 0);
    EXPECT_EQ(indexes(), before);
    EXPECT_EQ(runTask(db->live().searchChannels("2417", {})).size(), 1);
    EXPECT_EQ(runTask(db->catalogue().searchVodItems("Film 1999", {})).size(), 1);

    // Empties the table first, so the failing write again meets the case in which the indexes are
    // set aside.
    runTask(db->transaction([](C& c) { c.executeRaw("DELETE FROM channels"); }));
    EXPECT_THROW(runTask(db->transaction([&channels](C& c) {
                     search_index::bulkWrite(c, "channels", channels.size(), [&] {
                         for (const auto& row : channels) c.insert(row, C::InsertMode::Upsert);
                         // Thrown after all 2500 rows were inserted but before bulkWrite can
                         // finish, so the rollback has to undo the rows as well as whatever was
                         // done to the indexes.
                         throw std::runtime_error("the answer broke off");
                     });
                 })),
                 std::runtime_error);
    EXPECT_EQ(indexes(), before);
    EXPECT_TRUE(runTask(db->live().searchChannels("Chaîne", {})).isEmpty());
}

// The plans of the statements the screens' reads ran: no catalogue table is read whole, and no result is
// sorted on the side (the recent channels' ties of one second, put in name order, may be).
TEST_F(DatabaseTest, TheScreensReadsUseIndexes) {
    // With 200 rows, the offsets 50 and 150 used below both fall inside the list.
    QList<ChannelsCompanion> rows;
    for (int i = 0; i < 200; ++i)
        rows << channel(QString::number(i), QStringLiteral("Ch %1").arg(i), QString::number(i % 5));
    runTask(db->live().upsertChannels(rows));
    const QSet<QString> hidden{"4"};
    // Each read runs with and without a hidden category, because the exclusion can change the SQL
    // and with it the plan.
    for (const auto& excluded : {QSet<QString>(), hidden}) {
        runTask(db->live().getChannelsPaginated(std::nullopt, 0, excluded));
        runTask(db->live().getChannelsPaginated(std::nullopt, 50, excluded));  // by key
        runTask(db->live().getChannelsPaginated(std::nullopt, 150, excluded)); // by offset
        runTask(db->live().getChannelsPaginated(QString("1"), 0, excluded));
        runTask(db->live().getChannelsPaginated(QString("1"), 50, excluded));
        runTask(db->catalogue().getVodItemsPaginated(std::nullopt, 0, excluded));
        runTask(db->catalogue().getVodItemsPaginated(std::nullopt, 50, excluded));
        runTask(db->catalogue().getVodItemsPaginated(QString("1"), 0, excluded));
        runTask(db->catalogue().getSeriesItemsPaginated(std::nullopt, 0, excluded));
        runTask(db->catalogue().getSeriesItemsPaginated(QString("1"), 0, excluded));
        runTask(db->live().searchChannels("c", excluded));
        runTask(db->catalogue().searchVodItems("c", excluded));
        runTask(db->catalogue().searchSeriesItems("c", excluded));
        runTask(db->catalogue().watchContinueWatching(excluded).first());
        runTask(db->catalogue().watchRecentVod(excluded).first());
        runTask(db->catalogue().watchRecentSeries(excluded).first());
        runTask(db->live().watchRecentChannels(10, excluded).first());
    }
    runTask(db->catalogue().watchContinueWatching().first());
    // Takes the text of the statements the connection really prepared, so the plans checked are
    // those of the app's own queries and not of copies kept here. It must come after the reads
    // that fill the cache.
    const auto statements = runTask(db->read([](C& c) { return c.cachedStatements(); }));
    RawDb raw(dbPath());
    // EXPLAIN still compiles the statement, so a function unknown to this plain connection would
    // make the prepare fail.
    registerSqlFunctions(raw.handle(), nullptr); // the channel search's folding, the profile
    auto planOf = [&](const QByteArray& sql) {
        QStringList steps;
        sqlite3_stmt* stmt = nullptr;
        // EXPLAIN QUERY PLAN describes the steps without running the query, so its parameters can
        // stay unbound. Column 3 of each row is the readable text of the step.
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql;
        EXPECT_EQ(sqlite3_prepare_v2(raw.handle(), explain.constData(), -1, &stmt, nullptr), SQLITE_OK)
            << sql.toStdString();
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return steps;
    };
    int checked = 0;
    for (const QByteArray& sql : statements) {
        if (!sql.startsWith("SELECT * FROM channels") && !sql.startsWith("SELECT * FROM vod_items") &&
            !sql.startsWith("SELECT * FROM series_items"))
            continue;
        ++checked;
        for (const QString& step : planOf(sql)) {
            // "SCAN channels" alone reads the whole table and fails. A scan that names an index
            // walks the rows in that index's order, and a virtual table scan is the name search,
            // so both pass.
            const bool wholeTable = step.startsWith("SCAN ") && !step.contains("USING INDEX") &&
                                    !step.contains("USING COVERING INDEX") && !step.contains("VIRTUAL TABLE");
            EXPECT_FALSE(wholeTable) << step.toStdString() << " in " << sql.toStdString();
            // SQLite words a partial sort differently, as for the last term of ORDER BY, so
            // sorting only the ties passes while a full sort fails.
            EXPECT_FALSE(step.contains("TEMP B-TREE FOR ORDER BY"))
                << step.toStdString() << " in " << sql.toStdString();
        }
    }
    // Without this floor the test would pass with nothing checked if the queries' opening words
    // changed and the filter above skipped them all.
    EXPECT_GE(checked, 20);
}

// Run only as the child of the test below: writes batches of channels until it is killed.
TEST(CrashSafety, ChildWritesUntilKilled) {
    const QString path = qEnvironmentVariable("KRV_CRASH_CHILD_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by KillDuringAWriteLeavesAWholeFile";
    C c([path] { return path; });
    c.ensureOpen();
    // The batch number is part of the id, so no batch overwrites another's rows and each commit
    // adds exactly 100.
    for (int batch = 0;; ++batch) {
        c.transaction([&] {
            for (int i = 0; i < 100; ++i) {
                const QString id = QStringLiteral("%1-%2").arg(batch).arg(i);
                c.insert(channel(id, "Channel " + id), C::InsertMode::Upsert);
            }
        });
    }
}

TEST_F(DatabaseTest, KillDuringAWriteLeavesAWholeFile) {
    // Running any query makes the app create the file and its tables. The database is then closed,
    // so the child is the only app connection writing to it.
    runTask(db->providerProfiles().getProfiles()); // the file exists, in its journal mode
    db.reset();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KRV_CRASH_CHILD_DB", dbPath());
    child.setProcessEnvironment(env);
    // The child is this same test program, limited to one test by the filter. The environment
    // variable both gives it the file and keeps that test from being skipped in a normal run.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=CrashSafety.ChildWritesUntilKilled"});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    // A child that stopped by itself (a write refused) ends the wait at once, with what it printed.
    const bool wrote = spinUntil(
        [&] {
            // Each poll opens a fresh connection and sees committed rows only. A count of 200
            // means two whole batches are in and the child is still going on to the next.
            return child.state() == QProcess::NotRunning ||
                   RawDb(dbPath()).number("SELECT count(*) FROM channels") >= 200;
        },
        std::chrono::minutes(3));
    // Read before the kill, since afterwards the child is stopped in either case and one that
    // ended by itself could not be told apart.
    const bool killed = child.state() != QProcess::NotRunning;
    child.kill(); // SIGKILL, in the middle of a batch or between two
    child.waitForFinished();
    ASSERT_TRUE(wrote && killed) << child.readAllStandardOutput().toStdString()
                                 << child.readAllStandardError().toStdString();

    {
        RawDb raw(dbPath());
        EXPECT_EQ(raw.value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.value("PRAGMA journal_mode"), "wal");
        // A batch commits 100 rows or none, so any remainder would mean that part of an
        // interrupted transaction had survived.
        EXPECT_EQ(raw.number("SELECT count(*) FROM channels") % 100, 0); // whole batches only
    }
    reopen();
    // The app's own connection must open the file too. At least 200 rows were committed, so the
    // first page is a full 50.
    EXPECT_EQ(runTask(db->live().getChannelsPaginated(std::nullopt, 0)).size(), 50);
}
