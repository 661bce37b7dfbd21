/*
 * Runs the profile, channel, movie, series and guide queries against the fixture's database and
 * checks both the rows that come back and the order they come in. Small builders make the rows,
 * runTask carries a query through to its result, and ids() reduces a result to a list that can be
 * compared in one line. The steps inside a test build on each other: later expectations count on
 * the rows, favourites and positions that earlier lines wrote. Several values sit right on a
 * limit, so moving one by a single unit changes the expected result.
 */
#include "database_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/guide_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"

#include <QFile>

namespace {

ChannelsCompanion channel(const QString& id, const QString& name, const QString& category = "c1") {
    return ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".m3u8", category,
                                     std::optional<QString>("http://img/" + id), std::optional<QString>(id + ".tv"));
}

// Plot, duration and release year are not set here, while the cover is. An upsert of this row
// therefore replaces a stored cover but leaves those three columns alone.
VodItemsCompanion movie(const QString& id, const QString& name, std::optional<double> rating = std::nullopt,
                        const QString& category = "m1") {
    return VodItemsCompanion{.id = id,
                             .name = name,
                             .streamUrl = "http://h/movie/{cred}/{cred}/" + id + ".mkv",
                             .coverUrl = std::optional<QString>("http://img/" + id),
                             .categoryId = category,
                             .containerExtension = "mkv",
                             .rating = rating};
}

SeriesItemsCompanion series(const QString& id, const QString& name) {
    return SeriesItemsCompanion{.id = id, .name = name, .categoryId = "s1"};
}

// Going through QVariant lets one helper serve the numeric ids of profiles and the text ids of
// catalogue rows. Row order is kept, so comparing with a list also checks the sorting.
QStringList ids(const auto& rows) {
    QStringList out;
    for (const auto& r : rows) out << QVariant::fromValue(r.id).toString();
    return out;
}

} // namespace

TEST_F(DatabaseTest, ProfilesActivationPasswordMarkerAndDeletion) {
    auto older = ProfilesCompanion::insert("Old", "http://a", "u", "secret");
    // Creation times are set by hand, 1000 and 2000, so the expected order does not depend on how
    // fast the two inserts run. The older profile is inserted first and must still be listed last.
    older.createdAt = QDateTime::fromSecsSinceEpoch(1000);
    auto newer = ProfilesCompanion::insert("New", "http://b", "u", "__SECURED__", QString("fastogt"));
    newer.createdAt = QDateTime::fromSecsSinceEpoch(2000);
    const qint64 oldId = runTask(db->providerProfiles().insertProfile(older));
    const qint64 newId = runTask(db->providerProfiles().insertProfile(newer));
    EXPECT_EQ(ids(runTask(db->providerProfiles().getProfiles())),
              QStringList({QString::number(newId), QString::number(oldId)}));

    // Two activations in a row: the second has to clear the flag set by the first, which the
    // isActive check on oldId confirms.
    runTask(db->providerProfiles().setActiveProfile(oldId));
    runTask(db->providerProfiles().setActiveProfile(newId));
    const auto active = runTask(db->providerProfiles().getActiveProfile());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->id, newId);
    EXPECT_EQ(active->profileType, "fastogt");
    EXPECT_FALSE(runTask(db->providerProfiles().getProfileById(oldId))->isActive);

    // The call takes an id and no password: it overwrites the stored "secret" with the marker and
    // returns the number of rows changed, hence 0 for id 999.
    EXPECT_EQ(runTask(db->providerProfiles().updateProfilePassword(oldId)), 1);
    EXPECT_EQ(runTask(db->providerProfiles().getProfileById(oldId))->password, "__SECURED__");
    EXPECT_EQ(runTask(db->providerProfiles().updateProfilePassword(999)), 0);

    runTask(db->providerProfiles().setActiveProfile(999)); // an id that does not exist leaves no active profile
    EXPECT_FALSE(runTask(db->providerProfiles().getActiveProfile()).has_value());
    EXPECT_EQ(runTask(db->providerProfiles().deleteProfileById(oldId)), 1);
    EXPECT_EQ(runTask(db->providerProfiles().getProfiles()).size(), 1);
}

