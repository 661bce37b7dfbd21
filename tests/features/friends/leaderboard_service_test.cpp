/*
 * Runs the leaderboard service end to end: preferences and database rows go in, and the world,
 * regional and friends boards come out as lists of entries. The tests cover two sources for a
 * board. A signed-in account asks the HTTPS server first, while a signed-out one, or one whose
 * answer is unusable, gets boards built locally from generated players or friend statistics. The
 * fixture's helpers set up one side (minutes, viewer, sign-in, server answer) before a board is
 * fetched. Since the clock is fixed, the week, and with it the generated players, can be compared
 * with a stored board.
 */
#include "friends_fixture.h"
#include "core/database/social_queries.h"

#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "core/stats/stats_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/friends/data/demo_friends_seeder.h"
#include "features/friends/data/leaderboard_service.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/log_capture.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// These prefixes have to match the service's log text exactly, because the fallback test counts
// lines by them. Each board has its own prefix, so a missing or doubled warning can be traced to
// the board that caused it.
const QString kWorldFailed = "[Leaderboard] Backend world fetch failed, using fake: ";
const QString kRegionalFailed = "[Leaderboard] Backend regional fetch failed, using fake: ";
const QString kFriendsFailed = "[Leaderboard] Backend friends fetch failed, using local: ";

// Rank, name, minutes, level and avatar; the user's own row ends with " *".
QString lineOf(const LeaderboardEntry& e) {
    // Each arg call fills the lowest-numbered marker left, so the order of the calls is the order
    // of the columns. The stored board file and the expected friends lines both depend on this
    // layout; changing it means changing them too.
    return QStringLiteral("%1 %2 %3 %4 %5%6")
        .arg(e.rank)
        .arg(e.name)
        .arg(e.weekMinutes)
        .arg(e.level)
        .arg(e.avatarId, e.isCurrentUser ? QStringLiteral(" *") : QString());
}

} // namespace

// The service over a real database, an in-memory preferences store, a fake clock (Tuesday 10 March 2026)
// and the account client talking to a local HTTPS server.
class LeaderboardServiceTest : public FriendsTest {
protected:
    // The base fixture goes first because the clock and database used below come from it. The
    // server must be listening before the client is built from it, and a failed assertion here
    // keeps the test body from running. Viewer 1 is the default; a test that needs another calls
    // watching() itself.
    void SetUp() override {
        FriendsTest::SetUp();
        ASSERT_TRUE(server.listenTls(TestTls::material()));
        api = accountClientFor(server, clock, store);
        service = std::make_shared<LeaderboardService>(db, prefs, api, clock);
        service->setViewers(viewers);
        watching(1);
    }
    // The service holds the same viewers object, so switching here takes effect on the next board
    // without building a new service.
    void watching(qint64 viewer) {
        SubProfile shown;
        shown.id = viewer;
        viewers->setActive(shown);
    }
    void signIn() { signInTo(*store); }
    // Stores a day's minutes under the key StatsTracker builds for that date, so these tests also
    // depend on the service reading those same keys.
    void watched(QDate day, int minutes) { prefs->setInt(StatsTracker::dailyKey(day), minutes); }
    QList<LeaderboardEntry> world() { return runTask(service->getWorldLeaderboard()); }
    QList<LeaderboardEntry> regional() { return runTask(service->getRegionalLeaderboard()); }
    QList<LeaderboardEntry> friends() { return runTask(service->getFriendLeaderboard()); }
    // One route is enough for all three boards: they request the same path and differ only in
    // their query values.
    void answer(const QByteArray& body) { server.route("GET", "/api/friends/leaderboard", TestResponse::json(body)); }

    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<SubProfileService> viewers = std::make_shared<SubProfileService>();
    std::shared_ptr<LeaderboardService> service;
    TestHttpServer server;
};

