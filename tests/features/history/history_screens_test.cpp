/*
 * Drives the history and activity log screens through clicks and checks what the user would see
 * and where the router ends up. The fixture puts a database, preferences, the parental lock and a
 * fake clock into the service locator; a test then seeds rows, loads a QML screen and reads its
 * controller and models. Database streams, lock changes and clears reach the models through the
 * event loop, so results are polled with spinUntil rather than read straight after the action.
 * Services must be registered before a screen loads, and the controller and dialog pointers belong
 * to the latest loadHistory() call. Two tests also run an ActivityLogController without a screen.
 */
#include "support/qml_harness.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/database/viewer_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_history.h"
#include "core/parental/parental_control.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/state/player_args.h"
#include "core/stats/stats_tracker.h"
#include "features/history/data/history_repository_impl.h"
#include "features/history/presentation/activity_log_controller.h"
#include "features/history/presentation/activity_timeline_model.h"
#include "features/history/presentation/history_list_model.h"
#include "features/player/data/playback_repository_impl.h"
#include "features/player/presentation/playback_recorder.h"
#include "features/series/data/series_repository_impl.h"
#include "features/series/presentation/series_detail_controller.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QQmlEngineExtensionPlugin>

// A statically linked QML plugin has to be imported by name, or the linker may drop it and "import
// Korvalune" in the scenes below would find no module.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
// isVisible() is the effective visibility: an item whose parent is hidden counts as not shown, and
// so does a missing one.
bool shown(QQuickItem* item) { return item && item->isVisible(); }
// Searches the whole subtree of one row or card, since names such as rowSubtitle repeat in each
// row. Null passes through, so calls can be nested without checks.
QQuickItem* child(QQuickItem* item, const char* name) { return item ? item->findChild<QQuickItem*>(name) : nullptr; }

// The history screens over a real database file, the real controllers and a fake clock.
class HistoryScreens : public ::testing::Test {
protected:
    // Starts from an empty locator, then registers what the screens resolve. The lock and the
    // database are built here rather than at their declarations because both take the fake clock.
    void SetUp() override {
        serviceLocator().reset();
        parental = std::make_shared<ParentalControl>(secure, prefs, clock);
        // Few iterations keep setPIN and verifyPIN quick. The setting applies to new PINs, so it
        // has to come before a test calls setPIN.
        parental->setIterationsForNewPins(1000);
        db = std::make_shared<AppDatabase>(clock);
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<ParentalControl>(parental);
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        l.registerSingleton<AppDatabase>(db);
        // A factory, so each resolver builds its own repository, while db and prefs stay shared
        // and writes made by one are seen by the others. The lambda captures the fixture, so the
        // locator must be emptied before the fixture dies.
        l.registerFactory<HistoryRepository>([this] { return std::make_shared<HistoryRepositoryImpl>(db, prefs); });
        l.registerSingleton<StatsTracker>(std::make_shared<StatsTracker>(prefs, nullptr, nullptr, clock));
        auth->setState(AuthStatus::authenticated, 1);
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
    }
    void TearDown() override {
        // The QML tree goes before its window and the events it left are run while the services
        // still exist; the locator is emptied last.
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
    }