TEST_F(DatabaseTest, PagesOf50ByBinaryNameOrder) {
    QList<ChannelsCompanion> rows;
    // Padding to three digits makes text order equal numeric order; without it "n10" would sort
    // before "n9". The categories alternate, giving 55 rows each before the three extra "even"
    // ones.
    for (int i = 0; i < 110; ++i)
        rows << channel(QString::number(i), QStringLiteral("n%1").arg(i, 3, 10, QChar('0')), i % 2 ? "odd" : "even");
    rows << channel("A", "Zulu", "even") << channel("B", "éclair", "even") << channel("C", "zeta", "even");
    runTask(db->live().upsertChannels(rows));

    struct Case {
        std::optional<QString> category;
        qint64 offset;
        int size;
        QString firstName;
    };
    // There are 113 rows: Zulu, n000 to n109, zeta, éclair. Zulu takes position 0, so offset 50
    // lands on n049 and offset 100 leaves 13. "even" holds 58 rows, so offset 50 leaves 8,
    // starting at n098.
    const std::vector<Case> cases{
        {std::nullopt, 0, 50, "Zulu"}, // capitals before lower case
        {std::nullopt, 50, 50, "n049"},   {std::nullopt, 100, 13, "n099"}, {std::nullopt, 150, 0, {}},
        {QString("even"), 50, 8, "n098"}, {QString("none"), 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const auto page = runTask(db->live().getChannelsPaginated(c.category, c.offset));
        ASSERT_EQ(page.size(), c.size);
        // An empty page has no first element to read, so the name is checked only when rows are
        // expected.
        if (c.size) { EXPECT_EQ(page.first().name, c.firstName); }
    }
    const auto last = runTask(db->live().getChannelsPaginated(std::nullopt, 100));
    EXPECT_EQ(last.last().name, "éclair"); // accented letters after z
    EXPECT_EQ(last[last.size() - 2].name, "zeta");
}

TEST_F(DatabaseTest, UpsertKeepsTheUsersColumns) {
    runTask(db->live().upsertChannels({channel("1", "Old name")}));
    runTask(db->live().toggleChannelFavorite("1", true));
    runTask(db->live().updateChannelLastWatched("1"));
    // This companion is built without a logo or guide id. An unset field is not the same as a null
    // one: the upsert leaves its column as stored.
    runTask(db->live().upsertChannels(
        {ChannelsCompanion::insert("1", "New name", "http://h/live/{cred}/{cred}/1.ts", "c2")}));
    const auto ch = runTask(db->live().getChannelsPaginated(std::nullopt, 0)).first();
    EXPECT_EQ(ch.name, "New name");
    EXPECT_EQ(ch.streamUrl, "http://h/live/{cred}/{cred}/1.ts");
    EXPECT_EQ(ch.logoUrl, "http://img/1"); // absent from the refresh: kept
    EXPECT_TRUE(ch.isFavorite);
    EXPECT_EQ(ch.lastWatched->toSecsSinceEpoch(), nowSecs());

    runTask(db->catalogue().upsertVodItems({movie("m", "Movie", 6.5)}));
    // The detail sets cover, duration, plot, rating and year. The later refresh supplies a cover
    // and a rating of its own, so those two are replaced, 7.25 giving way to 8.0, and the other
    // three survive.
    runTask(db->catalogue().updateVodDetail("m", QString("http://img/big"), 5400, QString("A plot"), 7.25, 1999));
    runTask(db->catalogue().updateVodLastPosition("m", 300));
    runTask(db->catalogue().toggleVodFavorite("m", true));
    runTask(db->catalogue().upsertVodItems({movie("m", "Movie (refreshed)", 8.0)}));
    const auto m = *runTask(db->catalogue().getVodItemById("m"));
    EXPECT_EQ(m.name, "Movie (refreshed)");
    EXPECT_EQ(m.rating, 8.0);
    EXPECT_EQ(m.coverUrl, "http://img/m"); // the refresh supplies the cover
    EXPECT_EQ(m.plot, "A plot");
    EXPECT_EQ(m.releaseYear, 1999);
    EXPECT_EQ(m.durationSecs, 5400);
    EXPECT_EQ(m.lastPosition, 300);
    EXPECT_TRUE(m.isFavorite);

    // A detail answer without a plot erases the stored one; writes to a missing id change nothing.
    EXPECT_EQ(runTask(db->catalogue().updateVodDetail("m", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt)),
              1);
    const auto erased = *runTask(db->catalogue().getVodItemById("m"));
    EXPECT_FALSE(erased.plot.has_value());
    // Here nullopt is written as null, the cover included, whereas a field left unset in an upsert
    // keeps the old value.
    EXPECT_FALSE(erased.coverUrl.has_value());
    EXPECT_EQ(runTask(db->catalogue().toggleVodFavorite("missing", true)), 0);
}

// A refresh brings mostly the rows already stored: those are not written again, while any column that
// differs (a value gone or come back included) still is.
TEST_F(DatabaseTest, UpsertWritesOnlyTheRowsThatDiffer) {
    runTask(db->customStatement("CREATE TABLE written (id TEXT)"));
    // The trigger fires on updates and not on inserts, so the first upsert of the two channels
    // logs nothing. After that, each stored row that is really rewritten adds its id to the log.
    runTask(db->customStatement(
        "CREATE TRIGGER count_writes AFTER UPDATE ON channels BEGIN INSERT INTO written VALUES (new.id); END"));
    const auto writes = [&] {
        // group_concat over no rows yields null; coalesce turns that into text that readString can
        // return.
        return runTask(db->customSelect("SELECT coalesce(group_concat(id), '') AS ids FROM written"))
            .front()
            .readString("ids");
    };
    ChannelsCompanion withGuide = channel("2", "Two");
    withGuide.epgChannelId = std::optional<QString>(QStringLiteral("two.tv"));
    runTask(db->live().upsertChannels({channel("1", "One"), withGuide}));
    runTask(db->live().upsertChannels({channel("1", "One"), withGuide}));
    EXPECT_EQ(writes(), QString());

    ChannelsCompanion noGuide = channel("2", "Two");
    // Assigning an empty optional sets the field to null, which counts as a difference from
    // "two.tv" and must be written.
    noGuide.epgChannelId = std::optional<QString>();
    runTask(db->live().upsertChannels({channel("1", "One"), noGuide}));
    runTask(db->live().upsertChannels({channel("1", "One"), withGuide}));
    runTask(db->live().upsertChannels({channel("1", "One", "c9"), withGuide}));
    // The first 2 comes from dropping the guide id, the second from restoring it, and the 1 from
    // the move to "c9". Channel 2 is unchanged in that last upsert and adds nothing.
    EXPECT_EQ(writes(), "2,2,1");
    const auto rows = runTask(db->live().getChannelsPaginated(std::nullopt, 0));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].categoryId, "c9");
    EXPECT_EQ(rows[1].epgChannelId, "two.tv");
}

