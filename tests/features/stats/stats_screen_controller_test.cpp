/*
 * Drives the controller behind the statistics tabs over the fixture's preferences, database and
 * trackers, then the calendar model and the drawn screen. Values are written to the stores first,
 * a load is started by showTab or refresh, and the results are read from data() once the load has
 * ended. Loads finish through the event loop, so reading without waiting would see the old state.
 * Dependencies must be set before the first tab is shown.
 */
#include "../../core/gamification/achievement_fixture.h"

#include "core/di/service_locator.h"
#include "core/gamification/weekly_summary_service.h"
#include "features/stats/presentation/stats_format.h"
#include "features/stats/presentation/stats_screen_controller.h"
#include "shared/layouts/shell_profile_header.h"

namespace {

// Adds the weekly summary and the controller to the stores of the base fixture. The controller is
// made by open(), not by SetUp(), so that a test can fill the stores before the first load.
class StatsScreenTest : public AchievementTest {
protected:
    void SetUp() override {
        AchievementTest::SetUp();
        weekly = std::make_shared<WeeklySummaryService>(stats, db);
    }
    // The order matters: the controller goes first, then the queued events run while the stores
    // still exist, then the weekly service lets go of stats and db, and only then does the base
    // take them down.
    void TearDown() override {
        controller.reset();
        drainEvents();
        weekly.reset();
        AchievementTest::TearDown();
    }
    // Starts loading tab 0 and returns without waiting. Passing false leaves the tracker null,
    // which makes that load fail.
    void open(bool withTracker = true) {
        controller = std::make_unique<StatsScreenController>();
        wire(withTracker);
        controller->showTab(0);
    }
    // May be called again on a live controller, which is how the retry test hands in the tracker
    // it held back.
    void wire(bool withTracker = true) {
        controller->setDependencies({prefs, stats, withTracker ? tracker : nullptr, weekly, nullptr, {}, nullptr});
    }
    // Waits for the end of a load, whether it succeeded or failed, so callers check isLoaded() or
    // errorText() afterwards.
    bool settle(int tab) {
        return spinUntil([&] { return !controller->isLoading(tab); });
    }

    std::shared_ptr<WeeklySummaryService> weekly;
    std::unique_ptr<StatsScreenController> controller;
};

TEST_F(StatsScreenTest, TabsLoadOnceAndShareWaitsForTheSummary) {
    open();
    // Read straight after open(), before the event loop has run, so the summary is still loading.
    EXPECT_FALSE(controller->shareEnabled());
    ASSERT_TRUE(settle(0));
    EXPECT_TRUE(controller->isLoaded(0));
    for (int tab = 1; tab < 4; ++tab) EXPECT_FALSE(controller->isLoaded(tab) || controller->isLoading(tab)) << tab;
    EXPECT_TRUE(controller->shareEnabled());

    controller->showTab(3);
    ASSERT_TRUE(settle(3));
    EXPECT_TRUE(controller->isLoaded(3));
    const auto& f = controller->data();
    EXPECT_EQ(f.level, 1);
    EXPECT_EQ(f.xpInLevel, 0);
    EXPECT_EQ(f.totalCount, 100);
    EXPECT_TRUE(f.recentUnlocked.isEmpty());
    // Connected only after tab 3 has loaded, so the list holds nothing but the signals of the
    // steps below. Showing a loaded tab again must emit none, and the refresh must emit exactly
    // two, one at its start and one at its end.
    QList<bool> shareStates;
    QObject::connect(controller.get(), &StatsScreenController::changed,
                     [&] { shareStates << controller->shareEnabled(); });
    controller->showTab(3);
    EXPECT_TRUE(shareStates.isEmpty()); // loaded tabs are kept

    controller->refresh(0);
    ASSERT_TRUE(settle(0));
    EXPECT_EQ(shareStates, (QList<bool>{false, true})); // disabled while the summary reloads
}

TEST_F(StatsScreenTest, SummaryFiguresFromTheStores) {
    // 125 minutes over four contents give an average of 31. The total is a counter of its own: no
    // daily key is written, so the best day stays 0.
    prefs->setInt(StatsTracker::kTotalMinutes, 125);
    prefs->setStringList(AchievementTracker::kContentIds, {"a", "b", "c", "d"});
    open();
    ASSERT_TRUE(settle(0));
    EXPECT_EQ(controller->data().avgSessionMinutes, 31);
    EXPECT_EQ(controller->data().bestDayMinutes, 0);
    EXPECT_EQ(controller->figures().title, controller->data().title);
}

TEST_F(StatsScreenTest, OneStreakWalkFeedsCounterRecordAndWeeklyCard) {
    const QDate today = clock->now().date();
    // Viewing today, two and three days ago leaves a gap yesterday. The one shield bridges it, and
    // the bridged day counts, which makes 4. The walk spends the shield, so a second walk for
    // another figure would find none left and stop at the gap; all three figures must therefore
    // come from one walk.
    for (const int n : {0, 2, 3}) prefs->setInt(StatsTracker::dailyKey(today.addDays(-n)), 30);
    prefs->setInt(StatsTracker::kStreakShields, 1);
    open();
    ASSERT_TRUE(settle(0));
    const auto& f = controller->data();
    EXPECT_EQ(f.currentStreak, 4);
    EXPECT_EQ(f.longestStreak, 4);
    ASSERT_TRUE(f.weeklySummary);
    EXPECT_EQ(f.weeklySummary->streak, 4);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs->getInt(StatsTracker::kStreakShields).value_or(-1), 0);
}

