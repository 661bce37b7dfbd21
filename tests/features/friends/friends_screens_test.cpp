/*
 * Loads the friends, leaderboard and add-friend screens from QML and operates them with clicks,
 * key events and direct calls. The fixture fills the service locator that the screens draw their
 * services from, with the real repository wrapped in one that can be told to fail. Checks go both
 * ways: the visible items are compared with the models and controllers behind them, and the stored
 * rows with what was entered. Work is asynchronous, so a step that starts some is followed by a
 * wait on its visible result.
 */
#include "support/qml_harness.h"
#include "friends_fixture.h"
#include "core/database/social_queries.h"

#include "app/frame_qml.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/security/secure_storage.h"
#include "core/state/friend_activity_state.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/friends/data/friend_repository_impl.h"
#include "features/friends/data/leaderboard_service.h"
#include "features/friends/presentation/add_friend_page.h"
#include "features/friends/presentation/friend_list_model.h"
#include "features/friends/presentation/friends_bloc.h"
#include "features/friends/presentation/friends_format.h"
#include "features/friends/presentation/leaderboard_model.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/log_capture.h"
#include "support/test_http_server.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngineExtensionPlugin>

// The QML module is linked statically and would otherwise not be registered; `import Korvalune` in
// the scenes depends on it.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// A missing item gives a placeholder text, so the comparison fails with a readable message and the
// test does not crash.
QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
// False for a missing item as well as a hidden one. A negative check therefore holds in both
// cases, and a positive one needs the item to exist.
bool shown(QQuickItem* item) { return item && item->isVisible(); }
// Null in, null out, so lookups can be nested inside the two helpers above. The search follows
// QObject parents, which for items made by a view can differ from the visual tree.
QQuickItem* child(QQuickItem* item, const char* name) { return item ? item->findChild<QQuickItem*>(name) : nullptr; }

// The real repository; the code read fails while `failCode` is set.
class FlakyRepository final : public FriendRepository {
public:
    explicit FlakyRepository(std::shared_ptr<FriendRepository> inner) : inner_(std::move(inner)) {}
    QCoro::Task<FriendCode> getOrCreateFriendCode(qint64 subProfileId) override {
        // This is a plain function that passes on the inner task, not a coroutine, so the
        // exception leaves the call itself before there is a task to await.
        if (failCode) throw std::runtime_error("disque illisible");
        return inner_->getOrCreateFriendCode(subProfileId);
    }
    QCoro::Task<Friend> addFriend(qint64 subProfileId, QString code, QString name) override {
        return inner_->addFriend(subProfileId, code, name);
    }
    QCoro::Task<> acceptFriendRequest(qint64 id) override { return inner_->acceptFriendRequest(id); }
    QCoro::Task<> rejectFriendRequest(qint64 id) override { return inner_->rejectFriendRequest(id); }
    QCoro::Task<> removeFriend(qint64 id) override { return inner_->removeFriend(id); }
    QCoro::Task<> blockFriend(qint64 id) override { return inner_->blockFriend(id); }
    QueryStream<QList<Friend>> watchFriends(qint64 subProfileId, FriendStatus status) override {
        return inner_->watchFriends(subProfileId, status);
    }
    QueryStream<QList<FriendActivity>> watchFriendActivities(qint64 subProfileId) override {
        return inner_->watchFriendActivities(subProfileId);
    }
    QueryStream<QList<FriendStats>> watchAllFriendStats() override { return inner_->watchAllFriendStats(); }
    QCoro::Task<int> seedDemoFriends(qint64 subProfileId) override { return inner_->seedDemoFriends(subProfileId); }
    // Read at each call, so a test can clear it while the screen is open and then press retry.
    bool failCode = false;

private:
    std::shared_ptr<FriendRepository> inner_;
};

} // namespace