    // Adds a channel named after its id, so titles can be foretold: "c1" becomes "Chaîne c1".
    // Without a watched time the channel exists in the catalogue but not in the history.
    void addChannel(const QString& id, const QString& category, std::optional<QDateTime> watched) {
        auto row =
            ChannelsCompanion::insert(id, "Chaîne " + id, "http://127.0.0.1:9/live/{cred}/{cred}/" + id + ".ts",
                                      category, std::optional<QString>("http://127.0.0.1:9/logo/" + id + ".png"));
        row.lastWatched = watched;
        runTask(db->live().upsertChannels({row}));
    }
    // Adds a movie with a resume position in seconds. It takes no watched time: a movie belongs to
    // the history through its position, and the order of the movies tab follows from that too.
    void addMovie(const QString& id, const QString& category, qint64 position, std::optional<qint64> duration) {
        VodItemsCompanion row;
        row.id = id;
        row.name = "Film " + id;
        row.streamUrl = "http://127.0.0.1:9/movie/{cred}/{cred}/" + id + ".mp4";
        row.categoryId = category;
        row.containerExtension = QStringLiteral("mp4");
        row.durationSecs = duration;
        row.lastPosition = position;
        runTask(db->catalogue().upsertVodItems({row}));
    }
    // Adds a series; as with channels, the watched time is what places it in the history.
    void addSeries(const QString& id, const QString& category, std::optional<QDateTime> watched) {
        SeriesItemsCompanion row;
        row.id = id;
        row.name = "Série " + id;
        row.categoryId = category;
        row.lastWatched = watched;
        runTask(db->catalogue().upsertSeriesItems({row}));
    }
    // What a test seeds most: two channels, a movie and a series, one of each in the "adult" category.
    void seed() {
        // At 20:00 this puts c1 at 19:50 and c2 at 18:00, so c1 is listed first. c3 was never
        // watched and must not appear.
        addChannel("c1", "news", clock->now().addSecs(-600));
        addChannel("c2", "adult", clock->now().addSecs(-7200));
        addChannel("c3", "news", std::nullopt);
        addMovie("m1", "films", 125, 5400);
        addMovie("m2", "adult", 60, std::nullopt);
        addSeries("s/1?x", "shows", clock->now().addDays(-2));
    }

    // Loads the screen and keeps its controller and clear dialog for the helpers below. A second
    // call replaces the screen, so item and model pointers taken before it must not be used again.
    QQuickItem* loadHistory() {
        auto* screen = scene.load("import Korvalune\nHistoryScreen {}", 1000, 800);
        if (!screen) return nullptr;
        controller = screen->property("controller").value<QObject*>();
        dialog = screen->property("clearDialog").value<QObject*>();
        return screen;
    }
    // The name is the controller's property: "channels", "movies" or "series". Needs a successful
    // loadHistory() first, as controller is dereferenced unchecked.
    HistoryListModel* model(const char* name) { return controller->property(name).value<HistoryListModel*>(); }
    QStringList titles(const char* name) {
        QStringList out;
        auto* m = model(name);
        for (int i = 0; i < m->rowCount(); ++i) out << m->index(i).data(HistoryListModel::TitleRole).toString();
        return out;
    }
    // Waits until the model has loaded and holds exactly these titles in this order. Testing
    // loaded() as well keeps an expected empty list from matching before the first result arrives.
    bool loadedWith(const char* name, const QStringList& expected) {
        return spinUntil([&] { return model(name)->loaded() && titles(name) == expected; }, std::chrono::seconds(10));
    }
    void chooseTab(int index) {
        click(scene.find(qPrintable(QStringLiteral("historyTab%1").arg(index))));
        drainEvents();
    }
    AppRouter* router() { return serviceLocator().get<AppRouter>().get(); }

    // The evening hour matters: the log test expects "20:00" on a movie's entry.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 10), QTime(20, 0)));
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    std::shared_ptr<AppDatabase> db;
    QmlScene scene;
    // Not owned: the object belongs to the loaded screen and goes with it.
    QObject* controller = nullptr;
    QObject* dialog = nullptr; // the clear question (a popup, not an item)
};