// One figure, two screens: after unlocks the open statistics screen and the sidebar both show the
// tracker's new level, without being opened again.
TEST_F(StatsScreenTest, AnUnlockReachesTheSidebarAndTheOpenScreenAlike) {
    serviceLocator().reset();
    // Registered under the interface the header asks for, but it is the same tracker object that
    // open() hands to the controller, so both watch one source.
    serviceLocator().registerSingleton<PlayerLevelSource>(std::static_pointer_cast<PlayerLevelSource>(tracker));
    auto header = std::make_unique<ShellProfileHeader>();
    header->setDependencies(wiredDependencies<ShellProfileHeader>()); // what the application hands a drawn header
    header->loadLevel();
    open();
    controller->showTab(3);
    // Both tabs have to be loaded before the unlocks, so that a level of 2 later can only come
    // from a reload.
    ASSERT_TRUE(settle(0) && settle(3));
    EXPECT_EQ(controller->data().level, 1);
    // The three unlocks bring the score to 300, which is enough for level 2.
    for (const char* egg : {"easter_404", "easter_rainbow", "easter_static"}) runTask(tracker->triggerSpecial(egg));
    // No refresh is called here: header and controller must follow the tracker by themselves. The
    // wait also covers tab 0.
    ASSERT_TRUE(spinUntil([&] {
        return header->level() == 2 && controller->isLoaded(3) && controller->data().level == 2 &&
               controller->isLoaded(0);
    }));
    EXPECT_EQ(controller->data().totalScore, 300);
    EXPECT_EQ(header->title(), controller->data().title);
    header.reset();
    // The locator is shared by the whole process, so it is emptied for the tests that follow.
    serviceLocator().reset();
}

TEST_F(StatsScreenTest, AFailedTabShowsAnErrorAndRetryLoadsIt) {
    // The load ends without a tracker, so settle() succeeds while the tab is not loaded and
    // carries an error text. Sharing stays off, since there is no summary to share.
    open(false);
    ASSERT_TRUE(settle(0));
    EXPECT_FALSE(controller->isLoaded(0));
    EXPECT_FALSE(controller->errorText(0).isEmpty());
    EXPECT_FALSE(controller->shareEnabled());
    wire();
    // A refresh on the same controller is enough to recover, and success clears the error text.
    controller->refresh(0);
    ASSERT_TRUE(settle(0));
    EXPECT_TRUE(controller->isLoaded(0));
    EXPECT_TRUE(controller->errorText(0).isEmpty());
}

TEST_F(StatsScreenTest, OnlyTheNewestLoadOfATabIsKept) {
    open();
    ASSERT_TRUE(settle(0));
    prefs->setInt(StatsTracker::kTotalMinutes, 100);
    // This load is overtaken by the second refresh before the event loop runs, and its result must
    // not replace the newer one.
    controller->refresh(0);
    prefs->setInt(StatsTracker::kTotalMinutes, 200);
    // Starting another tab between the two refreshes shows that the newest load is tracked per
    // tab: neither refresh of tab 0 may cancel tab 1.
    controller->showTab(1);
    controller->refresh(0);
    ASSERT_TRUE(settle(0));
    ASSERT_TRUE(settle(1));
    // Lets a late result of the overtaken load arrive, so that it would show in the check below.
    drainEvents();
    EXPECT_EQ(controller->data().totalMinutes, 200);
    EXPECT_TRUE(controller->isLoaded(1));
}