TEST(FriendsFormatting, MinutesLevelsAndInitials) {
    // The two formats agree below an hour and differ above it: 125 minutes is "2h5m" for today,
    // but "2h05" for the week, where the minutes are padded to two digits. Whole hours lose the
    // minutes in the first and keep "00" in the second.
    const struct {
        qint64 minutes;
        const char* today;
        const char* week;
    } minutes[] = {{0, "0m", "0m"},      {45, "45m", "45m"},  {59, "59m", "59m"},    {60, "1h", "1h00"},
                   {61, "1h1m", "1h01"}, {120, "2h", "2h00"}, {125, "2h5m", "2h05"}, {605, "10h5m", "10h05"}};
    for (const auto& c : minutes) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(FriendsFormat::formatMinutes(c.minutes), c.today);
        EXPECT_EQ(FriendsFormat::weeklyMinutes(c.minutes), c.week);
    }
    // The steps lie at levels 3, 5 and 8, and below 3 there is no colour. The values on both sides
    // of each step are listed, so a shifted comparison shows up.
    const std::pair<int, const char*> levels[] = {{0, ""},        {1, ""},        {2, ""},
                                                  {3, "#4CAF50"}, {4, "#4CAF50"}, {5, "#4A9EFF"},
                                                  {7, "#4A9EFF"}, {8, "#8B5CF6"}, {10, "#8B5CF6"}};
    for (const auto& [level, colour] : levels) {
        SCOPED_TRACE(level);
        EXPECT_EQ(FriendsFormat::levelColor(level), colour);
    }
    EXPECT_EQ(FriendsFormat::initial(""), "?");
    EXPECT_EQ(FriendsFormat::initial("élodie"), "É");
    // The emoji takes two UTF-16 units, so cutting off the first QChar would leave half a
    // character.
    EXPECT_EQ(FriendsFormat::initial("🎬 club"), "🎬");
}

TEST(FriendsFormatting, RowsDerivePresenceAndPutSentRequestsLast) {
    FriendListModel model;
    // Checks the model's signals and indexes on every change and aborts on the first violation, in
    // addition to the expectations below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto friendOf = [](qint64 id, FriendStatus status) {
        Friend f;
        f.id = id;
        f.friendName = QStringLiteral("F%1").arg(id);
        f.status = status;
        return f;
    };
    auto statsOf = [](qint64 id, qint64 today) {
        FriendStats s;
        s.friendId = id;
        s.todayMinutes = today;
        s.level = 8;
        s.isDemo = true;
        return s;
    };
    // Friend 3 has no entry on purpose, and friend 4 has 30 minutes today although the request is
    // still pending.
    const QMap<qint64, FriendStats> stats{{1, statsOf(1, 12)}, {2, statsOf(2, 0)}, {4, statsOf(4, 30)}};
    model.setFriends(
        {friendOf(1, FriendStatus::accepted), friendOf(2, FriendStatus::accepted), friendOf(3, FriendStatus::accepted)},
        stats, {friendOf(4, FriendStatus::pendingSent)});
    ASSERT_EQ(model.count(), 4);
    const struct {
        qint64 id;
        const char* presence;
        const char* dot;
        bool hasStats;
        bool pending;
    } rows[] = {{1, "watching", "#FFC107", true, false},
                {2, "offline", "", true, false},
                {3, "offline", "", false, false},
                {4, "offline", "", false, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QModelIndex index = model.index(i);
        EXPECT_EQ(index.data(FriendListModel::FriendIdRole).toLongLong(), rows[i].id);
        EXPECT_EQ(index.data(FriendListModel::PresenceRole).toString(), rows[i].presence);
        EXPECT_EQ(index.data(FriendListModel::DotColorRole).toString(), rows[i].dot);
        EXPECT_EQ(index.data(FriendListModel::HasStatsRole).toBool(), rows[i].hasStats);
        EXPECT_EQ(index.data(FriendListModel::PendingRole).toBool(), rows[i].pending);
    }
    EXPECT_EQ(model.index(0).data(FriendListModel::TodayRole).toString(), "12m");
    EXPECT_EQ(model.index(1).data(FriendListModel::TodayRole).toString(), "0m");
}

