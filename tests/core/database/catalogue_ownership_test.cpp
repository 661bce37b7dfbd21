// Whose catalogue the database shows and what a refresh leaves of it: two provider profiles' rows never
// meet, a whole list drops what its provider stopped listing but for what the user marked.

#include "database_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/guide_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/catalogue/catalogue_write.h"
#include "core/catalogue/refresh_progress.h"
#include "features/live/data/live_local_datasource.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <functional>
#include <thread>

namespace {

using C = DatabaseConnection;

ChannelsCompanion channel(const QString& id, const QString& name, const QString& category) {
    return ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".ts", category);
}

VodItemsCompanion movie(const QString& id, const QString& name, const QString& category, double rating) {
    return VodItemsCompanion{.id = id,
                             .name = name,
                             .streamUrl = "http://h/movie/{cred}/{cred}/" + id + ".mp4",
                             .categoryId = category,
                             .containerExtension = "mp4",
                             .rating = std::optional<double>(rating)};
}

SeriesItemsCompanion series(const QString& id, const QString& name, const QString& category) {
    return SeriesItemsCompanion{.id = id, .name = name, .categoryId = category};
}

ChannelModel record(const QString& id, const QString& name, const QString& category = "235") {
    ChannelModel m;
    m.streamId = id;
    m.name = name;
    m.categoryId = category;
    return m;
}

template <class Row>
QStringList namesOf(const QList<Row>& rows) {
    QStringList out;
    for (const Row& row : rows) out << row.name;
    out.sort();
    return out;
}

} // namespace

// Two profiles of one panel number their channels, movies and categories alike: each one's lists, searches,
// home rows, warm-up reads and look-ups by id show its own rows only, and switching back finds its favourites
// and positions as they were.
TEST_F(DatabaseTest, TwoProfilesCataloguesNeverMeet) {
    const qint64 xtream =
        runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Panel", "http://a", "u", "p")));
    const qint64 playlist = runTask(db->providerProfiles().insertProfile(
        ProfilesCompanion::insert("Playlist", "http://a/get.php", "u", "", QString("m3u"))));

    // Each profile's catalogue, written while it is active; the same ids and categories on both sides.
    const auto fill = [&](qint64 profile, const QString& tag) {
        runTask(db->providerProfiles().setActiveProfile(profile));
        runTask(db->live().upsertChannels({channel("235", tag + " Canal", "235"), channel("236", tag + " Info", "7")}));
        runTask(db->catalogue().upsertVodItems({movie("9", tag + " Film", "235", 8.5)}));
        runTask(db->catalogue().upsertSeriesItems({series("4", tag + " Serie", "235")}));
        runTask(db->guide().replaceEpgForChannel(
            "235", {EpgProgramsCompanion::insert("235", tag + " Journal", clock->now(), clock->now().addSecs(3600))}));
        runTask(db->live().updateChannelLastWatched("235"));
        runTask(db->catalogue().updateVodLastPosition("9", 600));
    };
    fill(xtream, "X");
    runTask(db->live().invertChannelFavorite("235"));
    // The playlist's list comes through the refresh's own write, which names its profile.
    runTask(db->providerProfiles().setActiveProfile(playlist));
    LiveLocalDatasource local(std::shared_ptr<AppDatabase>(db.get(), [](AppDatabase*) {}));
    runTask(local.saveChannels(QList<ChannelModel>{record("235", "M Canal"), record("236", "M Info", "7")}, "http://a",
                               "u", "p", catalogue_digest::Stamp{playlist, "d1"}, nullptr, std::nullopt, true));
    fill(playlist, "M");

    using Read = std::function<QStringList()>;
    const struct {
        const char* what;
        Read read;
    } cases[] = {
        {"list of a category",
         [&] { return namesOf(runTask(db->live().getChannelsPaginated(QString("235"), 0, {}))); }},
        {"list of all", [&] { return namesOf(runTask(db->live().getChannelsPaginated(std::nullopt, 0, {}))); }},
        {"channel search", [&] { return namesOf(runTask(db->live().searchChannels("canal", {}))); }},
        {"movie search", [&] { return namesOf(runTask(db->catalogue().searchVodItems("Film", {}))); }},
        {"series search", [&] { return namesOf(runTask(db->catalogue().searchSeriesItems("Serie", {}))); }},
        {"movies of a category",
         [&] { return namesOf(runTask(db->catalogue().getVodItemsPaginated(QString("235"), 0, {}))); }},
        {"home and warm-up: recent channels", [&] { return namesOf(runTask(db->live().getRecentChannels())); }},
        {"home: top rated", [&] { return namesOf(runTask(db->catalogue().getTopRatedVod(10))); }},
        {"home: continue watching",
         [&] { return namesOf(runTask(db->catalogue().watchContinueWatching({}).first())); }},
        {"movie by id",
         [&] {
             const auto found = runTask(db->catalogue().getVodItemById("9"));
             return found ? QStringList{found->name} : QStringList();
         }},
        {"channel name by id",
         [&] {
             const auto found = runTask(db->live().getChannelNameById("235"));
             return found ? QStringList{*found} : QStringList();
         }},
        {"programmes",
         [&] {
             return runTask(db->read([](C& c) {
                 QStringList out;
                 for (const auto& row : c.select("SELECT title FROM epg_programs WHERE profile_id = krv_profile()"))
                     out << row.readString("title");
                 return out;
             }));
         }},
    };
    for (const auto& [profile, tag] : {std::pair{playlist, QString("M")}, std::pair{xtream, QString("X")}}) {
        runTask(db->providerProfiles().setActiveProfile(profile));
        for (const auto& c : cases) {
            const QStringList names = c.read();
            EXPECT_FALSE(names.isEmpty()) << c.what << " of " << tag.toStdString();
            for (const QString& name : names)
                EXPECT_TRUE(name.startsWith(tag + ' '))
                    << c.what << " of " << tag.toStdString() << ": " << name.toStdString();
        }
    }
    // Back on the first profile: its marks are as it left them; the other's never reached it.
    const auto favourites = runTask(db->live().watchFavoriteChannels({}).first());
    ASSERT_EQ(favourites.size(), 1);
    EXPECT_EQ(favourites.first().name, "X Canal");
    EXPECT_EQ(runTask(db->catalogue().getVodItemById("9"))->lastPosition, 600);
    EXPECT_EQ(runTask(db->customSelect("SELECT count(*) AS n FROM channels")).front().readInt("n"), 4);
}