TEST_F(StatsScreenTest, ContentTabReadsBadGenreMinutesAsEmptyOrZero) {
    // Text that is missing, not JSON or not an object gives an empty list. Inside an object, null
    // and negative values become 0 but keep their entry. The expected order is alphabetical, as
    // QJsonObject sorts its keys, and not that of the text.
    const struct {
        const char* what;
        std::optional<QString> text;
        QList<QPair<QString, qint64>> expected;
    } cases[] = {
        {"absent", std::nullopt, {}},
        {"not an object", QString("[1,2]"), {}},
        {"not JSON", QString("{oops"), {}},
        {"null and negative",
         QString(R"({"action":null,"drama":-4,"comedy":12})"),
         {{"action", 0}, {"comedy", 12}, {"drama", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StatsScreenController::parseGenreMinutes(c.text), c.expected);
    }
    // The same leniency through the stores: unreadable minutes leave the tab loaded and empty, not
    // in error.
    prefs->setString(AchievementTracker::kGenreMinutes, "nonsense");
    open();
    controller->showTab(2);
    ASSERT_TRUE(settle(2));
    EXPECT_TRUE(controller->isLoaded(2));
    EXPECT_TRUE(controller->data().genreMinutes.isEmpty());
}

TEST(StatsShareCard, ValuesWithoutAClassAndWithOne) {
    // Without a title or a class result the card falls back to fixed texts, and the avatar takes
    // the class colours. The two streak fields differ on purpose: the card must show currentStreak
    // (3), not streakDays (9).
    StatsScreenController::Figures f;
    f.title = "";
    f.currentStreak = 3;
    f.streakDays = 9;
    auto v = StatsScreenController::profileCardValues(f);
    EXPECT_EQ(v.name, "Viewer");
    EXPECT_EQ(v.className, "Explorer");
    EXPECT_EQ(v.rankName, "Novice");
    EXPECT_EQ(v.classIcon, char32_t(0xF144));
    EXPECT_EQ(v.classColors, (QList<QColor>{QColor(0xFF4A9EFF), QColor(0xFF8B5CF6)}));
    EXPECT_EQ(v.avatarColors, v.classColors);
    EXPECT_EQ(v.streakDays, 3);

    f.title = "Cinephile";
    f.classResult = RpgClassResult{};
    f.classResult->primaryClass = RpgClass::necromancer;
    f.classResult->rank = RpgRank::master;
    v = StatsScreenController::profileCardValues(f);
    EXPECT_EQ(v.name, "Cinephile");
    EXPECT_EQ(v.className, "Necromancer");
    EXPECT_EQ(v.rankName, "Master");
}

} // namespace

#include "features/stats/presentation/stats_views.h"

#include <QAbstractItemModelTester>

namespace {

TEST_F(StatsScreenTest, CalendarReadsLocalDatesOfTheLastYear) {
    at(QDate(2026, 11, 2), QTime(0, 30)); // both clock changes of 2026 lie in the year
    const QDate today = clock->now().date();
    prefs->setInt(StatsTracker::dailyKey(today), 10);
    // 364 days back is the oldest of the 365 cells, today included. Were the 500 minutes a day
    // earlier counted, the badge would read 3 days and 8h35 instead of 2 days and 0h15.
    prefs->setInt(StatsTracker::dailyKey(today.addDays(-364)), 5);
    prefs->setInt(StatsTracker::dailyKey(today.addDays(-365)), 500); // too old to be shown
    ViewingCalendarModel model;
    // Attached before the first load, so that the reset or insert signals of both loads are
    // checked; in fatal mode a breach aborts the run.
    QAbstractItemModelTester tester(model.cells(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDependencies({prefs, clock});
    model.load();
    EXPECT_EQ(model.badge(), "2 jours · 0h15");
    const GadgetListModel& cells = *model.cells();
    ASSERT_EQ(cells.count(), 365);
    // Cells run from the oldest day at 0 to today at 364.
    EXPECT_EQ(cells.at<CalendarCell>(364).step, 4); // 10 of 10
    EXPECT_EQ(cells.at<CalendarCell>(0).step, 3);   // 5 of 10
    EXPECT_EQ(cells.at<CalendarCell>(364).column, 52);
    // Read again with more minutes today: today's share grows, so the oldest day's step falls.
    prefs->setInt(StatsTracker::dailyKey(today), 40);
    model.load();
    ASSERT_EQ(cells.count(), 365);
    EXPECT_EQ(cells.at<CalendarCell>(364).step, 4);
    // 5 of 40 is an eighth, which falls in the lowest quarter, step 1.
    EXPECT_LT(cells.at<CalendarCell>(0).step, 3);
}

} // namespace

#include "support/qml_harness.h"
#include "core/di/service_locator.h"

#include <QQmlEngineExtensionPlugin>

// A statically linked QML plugin must be named like this, or the linker may drop it and the import
// in the scene would fail.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Walks the visual tree: pages built by loaders and repeaters are not object children of the screen.
QQuickItem* child(QQuickItem* item, const char* name) {
    // The search is depth first and counts the item itself; the first match wins, and null means
    // that the item is not built yet or does not exist.
    if (!item) return nullptr;
    if (item->objectName() == QLatin1String(name)) return item;
    for (QQuickItem* c : item->childItems())
        if (QQuickItem* found = child(c, name)) return found;
    return nullptr;
}

TEST_F(StatsScreenTest, TheScreenShowsEachTabAndItsErrorView) {
    prefs->setInt(StatsTracker::kTotalMinutes, 120);
    prefs->setString(AchievementTracker::kGenreMinutes, R"({"action":30,"western":10})");
    runTask(stats->recordCategoryMinutes("FR FILMS", 90));
    runTask(stats->recordCategoryMinutes("EN SERIES", 30));
    auto& l = serviceLocator();
    // The screen makes its own controller, so the fixture's one stays unused; the stores reach the
    // screen through the locator and must be registered before the scene loads.
    l.reset();
    l.registerSingleton<PreferencesStore>(prefs);
    l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
    l.registerSingleton<AppDatabase>(db);
    l.registerSingleton<StatsTracker>(stats);
    l.registerSingleton<AchievementTracker>(tracker);
    {
        // The inner block destroys the scene before the locator is reset, so no item outlives the
        // stores' registration.
        QmlScene scene;
        auto* screen = scene.load("import Korvalune\nStatsScreen {}", 1000, 800);
        ASSERT_TRUE(screen) << scene.errors.toStdString();
        auto* ctl = qobject_cast<StatsScreenController*>(screen->property("controller").value<QObject*>());
        ASSERT_TRUE(ctl);
        ASSERT_TRUE(spinUntil([&] { return ctl->isLoaded(0); }));
        // Loaded data and drawn items are awaited separately, because the views are built after
        // the controller reports the tab as loaded.
        ASSERT_TRUE(spinUntil([&] { return child(screen, "statsTotalCard") != nullptr; }));
        for (int tab = 1; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            // Untyped parameters of QML functions are passed as QVariant; with an int argument the
            // call would not find the function.
            QMetaObject::invokeMethod(screen, "chooseTab", Q_ARG(QVariant, tab));
            EXPECT_TRUE(spinUntil([&] { return ctl->isLoaded(tab); }));
        }
        EXPECT_TRUE(spinUntil([&] { return child(screen, "statsLevelCard") && child(screen, "viewingCalendar"); }));
        auto* rank = child(screen, "statsNextRank");
        ASSERT_TRUE(rank);
        EXPECT_EQ(rank->property("text").toString(), QString::fromUtf8("→ Niv. 2 — Initie"));
        // The seeded genre minutes unlock one entry: score 100, still level 1.
        EXPECT_EQ(child(screen, "statsXpText")->property("text").toString(), QString::fromUtf8("100/300 XP — Niv. 2"));
        EXPECT_EQ(child(screen, "statsSeeAllTrophies")->property("text").toString(),
                  QString::fromUtf8("Voir tous les trophées (1/100)"));
        // The seeds wrote a total and category minutes but no daily key, so the calendar stays
        // empty.
        EXPECT_EQ(child(screen, "calendarBadge")->property("text").toString(), QString::fromUtf8("0 jours · 0h"));
        // The content tab hands the figures' entries back for its texts: the favourite genre, the headline.
        QStringList texts;
        // A std::function, because the lambda calls itself. Items without a text property add an
        // empty string, which does no harm to the lookups.
        std::function<void(QQuickItem*)> read = [&](QQuickItem* item) {
            texts << item->property("text").toString();
            for (QQuickItem* c : item->childItems()) read(c);
        };
        read(screen);
        EXPECT_TRUE(texts.contains(StatsFormat::genreLabel("action"))) << texts.join('|').toStdString();
        // The expected headline is built with the same functions, so this checks that the entries
        // survive the trip through QML, not the wording: 90 and 30 minutes give 75% and 25%.
        EXPECT_TRUE(texts.contains(StatsFormat::languageHeadline(
            StatsFormat::languageSlices(StatsFormat::sortByMinutes({{"FR FILMS", 90}, {"EN SERIES", 30}})))));
        // Queued work may still raise QML errors, so it runs before the error list is checked.
        drainEvents();
        EXPECT_TRUE(scene.errors.isEmpty()) << scene.errors.toStdString();
    }
    l.reset();
}

} // namespace