// The friends screens over a real database, the real repository and controller, and the account
// client talking to a local HTTPS server.
class FriendsScreens : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        // Drops whatever an earlier test registered before this test's services go in.
        serviceLocator().reset();
        ASSERT_TRUE(server.listenTls(TestTls::material()));
        // Needs the clock from the base class and the port of the listening server, so both steps
        // above come first.
        api = accountClientFor(server, clock, store);
        repo = std::make_shared<FlakyRepository>(std::make_shared<FriendRepositoryImpl>(local, api));
        leaderboard = std::make_shared<LeaderboardService>(db, prefs, api, clock);
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        auth->setState(AuthStatus::authenticated, 1);
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        l.registerSingleton<FriendRepository>(std::static_pointer_cast<FriendRepository>(repo));
        l.registerSingleton<SubProfileService>(subProfiles);
        l.registerSingleton<LeaderboardService>(leaderboard);
        // A factory, not a singleton: each screen that asks gets a new controller, while
        // repository and activity state are shared.
        l.registerFactory<FriendsBloc>([this] { return std::make_shared<FriendsBloc>(repo, activity); });
    }
    void TearDown() override {
        // The screen goes first, as its items use the controllers and services released below.
        // Draining the events then lets deferred deletions run while the locator and the database
        // still exist.
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        FriendsTest::TearDown();
    }

    QQuickItem* loadFriends(int width = 1000, int height = 900) {
        auto* screen = scene.load("import Korvalune\nFriendsScreen {}", width, height);
        if (!screen) return nullptr;
        // Fetched anew on every load, since the controller belongs to the screen just created.
        controller = screen->property("controller").value<QObject*>();
        // Uses EXPECT because GoogleTest's ASSERT macros return without a value and cannot stand
        // in a function with a result. After a timeout the screen is still returned and the test
        // goes on.
        EXPECT_TRUE(spinUntil([&] { return status() == LoadStatus::Success; })) << scene.errors.toStdString();
        return screen;
    }
    LoadStatus::Value status() const {
        return controller ? controller->property("status").value<LoadStatus::Value>() : LoadStatus::Initial;
    }
    // Looks in the loaded scene by object name, which carries the row's id; the result is null
    // once the tile is gone.
    QQuickItem* tile(qint64 id) { return scene.find(qPrintable(QStringLiteral("friendTile_%1").arg(id))); }
    // Counts rows in the model, so it does not depend on which tiles the view has created.
    int tileCount() { return controller->property("friends").value<FriendListModel*>()->count(); }
    // The leaderboard tab's controller once its three rankings have come.
    QObject* loadedBoards() {
        QObject* boards = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            // Looked up again at each turn, since the tab and its controller may not exist yet
            // when the waiting starts.
            auto* tab = scene.find("leaderboardTab");
            boards = tab ? tab->property("controller").value<QObject*>() : nullptr;
            return boards && !boards->property("loading").toBool();
        }));
        return boards;
    }
    void chooseTab(const char* name) {
        click(scene.find(name));
        drainEvents();
    }
    void signIn() { signInTo(*store); }

    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<FlakyRepository> repo;
    std::shared_ptr<LeaderboardService> leaderboard;
    std::shared_ptr<SubProfileService> subProfiles = std::make_shared<SubProfileService>();
    std::shared_ptr<FriendActivityState> activity = std::make_shared<FriendActivityState>();
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    TestHttpServer server;
    QmlScene scene;
    // Borrowed from the loaded screen; null until `loadFriends` or a test sets it.
    QObject* controller = nullptr;
};