// The cases sit where the ISO year and the calendar year part: 31 December 2024 is a Tuesday in
// week 1 of 2025, while 1 January 2021 is a Friday still in week 53 of 2020, which ends on Sunday
// the 3rd.
TEST(LeaderboardWeeks, IsoWeekOfADate) {
    const struct {
        QDate date;
        int week;
    } cases[] = {
        {QDate(2024, 12, 31), 1}, {QDate(2021, 1, 1), 53},  {QDate(2021, 1, 3), 53},
        {QDate(2021, 1, 4), 1},   {QDate(2026, 3, 10), 11}, {QDate(2020, 12, 31), 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(LeaderboardService::isoWeek(c.date), c.week);
    }
    // Every day of twenty years agrees with the calendar's own week numbers.
    for (QDate d(2010, 1, 1); d.year() < 2030; d = d.addDays(1)) {
        // An assertion rather than an expectation, so a broken formula stops at the first wrong
        // day instead of reporting thousands.
        ASSERT_EQ(LeaderboardService::isoWeek(d), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(LeaderboardServiceTest, AnEmptyWeekPutsTheUserLastAmongPlayersNearThirtyMinutes) {
    // Nobody has signed in and no minutes are stored, so both boards are generated around a base
    // of 30 instead of 0. The limits follow from the spread: 60% either way gives 30 × 0.4 = 12 up
    // to just under 30 × 1.6 = 48, and 40% gives 18 up to just under 42. The user, with 0 minutes,
    // therefore has to come last.
    const struct {
        const char* board;
        QList<LeaderboardEntry> entries;
        int rows;
        qint64 low;
        qint64 high;
    } boards[] = {{"world", world(), 101, 12, 47}, {"regional", regional(), 51, 18, 41}};
    for (const auto& b : boards) {
        SCOPED_TRACE(b.board);
        ASSERT_EQ(b.entries.size(), b.rows);
        const LeaderboardEntry& user = b.entries.last();
        EXPECT_TRUE(user.isCurrentUser);
        EXPECT_EQ(user.rank, b.rows);
        EXPECT_EQ(user.level, 1);
        EXPECT_EQ(user.name, "Utilisateur");
        EXPECT_EQ(user.avatarId, "avatar_cat");
        EXPECT_FALSE(user.isDemo);
        // Both start outside the possible range, so the first player replaces them.
        qint64 seenLow = 1000, seenHigh = 0;
        // Stops before the user's row, which also keeps the comparison with the following entry
        // inside the list.
        for (qsizetype i = 0; i + 1 < b.entries.size(); ++i) {
            const auto& e = b.entries[i];
            EXPECT_EQ(e.rank, i + 1);
            EXPECT_TRUE(e.isDemo && !e.isCurrentUser);
            EXPECT_FALSE(e.frameId || e.petId);
            EXPECT_TRUE(LeaderboardService::avatarIds().contains(e.avatarId));
            seenLow = std::min(seenLow, e.weekMinutes);
            seenHigh = std::max(seenHigh, e.weekMinutes);
            EXPECT_GE(e.weekMinutes, b.entries[i + 1].weekMinutes);
        }
        EXPECT_GE(seenLow, b.low);
        EXPECT_LE(seenHigh, b.high);
    }
}

// The week runs from Monday to Sunday by date, so 100 + 200 + 300 = 600 minutes count and both
// 5000s stay out. If either leaked in, the total and the range of the generated players would both
// be far off.
TEST_F(LeaderboardServiceTest, SixHundredMinutesOfThisWeekSpreadTheWorldAndMakeLevelTen) {
    const QDate monday(2026, 3, 9);
    watched(monday.addDays(-1), 5000); // the Sunday before belongs to last week
    watched(monday, 100);
    watched(monday.addDays(1), 200);
    watched(monday.addDays(6), 300);  // Sunday, still to come, counts with its date
    watched(monday.addDays(7), 5000); // next Monday does not
    prefs->setString("user_display_name", "Zoé");
    prefs->setString("user_frame_id", "gold");
    EXPECT_EQ(service->userWeekMinutes(), 600);

    const auto board = world();
    ASSERT_EQ(board.size(), 101);
    QSet<QString> names;
    for (const auto& e : board) {
        names.insert(e.name);
        if (e.isCurrentUser) {
            EXPECT_EQ(e.weekMinutes, 600);
            EXPECT_EQ(e.level, 10);
            EXPECT_EQ(e.name, "Zoé");
            EXPECT_EQ(e.frameId, "gold");
            EXPECT_FALSE(e.petId);
            continue;
        }
        // With 600 minutes and a spread of 0.6 the players lie from 600 × 0.4 = 240 to just under
        // 600 × 1.6 = 960.
        EXPECT_GE(e.weekMinutes, 240);
        EXPECT_LE(e.weekMinutes, 959);
        EXPECT_EQ(e.level, LeaderboardService::levelFor(e.weekMinutes));
    }
    EXPECT_EQ(names.size(), 101) << "every name is drawn once";

    // In draw order the first fifty are the list itself, the next fifty a listed name and a number.
    const auto players =
        LeaderboardService::generatePlayers({100, LeaderboardService::worldNames(), quint32(11 * 53 + 13), 0.6}, 600);
    // The greedy first group takes everything up to the last underscore, so a listed name that
    // itself contains an underscore is still captured whole.
    const QRegularExpression suffixed(R"(^(.+)_(\d{1,4})$)");
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        if (i < 50) {
            EXPECT_EQ(players[i].name, LeaderboardService::worldNames()[i]);
            continue;
        }
        const auto m = suffixed.match(players[i].name);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_TRUE(LeaderboardService::worldNames().contains(m.captured(1)));
    }
}

// Pins the exact output for week 11 and 95 minutes: 101 world lines followed by 51 regional ones.
// A change to the name lists, the random draws, the ordering or lineOf shows up here, and the
// stored file then has to be replaced on purpose.
TEST_F(LeaderboardServiceTest, AFixedWeekAndMinutesGiveTheCommittedBoard) {
    watched(QDate(2026, 3, 10), 95);
    QStringList lines;
    for (const auto& e : world()) lines << lineOf(e);
    for (const auto& e : regional()) lines << lineOf(e);
    // The variable must point at the source tree; without it the path starts at the root and the
    // open below fails, naming the path.
    const QString path =
        qEnvironmentVariable("KRV_SOURCE_DIR") + "/tests/features/friends/golden/week11_95min_boards.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList golden = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // On a mismatch the actual board is saved in the temp folder, in the same one-line-per-entry
    // form, so it can be compared with the stored file.
    if (golden != lines) {
        QFile out(QDir::temp().filePath("week11_95min_boards.actual.txt"));
        if (out.open(QIODevice::WriteOnly)) out.write(lines.join('\n').toUtf8() + '\n');
        qWarning("actual board written to %s", qPrintable(out.fileName()));
    }
    EXPECT_EQ(golden, lines);
}

TEST_F(LeaderboardServiceTest, ServerAnswersAreReadByTheTable) {
    signIn();
    // Covers the reading rules in one answer. Items that are not objects are skipped but still
    // count as positions, so Zoé at index 1 gets the default rank 2 and the last object, at index
    // 4, becomes rank 5 and "Joueur #5". Fractions are cut, not rounded: 9.9 gives 9 and 125.7
    // gives 125. A null frame counts as absent.
    answer(R"({"data":{"entries":[7,{"username":"Zoé"},"x",
        {"rank":9.9,"username":"Lina","weekMinutes":125.7,"level":4,"avatarId":"avatar_fox","frameId":"gold",
         "petId":"pet_cat","isCurrentUser":true},{"frameId":null}]}})");
    LogCapture log;
    const auto board = world();
    ASSERT_EQ(board.size(), 3);
    EXPECT_EQ(board[0], (LeaderboardEntry{2, "Zoé", 0, 1, "avatar_cat", {}, {}, false, false}));
    EXPECT_EQ(board[1], (LeaderboardEntry{9, "Lina", 125, 4, "avatar_fox", "gold", "pet_cat", true, false}));
    EXPECT_EQ(board[2], (LeaderboardEntry{5, "Joueur #5", 0, 1, "avatar_cat", {}, {}, false, false}));
    EXPECT_TRUE(log.lines().filter("[Leaderboard]").isEmpty());

    const auto request = server.lastRequest("/api/friends/leaderboard");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query.queryItemValue("friendsOnly"), "false");
    EXPECT_EQ(request->query.queryItemValue("limit"), "100");
    regional();
    EXPECT_EQ(server.lastRequest("/api/friends/leaderboard")->query.queryItemValue("limit"), "50");
    const auto friendsBoard = friends();
    EXPECT_EQ(friendsBoard.size(), 3) << "a server board is shown as it came, without a row added";
    EXPECT_EQ(server.lastRequest("/api/friends/leaderboard")->query.queryItemValue("friendsOnly"), "true");
}