TEST_F(HistoryScreens, RowsResumePlaybackOrOpenTheSeriesAndFollowTheDatabase) {
    seed();
    ASSERT_TRUE(loadHistory()) << scene.errors.toStdString();
    ASSERT_TRUE(loadedWith("channels", {"Chaîne c1", "Chaîne c2"}));
    // Stays attached while the rows are reordered below, and aborts the test if the model
    // announces its changes inconsistently.
    QAbstractItemModelTester tester(model("channels"), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* first = scene.find("channelsRow_0");
    // c1 was watched 600 s ago, which is 10 minutes.
    EXPECT_EQ(textOf(child(first, "rowSubtitle")), S::of()->timeAgoMinutes(10));

    click(first);
    ASSERT_EQ(router()->current().pattern, "/player");
    auto args = PlayerArgs::fromVariant(router()->current().extra);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->streamUrl, "http://127.0.0.1:9/live/{cred}/{cred}/c1.ts")
        << "the stored address: the player fills it";
    EXPECT_TRUE(args->isLive);
    EXPECT_EQ(args->channelId, "c1");
    EXPECT_EQ(args->logoUrl, "http://127.0.0.1:9/logo/c1.png");

    // A channel played while the tab is open moves to the top.
    clock->setNow(clock->now().addSecs(30));
    // The call takes no time, so the fake clock is moved first: c2 goes from two hours ago to
    // 20:00:30 and passes c1, still at 19:50.
    runTask(db->live().updateChannelLastWatched("c2"));
    EXPECT_TRUE(loadedWith("channels", {"Chaîne c2", "Chaîne c1"}));

    // The router has moved to the player, yet the history screen is still there to click: the
    // scene loaded it directly and not through a route.
    chooseTab(1);
    ASSERT_TRUE(loadedWith("movies", {"Film m1", "Film m2"}));
    auto* movie = scene.find("moviesRow_0");
    // 125 s is 2 min 5 s and 5400 s is 1 h 30. m2 has no duration, so its subtitle below is the
    // position alone, 60 s as "1m00s".
    EXPECT_EQ(textOf(child(movie, "rowSubtitle")), "2m05s / 1h30");
    EXPECT_TRUE(shown(child(movie, "rowProgress")));
    EXPECT_EQ(textOf(child(scene.find("moviesRow_1"), "rowSubtitle")), "1m00s");
    EXPECT_FALSE(shown(child(scene.find("moviesRow_1"), "rowProgress"))) << "no duration, no bar";
    click(movie);
    args = PlayerArgs::fromVariant(router()->current().extra);
    ASSERT_TRUE(args);
    EXPECT_FALSE(args->isLive);
    EXPECT_EQ(args->vodId, "m1");
    // The saved position travels with the arguments, so the player resumes where the row says.
    EXPECT_EQ(args->startPosition, 125);

    chooseTab(2);
    ASSERT_TRUE(loadedWith("series", {"Série s/1?x"}));
    click(scene.find("seriesRow_0"));
    EXPECT_EQ(router()->current().pattern, "/series/:id");
    // The id holds a slash and a question mark, both with a meaning in a URL. It must come back
    // whole from the route, not cut at either sign.
    EXPECT_EQ(router()->current().pathParameters.value("id").toString(), "s/1?x");
}

TEST_F(HistoryScreens, FiftyOneMoviesListTheFiftyFurthestFirst) {
    // Positions run from 10 to 510 s in insertion order, so a list that kept that order would
    // fail. The limit of 50 drops Film 1, the least advanced, which leaves Film 51 first and Film
    // 2 last.
    for (int i = 1; i <= 51; ++i) addMovie(QString::number(i), "films", i * 10, 7200);
    ASSERT_TRUE(loadHistory()) << scene.errors.toStdString();
    chooseTab(1);
    ASSERT_TRUE(spinUntil([&] { return model("movies")->count() == 50; }));
    const QStringList listed = titles("movies");
    EXPECT_EQ(listed.first(), "Film 51");
    EXPECT_EQ(listed.last(), "Film 2");
}