TEST_F(FriendsScreens, FiveDemoFriendsThenTheSentRequestAndTheMenuTakesRowsOut) {
    // Without an active viewer everything belongs to viewer -1.
    const qint64 sent = runTask(local->addFriend(-1, "KRV-ZZZZ-2345", "Zoé")).id;
    const qint64 nameless = addRow(-1, "KRV-YYYY-2345", "accepted");
    // `addRow` gives each friend a name, so the empty one has to be written afterwards, before the
    // screen loads.
    runTask(db->customStatement(
        QStringLiteral("UPDATE friends SET friend_name = '' WHERE id = %1").arg(nameless).toUtf8()));
    auto* screen = loadFriends();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    // Five demo friends, the nameless friend and the sent request.
    ASSERT_EQ(tileCount(), 7);
    EXPECT_EQ(textOf(child(scene.find("friendCodeCard"), "friendCodeText")),
              runTask(local->getOrCreateFriendCode(-1)).code);

    // The sent request comes last: its own subtitle, no dot, no badge.
    auto* model = controller->property("friends").value<FriendListModel*>();
    EXPECT_EQ(model->index(6).data(FriendListModel::FriendIdRole).toLongLong(), sent);
    auto* pending = tile(sent);
    ASSERT_TRUE(pending);
    EXPECT_EQ(textOf(child(pending, "friendSubtitle")), S::of()->friendRequestSent());
    EXPECT_FALSE(shown(child(pending, "friendDot")));
    EXPECT_FALSE(shown(child(pending, "friendLevelBadge")));

    // A friend without statistics or name: "?", the grey dot, offline, no badge.
    auto* bare = tile(nameless);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->property("initial").toString(), "?");
    EXPECT_TRUE(shown(child(bare, "friendDot")));
    // The grey is compared with the subtitle's colour and not with a fixed value, so a change of
    // theme does not break the check.
    EXPECT_EQ(child(bare, "friendDot")->property("color").value<QColor>(),
              child(bare, "friendSubtitle")->property("color").value<QColor>())
        << "the secondary text colour";
    EXPECT_EQ(textOf(child(bare, "friendSubtitle")), S::of()->friendOffline());
    EXPECT_FALSE(shown(child(bare, "friendLevelBadge")));

    // A demo friend: badge in its level colour, minutes and title shown.
    const qint64 demo = model->index(0).data(FriendListModel::FriendIdRole).toLongLong();
    auto* first = tile(demo);
    EXPECT_TRUE(shown(child(first, "friendLevelBadge")));
    EXPECT_TRUE(shown(child(first, "friendStatsRow")));
    // The statistics row takes the place of the subtitle, so the two are not shown together.
    EXPECT_FALSE(shown(child(first, "friendSubtitle")));

    // Remove and block act at once, without a question.
    for (const char* entry : {"friendMenuRemove", "friendMenuBlock"}) {
        SCOPED_TRACE(entry);
        // Read again in each pass, because the first pass has taken the former first row out.
        const qint64 id = model->index(0).data(FriendListModel::FriendIdRole).toLongLong();
        const int before = tileCount();
        click(child(tile(id), "friendMenuButton"));
        auto* item = scene.find(entry);
        // The menu entry may be created when the menu opens, so the pointer is refreshed inside
        // the wait; the click below then uses the item that was found visible.
        ASSERT_TRUE(spinUntil([&] { return (item = scene.find(entry)) && item->isVisible(); }));
        click(item);
        ASSERT_TRUE(spinUntil([&] { return tileCount() == before - 1; }));
        EXPECT_FALSE(tile(id));
    }
}

TEST_F(FriendsScreens, RequestsAreAcceptedIntoTheFriendsTab) {
    const qint64 asking = addRow(-1, "KRV-RRRR-2345", "pending_received");
    auto* screen = loadFriends();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    chooseTab("friendsTab1");
    auto* request = scene.find(qPrintable(QStringLiteral("requestTile_%1").arg(asking)));
    ASSERT_TRUE(shown(request));
    EXPECT_FALSE(shown(scene.find("noRequests")));
    // Accepting changes the stored row, and the watched lists bring the result back: the request
    // leaves this tab and a tile with the same id appears among the friends.
    click(child(request, "requestAccept"));
    ASSERT_TRUE(spinUntil([&] { return shown(scene.find("noRequests")); }));
    EXPECT_EQ(textOf(scene.find("noRequests")), S::of()->pendingRequests());
    // Asks for existence alone, since the friends tab is not the current one here.
    EXPECT_TRUE(tile(asking));
}

TEST_F(FriendsScreens, AFailingStartShowsTheErrorAndRetryLoads) {
    repo->failCode = true;
    LogCapture log;
    // Loaded directly, because `loadFriends` expects the start to succeed.
    auto* screen = scene.load("import Korvalune\nFriendsScreen {}", 1000, 800);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    controller = screen->property("controller").value<QObject*>();
    ASSERT_TRUE(spinUntil([&] { return status() == LoadStatus::Error; }));
    EXPECT_TRUE(shown(scene.find("friendsError")));
    // The screen shows the general message, while the exception's own text goes to the log.
    EXPECT_EQ(controller->property("errorMessage").toString(), S::of()->failureUnknown());
    EXPECT_TRUE(log.lines().join('\n').contains("disque illisible"));
    // Cleared before the click, so that the retry already meets a working repository.
    repo->failCode = false;
    click(child(scene.find("friendsError"), "errorRetry"));
    ASSERT_TRUE(spinUntil([&] { return status() == LoadStatus::Success; }));
    EXPECT_FALSE(shown(scene.find("friendsError")));
    // The retry runs the whole start, including the seeding of the demo friends.
    EXPECT_EQ(tileCount(), 5);
}