TEST_F(DatabaseTest, ContinueWatchingRecentAndClearing) {
    runTask(db->catalogue().upsertVodItems({movie("a", "A"), movie("b", "B"), movie("c", "C"), movie("d", "D")}));
    struct Position {
        const char* id;
        qint64 secs;
    };
    // The positions straddle both limits. Continue watching needs more than 60 seconds, so 60 is
    // out and 61 is in; the recent list takes 60 but not 0.
    for (const auto& p : {Position{"a", 0}, Position{"b", 60}, Position{"c", 61}, Position{"d", 5000}})
        runTask(db->catalogue().updateVodLastPosition(p.id, p.secs));
    runTask(db->catalogue().toggleVodFavorite("a", true));
    EXPECT_EQ(ids(runTask(db->catalogue().watchContinueWatching().first())), QStringList({"d", "c"}));
    EXPECT_EQ(ids(runTask(db->catalogue().watchRecentVod().first())), QStringList({"d", "c", "b"}));

    // The count covers all four movies, even "a", whose position was already 0. Clearing must
    // leave favourites alone, as the last check on "a" shows.
    EXPECT_EQ(runTask(db->catalogue().clearVodHistory()), 4);
    EXPECT_TRUE(runTask(db->catalogue().watchContinueWatching().first()).isEmpty());
    EXPECT_TRUE(runTask(db->catalogue().watchRecentVod().first()).isEmpty());
    EXPECT_EQ(ids(runTask(db->catalogue().watchFavoriteVodItems().first())), QStringList({"a"}));

    runTask(db->live().upsertChannels({channel("1", "One"), channel("2", "Two")}));
    runTask(db->catalogue().upsertSeriesItems({series("s", "S")}));
    runTask(db->live().updateChannelLastWatched("1"));
    runTask(db->catalogue().markSeriesWatched("s"));
    EXPECT_EQ(runTask(db->live().getRecentChannels()).size(), 1);
    // Two rows are counted although one channel was watched: the result is the number of rows
    // touched, not of history entries removed.
    EXPECT_EQ(runTask(db->live().clearChannelHistory()), 2);
    EXPECT_EQ(runTask(db->catalogue().clearSeriesHistory()), 1);
    EXPECT_TRUE(runTask(db->live().watchRecentChannels().first()).isEmpty());
    EXPECT_TRUE(runTask(db->catalogue().watchRecentSeries().first()).isEmpty());
}