// A file of the version before keeps its catalogue for the profile that was active, and forgets the digests,
// so each profile's next refresh writes its whole list.
TEST_F(DatabaseTest, AnOlderFilesCatalogueGoesToTheActiveProfile) {
    {
        RawDb raw(dbPath());
        for (int t = 0; t < tables::count; ++t) {
            QString create = tables::definition(t).createTableStatement();
            // As version 6 made them: no profile in the catalogue's rows.
            create.replace(QStringLiteral(", \"profile_id\" INTEGER NOT NULL DEFAULT (krv_profile())"), QString());
            create.replace(QStringLiteral("PRIMARY KEY (\"id\", \"profile_id\")"),
                           QStringLiteral("PRIMARY KEY (\"id\")"));
            raw.exec(create);
        }
        raw.exec("CREATE TABLE catalogue_digests (kind TEXT NOT NULL PRIMARY KEY, profile_id INTEGER NOT NULL, "
                 "digest TEXT NOT NULL)");
        raw.exec("INSERT INTO catalogue_digests VALUES ('channels', 2, 'abc')");
        raw.exec("INSERT INTO profiles (id, name, url, username, password) VALUES (1, 'A', 'http://a', 'u', 'p')");
        raw.exec("INSERT INTO profiles (id, name, url, username, password, is_active) VALUES "
                 "(2, 'B', 'http://b', 'u', 'p', 1)");
        raw.exec(
            "INSERT INTO channels (id, name, stream_url, category_id, is_favorite) VALUES ('1', 'Un', 'u', 'c', 1)");
        raw.exec("INSERT INTO vod_items (id, name, stream_url, category_id, container_extension, last_position) "
                 "VALUES ('1', 'Film', 'u', 'c', 'mp4', 90)");
        raw.exec("PRAGMA user_version = 6");
        ASSERT_FALSE(raw.columnsOf("channels").contains("profile_id"));
    }
    const auto favourites = runTask(db->live().watchFavoriteChannels({}).first());
    ASSERT_EQ(favourites.size(), 1);
    EXPECT_EQ(favourites.first().profileId, 2);
    EXPECT_EQ(runTask(db->catalogue().getVodItemById("1"))->lastPosition, 90);
    EXPECT_EQ(runTask(db->live().searchChannels("un", {})).size(), 1) << "the search index is made again";
    RawDb raw(dbPath());
    EXPECT_EQ(raw.version(), AppDatabase::schemaVersion);
    EXPECT_EQ(raw.number("SELECT count(*) FROM sqlite_master WHERE name = 'catalogue_digests'"), 0);
}