TEST_F(HistoryScreens, ClearAsksFirstThenEmptiesEveryTabAndTheLog) {
    seed();
    ASSERT_TRUE(loadHistory()) << scene.errors.toStdString();
    ASSERT_TRUE(loadedWith("channels", {"Chaîne c1", "Chaîne c2"}));
    ASSERT_TRUE(dialog);

    click(scene.find("historyClear"));
    ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    click(scene.find("historyClearCancel"));
    // Waits for the popup to be gone before the next clicks, since a dialog still closing could
    // take them.
    ASSERT_TRUE(popupGone(dialog));
    drainEvents();
    EXPECT_EQ(titles("channels"), (QStringList{"Chaîne c1", "Chaîne c2"})) << "cancel changes nothing";
    // Five entries: c1, c2, m1, m2 and the series. c3 has no watched time and does not count.
    EXPECT_EQ(runTask(db->viewers().getActivityLog()).size(), 5);

    click(scene.find("historyClear"));
    ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    click(scene.find("historyClearConfirm"));
    // Read without spinning: the dialog has to close within the click, not when the clearing ends.
    EXPECT_FALSE(dialog->property("opened").toBool()) << "the dialog closes at once";
    // The channel list can empty while later writes are still running, so the clearing flag must
    // have dropped too before the screen is replaced.
    ASSERT_TRUE(
        spinUntil([&] { return model("channels")->count() == 0 && !controller->property("clearing").toBool(); }));
    EXPECT_FALSE(shown(scene.find("historySnack")));

    // Reopened: three empty tabs, each offering the way home.
    ASSERT_TRUE(loadHistory());
    const char* empties[] = {"channelsEmpty", "moviesEmpty", "seriesEmpty"};
    const QString messages[] = {S::of()->noChannelHistory(), S::of()->noMovieHistory(), S::of()->noSeriesHistory()};
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        chooseTab(tab);
        auto* empty = scene.find(empties[tab]);
        ASSERT_TRUE(spinUntil([&] { return shown(empty); }));
        EXPECT_EQ(empty->property("message").toString(), messages[tab]);
        EXPECT_EQ(textOf(child(empty, "emptyStateAction")), "Commencer à regarder");
    }
    // The loop ended on tab 2, so the series tab is the one whose button can be clicked.
    click(child(scene.find("seriesEmpty"), "emptyStateAction"));
    EXPECT_EQ(router()->current().pattern, "/home");

    auto* log = scene.load("import Korvalune\nActivityLogScreen {}", 1000, 800);
    ASSERT_TRUE(log) << scene.errors.toStdString();
    auto* logController = log->property("controller").value<QObject*>();
    ASSERT_TRUE(
        spinUntil([&] { return logController->property("status").value<LoadStatus::Value>() == LoadStatus::Success; }));
    EXPECT_EQ(logController->property("entryCount").toInt(), 0);
    EXPECT_TRUE(spinUntil([&] { return shown(scene.find("activityEmpty")); }));
}

TEST_F(HistoryScreens, AFailingClearShowsARedSnackBarAndAFailingListItsEmptyState) {
    seed();
    runTask(db->viewers().getActivityLog()); // opens the database
    // Done after seeding, which needs the table. From here reads and writes of series_items fail,
    // while channels and movies still work: the failure stays confined to one tab and one step of
    // the clear.
    runTask(db->customStatement("ALTER TABLE series_items RENAME TO kept_aside"));
    ASSERT_TRUE(loadHistory()) << scene.errors.toStdString();
    ASSERT_TRUE(loadedWith("channels", {"Chaîne c1", "Chaîne c2"}));

    chooseTab(2);
    EXPECT_TRUE(spinUntil([&] { return shown(scene.find("seriesEmpty")); })) << "a failing list shows its empty state";

    chooseTab(0);
    click(scene.find("historyClear"));
    ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    click(scene.find("historyClearConfirm"));
    auto* snack = scene.find("historySnack");
    ASSERT_TRUE(spinUntil([&] { return shown(snack); }));
    EXPECT_EQ(snack->property("kind").toString(), "error");
    EXPECT_EQ(snack->property("color").value<QColor>(), QColor("#FF5C5C"));
    // The message is made with an empty detail and trimmed to get its fixed beginning; the detail
    // that follows in the snack bar is left free.
    EXPECT_TRUE(textOf(child(snack, "snackText")).startsWith(S::of()->errorGeneric("").trimmed()));
    // The writes before the failing one still happened.
    EXPECT_TRUE(spinUntil([&] { return model("channels")->count() == 0; }));
}