TEST_F(FriendsScreens, GeneratedBoardsAreMarkedAndServerBoardsAreNot) {
    auto* screen = loadFriends();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    chooseTab("friendsTab2");
    // Signed out, so the rankings are made up locally and must say so, in a notice above the board
    // and a badge on the row.
    QObject* boards = loadedBoards();
    ASSERT_TRUE(boards);
    EXPECT_EQ(boards->property("worldBoard").value<LeaderboardModel*>()->count(), 101);
    chooseTab("boardTab1");
    auto* regional = scene.find("regionalBoard");
    ASSERT_TRUE(spinUntil([&] { return shown(regional); }));
    EXPECT_TRUE(shown(child(regional, "boardNotice")));
    EXPECT_EQ(textOf(child(regional, "boardNotice")), S::of()->generatedRankingNotice());
    // Board rows are searched through the visual tree, as a view's delegates need not be QObject
    // children of the board.
    auto* top = QmlScene::findVisual(regional, "boardRow_0");
    ASSERT_TRUE(top);
    EXPECT_TRUE(shown(child(top, "rowDemoBadge")));

    // Signed in: the service's boards, neither notice nor badge.
    scene.root.reset();
    signIn();
    server.route("GET", "/api/friends/leaderboard",
                 TestResponse::json(R"({"entries":[{"username":"Lina","weekMinutes":300,"isCurrentUser":true}]})"));
    ASSERT_TRUE(loadFriends()) << scene.errors.toStdString();
    chooseTab("friendsTab2");
    boards = loadedBoards();
    ASSERT_TRUE(boards);
    auto* friendsBoard = scene.find("friendsBoard");
    ASSERT_TRUE(spinUntil([&] { return shown(friendsBoard); }));
    EXPECT_FALSE(shown(child(friendsBoard, "boardNotice")));
    auto* row = QmlScene::findVisual(friendsBoard, "boardRow_0");
    ASSERT_TRUE(row);
    EXPECT_FALSE(shown(child(row, "rowDemoBadge")));
    // The 300 minutes of the server's entry in the weekly format: five hours and a padded 00.
    EXPECT_EQ(textOf(child(row, "rowMinutes")), "5h00");
}

TEST_F(FriendsScreens, AFailingFallbackShowsAnErrorAndRetryLoadsTheBoards) {
    runTask(db->social().getAllFriendStats()); // opens the database
    // Signed out, the boards depend on the local statistics, and without the table under its own
    // name that query fails.
    runTask(db->customStatement("ALTER TABLE friend_stats_table RENAME TO kept_aside"));
    // The tab is loaded alone, so no friends controller starts and no demo friends are seeded.
    auto* screen = scene.load("import Korvalune\nLeaderboardTab {}", 900, 700);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* boards = screen->property("controller").value<QObject*>();
    ASSERT_TRUE(spinUntil([&] { return !boards->property("loading").toBool(); }));
    EXPECT_TRUE(shown(scene.find("leaderboardError")));
    EXPECT_FALSE(shown(scene.find("leaderboardLoading")));

    // The table returns under its old name with its contents, so the retry has something to read.
    runTask(db->customStatement("ALTER TABLE kept_aside RENAME TO friend_stats_table"));
    click(child(scene.find("leaderboardError"), "errorRetry"));
    ASSERT_TRUE(spinUntil([&] { return !boards->property("loading").toBool(); }));
    EXPECT_FALSE(shown(scene.find("leaderboardError")));
    // No friend was stored in this test, and the board still has one entry.
    EXPECT_EQ(boards->property("friendsBoard").value<LeaderboardModel*>()->count(), 1);
}