TEST_F(DatabaseTest, SearchUsesBoundLikePatterns) {
    runTask(db->catalogue().upsertVodItems({movie("1", "The MATRIX"), movie("2", "Matrix Reloaded"),
                                            movie("3", "Mat_rix"), movie("4", "Amélie"), movie("5", "Other")}));
    struct Case {
        QString text;
        QStringList expected;
    };
    // Expected ids follow binary name order: Amélie, Mat_rix, Matrix Reloaded, Other, The MATRIX.
    // "_" sorts before "r", which puts movie 3 ahead of movie 2.
    const std::vector<Case> cases{
        {"matrix", {"2", "1"}},          // A-Z case ignored, anywhere in the name
        {"mat_rix", {"3"}},              // "_" matches any one character
        {"t_e", {"5", "1"}},             // "Other" and "The"
        {"AMÉLIE", {}},                  // case is ignored for A to Z only
        {"", {"4", "3", "2", "5", "1"}}, // every movie, by name
        {"'; DROP TABLE vod_items; --", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ids(runTask(db->catalogue().searchVodItems(c.text))), c.expected);
    }
    // All five movies are still there, so the quoted text in the last case was searched for as
    // plain text and not run as SQL.
    EXPECT_EQ(runTask(db->catalogue().getVodItemsPaginated(std::nullopt, 0)).size(), 5);
    runTask(db->catalogue().upsertSeriesItems({series("x", "Dark"), series("y", "Darkwing")}));
    EXPECT_EQ(ids(runTask(db->catalogue().searchSeriesItems("DARK"))), QStringList({"x", "y"}));
}

TEST_F(DatabaseTest, EmptyIdListIssuesNoStatement) {
    EXPECT_TRUE(runTask(db->catalogue().getVodItemsByIds({})).isEmpty());
    EXPECT_TRUE(runTask(db->catalogue().getSeriesItemsByIds({})).isEmpty());
    // The database opens on first use, so these two checks must come before the upsert below,
    // which starts the worker and creates the file.
    EXPECT_FALSE(db->workerStarted());
    EXPECT_FALSE(QFile::exists(dbPath()));
    runTask(db->catalogue().upsertVodItems({movie("1", "A"), movie("2", "B")}));
    // An unknown id is skipped without an error: "9" adds no row.
    EXPECT_EQ(runTask(db->catalogue().getVodItemsByIds({"2", "9"})).size(), 1);
}

