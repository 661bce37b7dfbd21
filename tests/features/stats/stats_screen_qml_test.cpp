/*
 * Loads the statistics screen in a window and checks what is drawn and how it answers mouse and
 * keyboard. The fixture registers stores and services first, since the screen and its controller
 * are created by QML and take them from the locator. A test then changes a store, refreshes or
 * chooses a tab, waits for the load and drains the events, so that the items exist before they are
 * looked up by object name.
 */
#include "../../core/gamification/achievement_fixture.h"

#include "core/gamification/rpg_class_calculator.h"
#include "features/stats/presentation/stats_format.h"
#include "features/stats/presentation/stats_screen_controller.h"
#include "platform/share_sheet.h"
#include "shared/layouts/back_navigation.h"
#include "support/qml_harness.h"

#include <QJSValue>
#include <QKeyEvent>
#include <QQmlListReference>
#include <QTest>
#include <QQmlEngineExtensionPlugin>
#include <functional>
#include "support/signal_recorder.h"

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Takes the place of the platform's sharing and opens nothing. The answer joins the stem and the
// byte count, so a stem "card" with 512 bytes gives "card512".
struct KeepingShareSheet : ShareSheet {
    QString sharePng(const QByteArray& png, const QString& stem, const QString&, const QString&) override {
        return stem + QString::number(png.size());
    }
};

// The screen over the real trackers and class calculator, in French, at a desktop width.
class StatsScreenQmlTest : public AchievementTest {
protected:
    // The base comes first because it creates the stores registered here. The class calculator
    // reads the same tracker as the screen, so a change to the category minutes reaches both.
    void SetUp() override {
        AchievementTest::SetUp();
        serviceLocator().registerSingleton<PreferencesStore>(prefs);
        serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        serviceLocator().registerSingleton<StatsTracker>(stats);
        serviceLocator().registerSingleton<AchievementTracker>(tracker);
        serviceLocator().registerSingleton<RpgClassCalculator>(std::make_shared<RpgClassCalculator>(stats));
        serviceLocator().registerSingleton<ShareSheet>(std::make_shared<KeepingShareSheet>());
    }
    // The screen is destroyed first and its pending events run while the services are still
    // registered; emptying the locator earlier would pull them from under a live screen.
    void TearDown() override {
        scene.root.reset();
        drainEvents();
        serviceLocator().reset();
        AchievementTest::TearDown();
    }
    // Uses EXPECT, because ASSERT cannot leave a function that returns a value; callers assert on
    // the returned pointer instead.
    StatsScreenController* open() {
        QQuickItem* root = scene.load("import QtQuick\nimport Korvalune\nStatsScreen {}", 1280, 800);
        EXPECT_TRUE(root) << scene.errors.toStdString();
        if (!root) return nullptr;
        screen = root;
        auto* controller = root->property("controller").value<StatsScreenController*>();
        EXPECT_TRUE(settle(controller, 0));
        return controller;
    }
    // Asks for a successful load: a tab that ends in an error never satisfies it, and the wait
    // fails.
    static bool settle(StatsScreenController* controller, int tab) {
        return spinUntil([&] { return controller->isLoaded(tab) && !controller->isLoading(tab); });
    }
    // An item that does not exist and one that is hidden both count as not shown. isVisible() is
    // also false when a parent is hidden.
    bool shown(const char* name) {
        QQuickItem* item = scene.find(name);
        return item && item->isVisible();
    }
    void key(int k) {
        // Press and release go straight to the window, so no real keyboard input is needed, and
        // the window passes them to the item in focus.
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, k, Qt::NoModifier);
            QCoreApplication::sendEvent(scene.window.get(), &event);
        }
        drainEvents();
    }
    // A vertical drag on the window with the mouse, in small timed steps as a hand makes it.
    void drag(QPointF from, qreal dy) {
        QQuickWindow* window = scene.window.get();
        // Drawing a frame first brings the layout up to date, so the press lands on items in their
        // final place.
        window->grabWindow();
        QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
        // Each position is worked out from the start and not from the last step, so rounding does
        // not add up: a drag of 30 moves 1.5 pixels a step and still ends at 30.
        for (int i = 1; i <= 20; ++i) QTest::mouseMove(window, (from + QPointF(0, dy * i / 20)).toPoint(), 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, (from + QPointF(0, dy)).toPoint(), 16);
    }

    QmlScene scene;
    // Points at the root item that scene owns; null until open() has succeeded.
    QQuickItem* screen = nullptr;
};