TEST_F(FriendsScreens, RowsShowMedalsRanksTheOwnHighlightAndCutLongNames) {
    // Ranks 1 to 3 show a medal and higher ones a number. Rank 0 is written "#0" but sits in the
    // medal's item, so the choice of item follows the rank being at most 3. Ranks 1 and 51 are the
    // viewer's own, to test the highlight with and without a medal.
    const struct {
        int rank;
        bool own;
        const char* cell;
        bool medal;
    } cases[] = {{1, true, "🥇", true}, {2, false, "🥈", true}, {3, false, "🥉", true},
                 {4, false, "#4", false}, {0, false, "#0", true},   {51, true, "#51", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        auto* row =
            scene.load(QStringLiteral("import Korvalune\nLeaderboardRow { rank: %1; isCurrentUser: %2; name: \"%3\"; "
                                      "level: 8; levelColor: \"#8B5CF6\"; weekText: \"2h05\" }")
                           .arg(c.rank)
                           .arg(c.own ? "true" : "false")
                           .arg(QString(200, QChar('W')))
                           .toUtf8(),
                       360, 60);
        ASSERT_TRUE(row) << scene.errors.toStdString();
        // Renders a frame, so that the layout is settled before sizes and truncation are read.
        scene.window->grabWindow();
        auto* medal = child(row, "rowMedal");
        auto* rankText = child(row, "rowRank");
        EXPECT_EQ(shown(medal), c.medal);
        EXPECT_EQ(shown(rankText), !c.medal);
        EXPECT_EQ(textOf(c.medal ? medal : rankText), c.cell);
        // The own row is tinted wherever it stands, medals included.
        const QColor tint = row->property("color").value<QColor>();
        // The opacity is compared with a tolerance, because QColor stores it in whole steps and
        // 0.15 does not come back exactly.
        EXPECT_EQ(tint.name() == "#4a9eff" && qAbs(tint.alphaF() - 0.15) < 0.01, c.own);
        EXPECT_EQ(row->property("border").value<QObject*>()->property("width").toReal() > 0, c.own);
        auto* name = child(row, "rowName");
        EXPECT_TRUE(name->property("truncated").toBool());
        EXPECT_EQ(name->property("lineCount").toInt(), 1);
        auto* minutes = child(row, "rowMinutes");
        // The right edge of the minutes in the row's coordinates. Were the long name to push them
        // out, this would exceed the row's width.
        const QPointF end = minutes->mapToItem(row, QPointF(minutes->width(), 0));
        EXPECT_LE(end.x(), row->width()) << "the minutes stay in view";
        EXPECT_GT(minutes->width(), 0);
        EXPECT_EQ(child(row, "rowLevel")->property("color").value<QColor>(), QColor("#8B5CF6"));
    }
}

// ---- add friend ----

class AddFriendScreenTest : public FriendsScreens {
protected:
    QQuickItem* loadAdd() {
        // The friends screen is put below the add screen, so that closing has a place to return
        // to. The short closeDelay keeps the tests from waiting out the normal pause.
        frameRouter()->go("/friends");
        frameRouter()->push("/friends/add");
        auto* screen = scene.load("import Korvalune\nAddFriendScreen { closeDelay: 10 }", 900, 800);
        if (!screen) return nullptr;
        page = screen->property("page").value<AddFriendPage*>();
        // Loading also ends when the code could not be read, so this helper serves the failing
        // case too.
        EXPECT_TRUE(spinUntil([&] { return !page->loading(); })) << scene.errors.toStdString();
        return screen;
    }
    QString location() { return frameRouter()->current().pattern; }
    AddFriendPage* page = nullptr;
};

TEST_F(AddFriendScreenTest, ACodeTypedLooselyIsStoredCleanAndTheScreenCloses) {
    auto* screen = loadAdd();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    EXPECT_EQ(location(), "/friends/add");
    // Submitted past the input field, whose filter would drop the spaces. The page must trim both
    // texts and put the code in upper case.
    page->submit(" krv-abcd-efgh ", "  Zoé ");
    auto* snack = scene.find("friendsSnack");
    // The message is checked first, because the screen closes by itself shortly afterwards.
    ASSERT_TRUE(spinUntil([&] { return shown(snack); }));
    EXPECT_EQ(snack->property("message").toString(), S::of()->friendRequestSent());
    EXPECT_EQ(snack->property("color").value<QColor>(), QColor("#4CAF50"));
    ASSERT_TRUE(spinUntil([&] { return location() == "/friends"; }));
    const auto rows = friendRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].friendCode, "KRV-ABCD-EFGH");
    EXPECT_EQ(rows[0].friendName, "Zoé");
    EXPECT_EQ(rows[0].status, "pending_sent");
    EXPECT_EQ(rows[0].subProfileId, -1);
}