TEST_F(HistoryScreens, LockedCategoriesLeaveTheOpenTabAndTheLogWhenLocked) {
    seed();
    // Gives the third tab an adult row as well, so locking has something to remove from each: c2,
    // m2 and s2.
    addSeries("s2", "adult", clock->now().addDays(-1));
    prefs->setInt("active_profile_id", 1);
    // Naming the locked categories does not lock by itself: no PIN exists yet, so the adult rows
    // are still listed.
    runTask(parental->setLockedCategories({"adult"}));
    ASSERT_FALSE(parental->isLocked());
    ASSERT_TRUE(loadHistory()) << scene.errors.toStdString();
    ASSERT_TRUE(loadedWith("channels", {"Chaîne c1", "Chaîne c2"}));

    ActivityLogController log;
    // Built without a screen, so the log can be watched while the history screen stays open; both
    // share the same lock, database and preferences.
    log.setDependencies({std::make_shared<HistoryRepositoryImpl>(db, prefs), nullptr, prefs, clock, parental});
    log.load();
    ASSERT_TRUE(spinUntil([&] { return log.status() == LoadStatus::Success; }));
    EXPECT_EQ(log.entryCount(), 6);

    runTask(parental->setPIN("1234")); // locks, and says so
    ASSERT_TRUE(parental->isLocked());
    EXPECT_TRUE(loadedWith("channels", {"Chaîne c1"})) << "gone from the open tab";
    // Six entries less the three adult ones leaves c1, m1 and the first series, without load()
    // being called again.
    EXPECT_TRUE(spinUntil([&] { return log.entryCount() == 3; })) << "gone from the log";

    chooseTab(1);
    EXPECT_TRUE(loadedWith("movies", {"Film m1"})) << "absent from a tab opened while locked";
    chooseTab(2);
    EXPECT_TRUE(loadedWith("series", {"Série s/1?x"}));
    // The exclusion comes before the limit: no allowed row is lost to it.
    const auto recent = runTask(db->live().watchRecentChannels(1, {"news"}).first());
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.front().id, "c2");
    // Goes back to the movies while still locked, so that the unlock must bring m2 back into a tab
    // already open.
    chooseTab(1);

    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    EXPECT_TRUE(loadedWith("movies", {"Film m1", "Film m2"}));
}

TEST_F(HistoryScreens, TheLogShowsItsFiguresFiltersAndRetriesAFailedLoad) {
    // 125 minutes, shown further down as "2h05".
    prefs->setInt(StatsTracker::kTotalMinutes, 125);
    addMovie("m1", "films", 1800, 3600);
    addChannel("c1", "news", clock->now().addDays(-1));
    // The channel must be stored before its table is renamed. The log's first load then fails on
    // the missing table, which gives the error view and its retry button.
    runTask(db->customStatement("ALTER TABLE channels RENAME TO kept_aside"));

    auto* screen = scene.load("import Korvalune\nActivityLogScreen {}", 1000, 800);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* log = screen->property("controller").value<ActivityLogController*>();
    ASSERT_TRUE(spinUntil([&] { return log->status() == LoadStatus::Error; }));
    auto* error = scene.find("activityError");
    EXPECT_TRUE(shown(error)) << "no endless loading";
    EXPECT_FALSE(shown(scene.find("activityLoading")));

    // Puts the table back before the retry, so the same controller can succeed with the rows
    // seeded above.
    runTask(db->customStatement("ALTER TABLE kept_aside RENAME TO channels"));
    click(child(error, "errorRetry"));
    ASSERT_TRUE(spinUntil([&] { return log->status() == LoadStatus::Success; }));
    EXPECT_EQ(textOf(child(scene.find("statTotal"), "statValue")), "2h05");
    EXPECT_EQ(textOf(child(scene.find("statContents"), "statValue")), "2");

    auto* timeline = log->timeline();
    // Four rows for two entries: each day has a heading. Row 0 is today, 1 the movie, 2 yesterday
    // and 3 the channel.
    ASSERT_EQ(timeline->count(), 4);
    EXPECT_EQ(timeline->rows()[0].label, S::of()->today());
    EXPECT_EQ(timeline->rows()[1].watchedAt, S::of()->today() + " 20:00") << "a movie is dated at the opening";
    // 1800 s is 30 min, and 1800 of 3600 s gives 50 percent.
    EXPECT_EQ(timeline->rows()[1].duration, "30min");
    EXPECT_EQ(timeline->rows()[1].progressText, S::of()->progressPercent(50));
    EXPECT_EQ(timeline->rows()[2].label, S::of()->timeAgoYesterday());

    click(scene.find("filterChip_series"));
    ASSERT_TRUE(spinUntil([&] { return log->filter() == "series"; }));
    // Headings go with their entries: a day with nothing left in the filter leaves no row behind.
    EXPECT_EQ(timeline->count(), 0);
    EXPECT_TRUE(spinUntil([&] { return shown(scene.find("activityEmpty")); }));
    EXPECT_EQ(textOf(child(scene.find("statContents"), "statValue")), "2") << "the bar still counts every entry";
    click(scene.find("filterChip_live"));
    // The channel and the heading of its day.
    ASSERT_TRUE(spinUntil([&] { return timeline->count() == 2; }));
    EXPECT_EQ(timeline->rows()[1].badge, S::of()->filterLive());
}

} // namespace