TEST_F(StatsScreenQmlTest, ClassCardOnlyWithHoursAndTrophyTilesCarryTheirBadges) {
    StatsScreenController* controller = open();
    ASSERT_TRUE(controller);
    // No viewing: the class result has no hours, so no card.
    EXPECT_TRUE(controller->data().classResult.has_value());
    EXPECT_FALSE(shown("statsClassCard"));
    EXPECT_FALSE(shown("rpgClassCard"));

    // Written behind the screen's back, so it shows only after the refresh. The minutes add up to
    // 420, which is 7 hours and enough for the card.
    prefs->setString(StatsTracker::kCategoryMinutes, R"({"FR | SPORT": 300, "FR | FILMS": 120})");
    controller->refresh(0);
    ASSERT_TRUE(settle(controller, 0));
    drainEvents();
    EXPECT_TRUE(shown("rpgClassCard"));

    // watch_10 at 9 of 10 is close to unlock; six are unlocked, recorded out of catalogue order.
    prefs->setStringList(AchievementTracker::kContentIds, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const QStringList unlocked{"easter_404", "valentine", "cast_first", "mosaic_mode", "first_watch", "new_year"};
    for (const QString& id : unlocked)
        if (id != "first_watch") setCounter(id, 1);
    later();
    QMetaObject::invokeMethod(screen, "chooseTab", Q_ARG(QVariant, 3));
    ASSERT_TRUE(settle(controller, 3));
    drainEvents();
    // The expected titles follow the catalogue, not the order of the list above, and stop at five.
    // The loop below looks for six chips, so one too many would also make the lists differ.
    QStringList firstFive;
    for (const Achievement& a : AchievementsCatalog::achievements())
        if (unlocked.contains(a.id) && firstFive.size() < 5) firstFive << a.title;
    QStringList chips;
    for (int i = 0; i < 6; ++i)
        if (scene.find(qPrintable(QStringLiteral("statsRecent%1").arg(i))))
            chips << controller->recentUnlocked()->at<StatsTrophy>(i).title;
    EXPECT_EQ(chips, firstFive);
    QQuickItem* almost = scene.find("statsAlmost0");
    QQuickItem* recent = scene.find("statsRecent0");
    ASSERT_TRUE(almost && recent);
    // Every tile holds parts with the same object names, so the search has to start at the tile; a
    // search over the scene could return the part of another one.
    const auto disc = [](QQuickItem* tile) { return QmlScene::findVisual(tile, "achievementIconDisc"); };
    const auto glyph = [](QQuickItem* tile) { return QmlScene::findVisual(tile, "achievementIconGlyph"); };
    ASSERT_TRUE(disc(almost) && disc(recent) && glyph(almost) && glyph(recent));
    EXPECT_FALSE(disc(almost)->isVisible()); // the locked look
    EXPECT_TRUE(disc(recent)->isVisible());
    EXPECT_EQ(glyph(recent)->property("text").toString(),
              AchievementsCatalog::getById(controller->data().recentUnlocked.first().achievement->id)->glyph());
}

// The week's card reads its four figures one by one: each must reach its tile, or the card says there
// was no activity.
TEST_F(StatsScreenQmlTest, TheWeeksCardShowsItsTimeAndStreak) {
    const QDate today = clock->now().date();
    // Stored before open(), so the first load already sees it.
    prefs->setInt(StatsTracker::dailyKey(today), 95);
    StatsScreenController* controller = open();
    ASSERT_TRUE(controller);
    drainEvents();
    const auto& summary = controller->data().weeklySummary;
    ASSERT_TRUE(summary && summary->streak > 0);
    // Looks at the direct children of the tile only and wants the exact text. The expected texts
    // come from the controller's own summary, so this checks the way from the data to the tile.
    const auto shows = [&](const char* tile, const QString& value) {
        QQuickItem* item = scene.find(tile);
        if (!item || !item->isVisible()) return false;
        for (QQuickItem* child : item->childItems())
            if (child->property("text").toString() == value) return true;
        return false;
    };
    EXPECT_FALSE(shown("statsNoActivity"));
    EXPECT_TRUE(shows("statsWeeklyStat_time", StatsFormat::weeklyTime(summary->hours, summary->minutes)));
    EXPECT_TRUE(shows("statsWeeklyStat_streak", QString::number(summary->streak)));
}

// Today's bar of the week's chart is drawn in full colour, the other days' bars faded.
TEST_F(StatsScreenQmlTest, TheWeeksChartLightsTodaysBar) {
    StatsScreenController* controller = open();
    ASSERT_TRUE(controller);
    QMetaObject::invokeMethod(screen, "chooseTab", Q_ARG(QVariant, 1));
    ASSERT_TRUE(settle(controller, 1));
    drainEvents();
    QQuickItem* chart = scene.find("statsDailyChart");
    ASSERT_TRUE(chart);
    QList<double> topAlphas;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == "statsBar") {
                // Rectangle exposes its gradient as a JavaScript value, so the object has to be
                // unwrapped before its stops can be read.
                QObject* gradient = child->property("gradient").value<QJSValue>().toQObject();
                QQmlListReference stops(gradient, "stops");
                // -1 is no possible alpha: a bar without stops keeps its place in the list and
                // fails the comparison for its own day.
                topAlphas << (stops.count() > 0 ? stops.at(0)->property("color").value<QColor>().alphaF() : -1);
            }
            collect(child);
        }
    };
    collect(chart);
    ASSERT_EQ(topAlphas.size(), 7);
    // The chart itself says which index is today, so the test holds on whatever weekday the clock
    // stands.
    const int today = chart->property("highlight").toInt();
    for (int day = 0; day < 7; ++day) EXPECT_NEAR(topAlphas[day], day == today ? 1.0 : 0.4, 0.01) << day;
}