// A whole list drops, in the transaction that writes it, the profile's channels it no longer names, but for
// those the user marked; a category's list and an empty answer drop nothing outside what they cover. Every
// road: one batch, the staged write of a long list, and that write when the channels were written meanwhile
// (another profile's, here), which stages every record again.
TEST_F(DatabaseTest, AWholeListDropsWhatItNoLongerNamesButWhatTheUserMarked) {
    const struct {
        qsizetype stageChunk;
        bool writtenMeanwhile;
    } roads[] = {{5000, false}, {1, false}, {1, true}};
    for (const auto& [stageChunk, writtenMeanwhile] : roads) {
        SCOPED_TRACE(testing::Message() << stageChunk << (writtenMeanwhile ? ", written meanwhile" : ""));
        reopen();
        runTask(db->transaction([](C& c) { c.executeRaw("DELETE FROM channels"); }));
        const qint64 other =
            runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Other", "http://o", "u", "p")));
        const qint64 mine =
            runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Mine", "http://a", "u", "p")));
        runTask(db->providerProfiles().setActiveProfile(other));
        runTask(db->live().upsertChannels({channel("50", "Ailleurs", "235")}));
        runTask(db->providerProfiles().setActiveProfile(mine));
        LiveLocalDatasource local(std::shared_ptr<AppDatabase>(db.get(), [](AppDatabase*) {}), stageChunk);
        const auto save = [&](QList<ChannelModel> list, std::optional<QString> category, bool whole) {
            auto progress = std::make_shared<RefreshProgress>();
            std::shared_ptr<TaskOutcome<void>> meanwhile;
            if (writtenMeanwhile)
                QObject::connect(progress.get(), &RefreshProgress::changed, progress.get(), [&] {
                    if (!meanwhile)
                        meanwhile = startTask(db->transaction([other](C& c) {
                            c.execute("UPDATE channels SET last_position = last_position + 1 WHERE profile_id = ?",
                                      {other}, tableBit(tables::channels));
                        }));
                });
            runTask(local.saveChannels(std::move(list), "http://a", "u", "p", catalogue_digest::Stamp{mine, {}},
                                       progress, std::move(category), whole));
            if (meanwhile) {
                EXPECT_TRUE(spinUntil([&] { return meanwhile->done; }));
            }
        };
        QList<ChannelModel> first;
        for (const QString id : {"1", "2", "3", "4", "5", "6"}) first << record(id, "Chaîne " + id);
        first << record("7", "Filler 7", "8");
        save(first, std::nullopt, true);
        runTask(db->live().invertChannelFavorite("2"));
        runTask(db->live().updateChannelLastWatched("3"));
        runTask(db->customStatement("UPDATE channels SET last_position = 40 WHERE id = '4'"));

        save({}, std::nullopt, true);
        EXPECT_EQ(runTask(db->live().getChannelsPaginated(std::nullopt, 0, {})).size(), 7) << "an empty answer";
        save({record("9", "Filler 9", "8")}, QString("8"), false);
        EXPECT_EQ(namesOf(runTask(db->live().getChannelsPaginated(QString("8"), 0, {}))), QStringList{"Filler 9"});
        EXPECT_EQ(runTask(db->live().getChannelsPaginated(std::nullopt, 0, {})).size(), 7)
            << "a category's list replaces that category only";
        save({record("1", "Chaîne 1 HD"), record("8", "Chaîne 8")}, std::nullopt, true);
        EXPECT_EQ(namesOf(runTask(db->live().getChannelsPaginated(std::nullopt, 0, {}))),
                  QStringList({"Chaîne 1 HD", "Chaîne 2", "Chaîne 3", "Chaîne 4", "Chaîne 8"}));
        runTask(db->providerProfiles().setActiveProfile(other));
        EXPECT_EQ(namesOf(runTask(db->live().getChannelsPaginated(std::nullopt, 0, {}))), QStringList{"Ailleurs"});
    }
}

// Run only as the child of the test below: refreshes the movies and stops for good inside a chunk, after
// several chunks were staged, until it is killed.
TEST(MovieRefreshCrash, ChildRefreshesUntilKilled) {
    const QString path = qEnvironmentVariable("KRV_MOVIE_CHILD_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by AMovieRefreshKilledMidwayLeavesTheOldList";
    auto db = std::make_shared<AppDatabase>(std::make_shared<FakeClock>(QDateTime::currentDateTime()),
                                            [path] { return path; });
    QList<int> records;
    for (int i = 0; i < 5000; ++i) records << i;
    const auto makeRow = [](int i) {
        if (i == 1200) {
            std::puts("halfway");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::minutes(5));
        }
        return movie("n" + QString::number(i), "New " + QString::number(i), "c", 5);
    };
    runTask(catalogue_write::inChunks(db, "vod_items", records, makeRow, catalogue_digest::Stamp{}, 200));
}