// Demo mode's catalogue has no rows in the database: what is watched in it reaches the history and the log
// through the demo history, written by the player's recorder.
TEST_F(HistoryScreens, WhatIsWatchedInDemoModeIsInTheHistoryAndTheLog) {
    addChannel("c1", "news", clock->now().addSecs(-600)); // another profile's catalogue: not shown in demo
    seedDemoProfile(*db, *prefs);
    const Channel first = DemoData::liveChannels().at(0);
    const Channel second = DemoData::liveChannels().at(1);
    const VodItem unplayed = DemoData::vodItems().at(2);

    ServicePlaybackRecorder recorder(std::make_shared<PlaybackRepositoryImpl>(db, prefs), nullptr, nullptr, prefs,
                                     clock);
    recorder.markChannelWatched(first.id);
    // Moves time between the two marks, so the second channel is strictly newer and is expected
    // first.
    clock->advance(std::chrono::minutes(5));
    recorder.markChannelWatched(second.id);
    recorder.saveVodPosition(unplayed.id, 900);
    recorder.markChannelWatched("c1"); // not a demo channel: not kept
    const Series series = DemoData::seriesList().at(1);
    // watchedMarker returns a function, called at once with the series id. The marker is enough to
    // record the visit, with no detail screen or controller.
    SeriesDetailController::watchedMarker(std::make_shared<SeriesRepositoryImpl>(nullptr, nullptr, db, prefs))(
        series.id);
    // The recorder's writes land later, so each of the three kinds is awaited before a screen
    // reads them. Exactly two channels are expected, although three were marked.
    ASSERT_TRUE(spinUntil([&] {
        return DemoHistory(prefs).recentChannels(10, {}).size() == 2 && prefs->contains(DemoHistory::kMoviesKey) &&
               DemoHistory(prefs).recentSeries({}).size() == 1;
    }));
    drainEvents();

    ASSERT_TRUE(loadHistory()) << scene.errors.toStdString();
    EXPECT_TRUE(loadedWith("channels", {second.name, first.name}));
    chooseTab(1);
    QStringList movies;
    // The expected titles are read from the demo history, because demo movies may carry a position
    // of their own besides the one recorded here. A limit of 0 does not mean no rows: the next
    // check finds a movie in the list.
    for (const VodItemData& m : DemoHistory(prefs).moviesInProgress(0, {})) movies << m.name;
    EXPECT_TRUE(movies.contains(unplayed.name));
    EXPECT_TRUE(loadedWith("movies", movies));
    chooseTab(2);
    EXPECT_TRUE(loadedWith("series", {series.name}));

    ActivityLogController log;
    log.setDependencies({std::make_shared<HistoryRepositoryImpl>(db, prefs), nullptr, prefs, clock, parental});
    log.load();
    ASSERT_TRUE(spinUntil([&] { return log.status() == LoadStatus::Success; }));
    // Two channels, the movies in progress and one series.
    EXPECT_EQ(log.entryCount(), 2 + movies.size() + 1);

    // Clearing empties the demo's lists too.
    click(scene.find("historyClear"));
    ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    click(scene.find("historyClearConfirm"));
    // The series tab is the open one, so its list is watched; the flag tells that the rest of the
    // clear has ended as well.
    ASSERT_TRUE(spinUntil([&] { return model("series")->count() == 0 && !controller->property("clearing").toBool(); }));
    EXPECT_TRUE(DemoHistory(prefs).recentChannels(10, {}).isEmpty());
}