TEST_F(StatsScreenQmlTest, PullingTheSummaryFarEnoughReloadsIt) {
    StatsScreenController* controller = open();
    ASSERT_TRUE(controller);
    QList<bool> loading;
    // Connected after the first load has ended, so only changes caused by the pulls are recorded.
    QObject::connect(controller, &StatsScreenController::changed, [&] { loading << controller->isLoading(0); });
    QQuickItem* summary = scene.find("statsSummary");
    ASSERT_TRUE(summary);
    // Mouse positions are given in window coordinates, hence the mapping from the summary's own.
    const QPointF top = summary->mapToScene(QPointF(summary->width() / 2, 40));

    drag(top, 30); // a short pull springs back
    drainEvents();
    EXPECT_TRUE(loading.isEmpty());

    drag(top, 400);
    ASSERT_TRUE(settle(controller, 0));
    // The recorded states are the proof of one reload: the wait alone would already be met by the
    // first load.
    EXPECT_EQ(loading, (QList<bool>{true, false}));
}

TEST_F(StatsScreenQmlTest, KeyboardReachesTabsCardsAndButtonsEnterChoosesEscapeGoesBack) {
    StatsScreenController* controller = open();
    ASSERT_TRUE(controller);
    scene.window->requestActivate();
    drainEvents();
    BackNavigation::instance().install(scene.window.get());
    QStringList reached;
    // The names are collected in the order of focus and may repeat once the focus comes round
    // again, so the checks only ask whether a name occurs.
    for (int i = 0; i < 30; ++i) {
        key(Qt::Key_Tab);
        if (QQuickItem* item = scene.window->activeFocusItem()) reached << item->objectName();
    }
    for (const char* name :
         {"statsRefresh", "statsShare", "statsTab0", "statsTab3", "statsTrophiesChip", "statsSeeProfile"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name << ": " << reached.join(",").toStdString();
    // The figure cards take the focus too, so the tab scrolls with it.
    EXPECT_GE(reached.count(QString()), 4) << reached.join(",").toStdString();

    // The focus is set by hand, so the result does not depend on where the thirty presses ended.
    // The arrow moves the focus to the neighbouring tab, and Return then chooses it.
    scene.find("statsTab1")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    EXPECT_EQ(scene.window->activeFocusItem()->objectName(), "statsTab2");
    key(Qt::Key_Return);
    ASSERT_TRUE(settle(controller, 2));
    EXPECT_EQ(screen->property("currentTab").toInt(), 2);

    // Recording starts just before the key, so the count belongs to this Escape alone. Nothing on
    // the screen takes it, and it comes out once as an unhandled back.
    SignalRecorder back(&BackNavigation::instance(), &BackNavigation::unhandledBack);
    key(Qt::Key_Escape);
    EXPECT_EQ(back.count(), 1);
}

} // namespace