// A movie refresh is all or nothing: killed after several of its chunks, it leaves the list as it was.
TEST_F(DatabaseTest, AMovieRefreshKilledMidwayLeavesTheOldList) {
    QList<VodItemsCompanion> old;
    for (int i = 0; i < 300; ++i) old << movie("o" + QString::number(i), "Old " + QString::number(i), "c", 5);
    runTask(db->catalogue().upsertVodItems(old));
    db.reset();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KRV_MOVIE_CHILD_DB", dbPath());
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=MovieRefreshCrash.ChildRefreshesUntilKilled"});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    const bool halfway = spinUntil(
        [&] {
            said += child.readAllStandardOutput();
            return said.contains("halfway") || child.state() == QProcess::NotRunning;
        },
        std::chrono::minutes(2));
    const bool running = child.state() != QProcess::NotRunning;
    child.kill();
    child.waitForFinished();
    ASSERT_TRUE(halfway && running) << said.toStdString() << child.readAllStandardError().toStdString();

    RawDb raw(dbPath());
    EXPECT_EQ(raw.value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw.number("SELECT count(*) FROM vod_items"), 300);
    EXPECT_EQ(raw.number("SELECT count(*) FROM vod_items WHERE name LIKE 'New %'"), 0);
}

// The same refresh, run to its end, moves the whole list at once and keeps what the user marked.
TEST_F(DatabaseTest, AMovieRefreshMovesItsWholeListAndKeepsTheMarks) {
    runTask(db->catalogue().upsertVodItems({movie("1", "Un", "c", 5), movie("2", "Deux", "c", 5)}));
    runTask(db->catalogue().updateVodLastPosition("1", 300));
    QList<int> records{1, 3, 4, 5, 6};
    const auto makeRow = [](int i) { return movie(QString::number(i), "Film " + QString::number(i), "c", 7); };
    const std::shared_ptr<AppDatabase> shared(db.get(), [](AppDatabase*) {});
    runTask(catalogue_write::inChunks(shared, "vod_items", records, makeRow, catalogue_digest::Stamp{}, 2));
    const auto page = runTask(db->catalogue().getVodItemsPaginated(std::nullopt, 0, {}));
    EXPECT_EQ(namesOf(page), QStringList({"Deux", "Film 1", "Film 3", "Film 4", "Film 5", "Film 6"}));
    EXPECT_EQ(runTask(db->catalogue().getVodItemById("1"))->lastPosition, 300);
    EXPECT_EQ(runTask(db->catalogue().getVodItemById("1"))->rating, 7);
}

// Two movie refreshes in flight at once, each over its own kind of record (an Xtream list of one profile, another
// provider's rows of the next): the first, stopped by the switch between its chunks, takes back only what it staged,
// and the second moves its whole list into its own profile.
TEST_F(DatabaseTest, AStoppedMovieRefreshTakesBackOnlyItsOwnStagedRows) {
    const qint64 xtream =
        runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Panel", "http://a", "u", "p")));
    const qint64 portal = runTask(db->providerProfiles().insertProfile(
        ProfilesCompanion::insert("Portal", "http://b", "u", "p", QString("stalker"))));
    runTask(db->providerProfiles().setActiveProfile(xtream));
    const std::shared_ptr<AppDatabase> shared(db.get(), [](AppDatabase*) {});

    const QList<int> first{1, 2, 3, 4, 5, 6};
    QList<QString> second;
    for (int i = 1; i <= 10; ++i) second << QString::number(i);
    const auto fromPanel = [](int i) { return movie("x" + QString::number(i), "Panel " + QString::number(i), "c", 5); };
    const auto fromPortal = [](const QString& id) { return movie("p" + id, "Portal " + id, "c", 6); };

    // Queued on the writer in this order: the first refresh's first chunk, the switch, the second's first chunk;
    // each one's later chunks follow as it resumes.
    const auto stopped = startTask(
        catalogue_write::inChunks(shared, "vod_items", first, fromPanel, catalogue_digest::Stamp{xtream, {}}, 2));
    const auto switched = startTask(db->providerProfiles().setActiveProfile(portal));
    const auto kept = startTask(
        catalogue_write::inChunks(shared, "vod_items", second, fromPortal, catalogue_digest::Stamp{portal, {}}, 1));
    ASSERT_TRUE(spinUntil([&] { return stopped->done && switched->done && kept->done; }));
    EXPECT_TRUE(stopped->error) << "the first refresh outlived its profile's turn";
    EXPECT_FALSE(kept->error);

    const auto rows = [&](qint64 profile) {
        return runTask(db->customSelect("SELECT name FROM vod_items WHERE profile_id = ? ORDER BY rowid", {profile}));
    };
    QStringList names;
    for (const SqlRow& row : rows(portal)) names << row.readString("name");
    names.sort();
    QStringList expected;
    for (const QString& id : second) expected << "Portal " + id;
    expected.sort();
    EXPECT_EQ(names.join(", ").toStdString(), expected.join(", ").toStdString());
    EXPECT_TRUE(rows(xtream).empty());
    const qint64 staged = runTask(db->run(
        [](C& c) { return c.select("SELECT count(*) AS n FROM temp.incoming_vod_items").front().readInt("n"); }));
    EXPECT_EQ(staged, 0);
}