TEST_F(DatabaseTest, TopRated) {
    runTask(db->catalogue().upsertVodItems({movie("1", "A", 9.0, "x"), movie("2", "B", 7.0, "x"),
                                            movie("3", "C", std::nullopt, "x"), movie("4", "D", 8.0, "y"),
                                            movie("5", "E", 9.5, "z")}));
    EXPECT_EQ(ids(runTask(db->catalogue().getTopRatedVod(2))), QStringList({"5", "1"}));
    // An empty category list means no categories, not all of them.
    EXPECT_TRUE(runTask(db->catalogue().getTopRatedVodInCategories({}, 10)).isEmpty());
    // Movie 3 has no rating and is left out although its category matches and the limit has room;
    // movie 5 is in "z".
    EXPECT_EQ(ids(runTask(db->catalogue().getTopRatedVodInCategories({"x", "y"}, 10))), QStringList({"1", "4", "2"}));
    // Exclusion applies before the limit. Cutting to two first would give 1 and 4, and then leave
    // 4 alone.
    EXPECT_EQ(ids(runTask(db->catalogue().getTopRatedVodInCategories({"x", "y"}, 2, {"1"}))), QStringList({"4", "2"}));

    QList<SeriesItemsCompanion> many;
    for (int i = 0; i < 12; ++i) {
        auto s = series(QString::number(i), "S");
        // Each rating equals its id and the names are all "S", so the order can come only from the
        // rating, compared as a number: 10 ahead of 9.
        s.rating = std::optional<double>(i);
        many << s;
    }
    runTask(db->catalogue().upsertSeriesItems(many));
    EXPECT_EQ(runTask(db->catalogue().getTopRatedSeries()).size(), 10);
    EXPECT_EQ(ids(runTask(db->catalogue().getTopRatedSeriesInCategories({"s1"}, 2, {"11"}))), QStringList({"10", "9"}));
}

TEST_F(DatabaseTest, GuideReplaceAndCutOff) {
    const QDateTime now = clock->now();
    const QDateTime start = now.addSecs(-3600);
    // Every programme is stored under the channel asked for, so a later replace finds all of them.
    runTask(db->guide().replaceEpgForChannel(
        "42", {EpgProgramsCompanion::insert("42", "A", start, now),
               EpgProgramsCompanion::insert("other", "B", now, now.addSecs(1800), std::optional<QString>("desc"))}));
    auto rows = runTask(db->selectAll<EpgProgramData>());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].channelId, "42");
    EXPECT_EQ(rows[1].channelId, "42");
    EXPECT_EQ(rows[1].description, "desc");
    runTask(db->guide().replaceEpgForChannel("42", {EpgProgramsCompanion::insert("42", "C", start, now)}));
    EXPECT_EQ(runTask(db->selectAll<EpgProgramData>()).size(), 1);
    // Replacing with an empty list still removes what was stored, so it clears the channel's
    // guide.
    runTask(db->guide().replaceEpgForChannel("42", {}));
    EXPECT_TRUE(runTask(db->selectAll<EpgProgramData>()).isEmpty());

    struct Case {
        const char* channel;
        qint64 endedSecsAgo;
        bool kept;
    };
    // The limit is 86400 seconds after the end time, inclusive: a programme that ended exactly
    // then stays, and one second more removes it. "edge" began 60 seconds earlier, past the limit,
    // so the end decides and not the start.
    const std::vector<Case> cases{
        {"h23", 23 * 3600, true}, {"edge", 86400, true}, {"edge1", 86401, false}, {"h25", 25 * 3600, false}};
    for (const auto& c : cases) {
        const QDateTime end = now.addSecs(-c.endedSecsAgo);
        // Each case has its own channel, because a replace on a shared one would delete the
        // previous case's row.
        runTask(db->guide().replaceEpgForChannel(
            c.channel, {EpgProgramsCompanion::insert(c.channel, "T", end.addSecs(-60), end)}));
    }
    // The "edge" case holds only while the time used for the deletion equals `now`, taken at the
    // top of the test.
    runTask(db->guide().deleteOldEpgPrograms());
    QStringList kept;
    for (const auto& r : runTask(db->selectAll<EpgProgramData>())) kept << r.channelId;
    EXPECT_EQ(kept, QStringList({"h23", "edge"}));
}

TEST_F(DatabaseTest, ChannelNameById) {
    runTask(db->live().upsertChannels({channel("7", "Seven")}));
    EXPECT_EQ(runTask(db->live().getChannelNameById("7")), "Seven");
    // An unknown id gives an empty optional, which callers can tell apart from a channel whose
    // name is blank.
    EXPECT_FALSE(runTask(db->live().getChannelNameById("8")).has_value());
}