TEST_F(LeaderboardServiceTest, BadOrEmptyAnswersFallBackAndOnlyFailuresAreLogged) {
    signIn();
    // An answer with no usable entries falls back silently, whereas a field of the wrong type or
    // an error status falls back with a warning. These bodies have no "data" wrapper, unlike the
    // one in the previous test, so both shapes have to be read.
    const struct {
        const char* body;
        int status;
        bool logged;
    } cases[] = {
        {R"({"entries":[]})", 200, false},
        {R"({"other":[{"username":"x"}]})", 200, false},
        {R"({"entries":{"username":"x"}})", 200, false},
        {R"({"entries":[1,2,"three"]})", 200, false},
        {R"({"entries":[{"username":"x","weekMinutes":"12"}]})", 200, true},
        {R"({"entries":[{"username":42}]})", 200, true},
        {R"({"entries":[{"isCurrentUser":"yes"}]})", 200, true},
        {R"({"message":"down"})", 503, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.route("GET", "/api/friends/leaderboard", TestResponse::json(c.body, c.status));
        LogCapture log;
        const auto w = world();
        const auto r = regional();
        const auto f = friends();
        EXPECT_EQ(w.size(), 101);
        EXPECT_EQ(r.size(), 51);
        ASSERT_EQ(f.size(), 1) << "no friend statistics: the user alone";
        EXPECT_TRUE(f[0].isCurrentUser);
        EXPECT_EQ(f[0].rank, 1);
        // Three boards are fetched per case, each expected to warn once, so the total of 3 × n
        // also rules out other leaderboard lines.
        const int n = c.logged ? 1 : 0;
        EXPECT_EQ(log.count(kWorldFailed), n);
        EXPECT_EQ(log.count(kRegionalFailed), n);
        EXPECT_EQ(log.count(kFriendsFailed), n);
        EXPECT_EQ(log.lines().filter("[Leaderboard]").size(), 3 * n);
    }
}

TEST_F(LeaderboardServiceTest, SignedOutAsksNothing) {
    world();
    friends();
    EXPECT_TRUE(server.requests().isEmpty());
}

// Sorting by minutes gives 600, 250, 200, 90, with the user third. Levels come from the minutes
// (250 gives 4, 90 gives 1), not from the stored 9. A pending friend is ranked like an accepted
// one.
TEST_F(LeaderboardServiceTest, TheLocalFriendsBoardRanksEveryStatisticsRowWithTheUser) {
    watched(QDate(2026, 3, 9), 200);
    const qint64 lina = addRow(1, "KRV-AAAA-2222", "accepted");
    const qint64 gone = addRow(1, "KRV-BBBB-2222", "accepted");
    const qint64 other = addRow(1, "KRV-CCCC-2222", "pending_sent", true);
    // Sets the avatar on the friend row; Lina's statistics have an empty avatar, so the board has
    // to fall back to this one.
    runTask(db->customStatement(
        QStringLiteral("UPDATE friends SET friend_avatar_id = 'animaux_loup' WHERE id = %1").arg(lina).toUtf8()));
    auto stats = [&](qint64 id, qint64 week, const QString& avatar, const QString& frame, bool demo) {
        FriendStatsTableCompanion s;
        s.friendId = id;
        s.weekMinutes = week;
        s.level = 9; // the stored level is not used
        s.avatarId = avatar;
        s.frameId = frame;
        s.isDemo = demo;
        runTask(db->insertRow(s));
    };
    stats(lina, 90, "", "none", false);
    stats(gone, 600, "", "", false);
    stats(other, 250, "cinema_star", "", true);
    // Deletes the friend after its statistics were stored. The statistics row outlives it and is
    // still ranked, under the fallback name "Ami #" plus the id and the default avatar.
    runTask(db->social().deleteFriend(gone));

    const auto board = friends();
    ASSERT_EQ(board.size(), 4);
    const QStringList expected{
        QStringLiteral("1 Ami #%1 600 10 avatar_cat").arg(gone),
        QStringLiteral("2 Ami KRV-CCCC-2222 250 4 cinema_star"),
        QStringLiteral("3 Utilisateur 200 3 avatar_cat *"),
        QStringLiteral("4 Ami KRV-AAAA-2222 90 1 animaux_loup"),
    };
    QStringList lines;
    for (const auto& e : board) lines << lineOf(e);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(board[3].frameId, "none");
    EXPECT_FALSE(board[0].frameId) << "an empty frame is absent";
    EXPECT_TRUE(board[1].isDemo);
    EXPECT_FALSE(board[3].isDemo);
}

// Each viewer who opened the friends screen has the five demo friends of their own: the board lists the watching
// viewer's, each friend once.
TEST_F(LeaderboardServiceTest, TheFriendsBoardListsEachFriendOfTheWatchingViewerOnce) {
    // Both viewers are seeded before any board is read, so a query that ignored the viewer would
    // list friends twice.
    for (const qint64 viewer : {1, 2}) ASSERT_EQ(runTask(DemoFriendsSeeder::seed(*db, viewer, *clock)), 5);
    const qint64 mine = addRow(2, "KRV-DDDD-2222", "accepted");
    addStats(mine, 30);
    for (const qint64 viewer : {1, 2}) {
        SCOPED_TRACE(viewer);
        watching(viewer);
        QStringList names;
        for (const auto& e : friends())
            if (!e.isCurrentUser) names << e.name;
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(", ").toStdString();
        // Viewer 2 has the five demo friends plus the one added above; viewer 1 must not see that
        // one.
        EXPECT_EQ(names.size(), viewer == 1 ? 5 : 6);
        EXPECT_EQ(names.contains("Ami KRV-DDDD-2222"), viewer == 2);
    }
}

TEST_F(LeaderboardServiceTest, ASignedInUserWithAnEmptyBoardSeesTheLocalOneWithTheirRow) {
    signIn();
    answer(R"({"entries":[]})");
    addStats(addRow(1, "KRV-AAAA-2222", "accepted"), 30);
    const auto board = friends();
    ASSERT_EQ(board.size(), 2);
    EXPECT_TRUE(std::any_of(board.begin(), board.end(), [](const auto& e) { return e.isCurrentUser; }));
    // Exactly one request: the empty answer is not retried, and signing in through the store does
    // not contact the server.
    EXPECT_EQ(server.requests().size(), 1);
}