TEST_F(AddFriendScreenTest, RefusalsShowTheirOwnMessages) {
    auto* screen = loadAdd();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    addRow(-1, "KRV-DDDD-2345", "accepted");
    const QString own = page->myCode();
    const struct {
        QString code;
        QString name;
        // The first two codes break the format, one too short and one with a 1. The blank name is
        // caught although the code is good, and is answered with the field's label. The last two
        // are well-formed but refused on storing, and are typed in lower case to show that the
        // comparison ignores it.
        QString message;
    } cases[] = {
        {"KRV-ABCD", "Zoé", S::of()->friendCodeInvalid()},
        {"KRV-ABCD-EFG1", "Zoé", S::of()->friendCodeInvalid()},
        {"KRV-ABCD-EFGH", "   ", S::of()->friendName()},
        {own.toLower(), "Moi", S::of()->ownFriendCode()},
        {"krv-dddd-2345", "Encore", S::of()->friendAlreadyAdded()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        page->submit(c.code, c.name);
        ASSERT_TRUE(spinUntil([&] { return !page->submitting(); }));
        EXPECT_EQ(page->errorText(), c.message);
        EXPECT_EQ(textOf(scene.find("addFriendError")), c.message);
        EXPECT_TRUE(shown(scene.find("addFriendError")));
    }
    // The row inserted above is still the only one, and the screen has stayed open.
    EXPECT_EQ(friendRows().size(), 1);
    EXPECT_EQ(location(), "/friends/add");
}

TEST_F(AddFriendScreenTest, TheCodeFieldTakesOnlyCodeCharactersUpToThirteen) {
    auto* screen = loadAdd();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* field = scene.find("addFriendCode");
    ASSERT_TRUE(field);
    // Key events sent to the window go to the item with the focus, so the field must have it.
    field->forceActiveFocus();
    // Seventeen keys: the space, the exclamation mark and the underscore are dropped, which leaves
    // 14 characters, and the final 2 falls beyond the limit of 13. Lower case is kept in the
    // field.
    for (QChar ch : QStringLiteral("k r!v-ab_cd-efgh2")) {
        // Letters are counted from Key_A, so k gives Key_A + 10, which is Key_K; for the other
        // characters used here the Qt key code equals the ASCII code. The text typed comes from
        // the event's last argument.
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(scene.window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(scene.window.get(), &release);
    }
    EXPECT_EQ(field->property("text").toString(), "krv-abcd-efgh");
}

TEST_F(AddFriendScreenTest, CopyPutsTheCodeOnTheClipboardWithoutItsExclamation) {
    auto* screen = loadAdd();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* copy = scene.find("friendCodeCopy");
    ASSERT_TRUE(copy);
    // The button reuses the confirmation text with the mark removed, while the message after the
    // click shows it whole.
    EXPECT_EQ(textOf(copy), QString(S::of()->friendCodeCopied()).remove('!'));
    EXPECT_EQ(textOf(copy), "Code ami copié ") << "the French label keeps its space";
    click(copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->myCode());
    EXPECT_EQ(scene.find("friendsSnack")->property("message").toString(), S::of()->friendCodeCopied());
}

TEST_F(AddFriendScreenTest, AFailingCodeLoadShowsTheErrorAndRetryFillsTheCard) {
    repo->failCode = true;
    auto* screen = loadAdd();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    EXPECT_TRUE(shown(scene.find("addFriendLoadError")));
    EXPECT_FALSE(shown(scene.find("addFriendLoading")));
    repo->failCode = false;
    click(child(scene.find("addFriendLoadError"), "errorRetry"));
    // Both conditions are needed: loading alone is already false after the failed attempt, so the
    // error text has to be gone as well.
    ASSERT_TRUE(spinUntil([&] { return !page->loading() && page->loadError().isEmpty(); }));
    // The card must show the stored code, and asking the data source again returns that same one.
    EXPECT_EQ(textOf(child(scene.find("friendCodeCard"), "friendCodeText")),
              runTask(local->getOrCreateFriendCode(-1)).code);
    EXPECT_TRUE(shown(scene.find("friendCodeCard")));
}
