/*
 * Runs achievement notices through the real root view: entries put in the real notifier become
 * toast items, which the tests look up in the window by object name. The fixture replaces the
 * clock and the sign-in state, so when a notice comes and goes is decided by advancing the fake
 * clock, to the millisecond. The view's own animations do not follow that clock and are waited for
 * in real time. Services are registered before the view loads, and the view is destroyed before
 * they are.
 */
#include "app/error_reporter.h"
#include "app/root_view.h"
#include "core/di/service_locator.h"
#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievements_catalog.h"
#include "core/router/app_router.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"

#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Takes only ids the catalogue has: the result of the lookup is dereferenced without a check.
const Achievement& entry(const char* id) { return *AchievementsCatalog::getById(id); }

// The root view with the real notifier on a fake clock; the notices are the real ones.
class Notices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Set before the preferences store is made, so that it finds the temporary directory as
        // the root.
        Folders::setRoot(dir.path());
        auto& l = serviceLocator();
        l.reset();
        l.registerSingleton<PreferencesStore>(std::make_shared<PreferencesStore>());
        // The cast registers the fake under its interface type, the one it is looked up by, while
        // the fixture keeps the concrete pointer to drive the same object.
        l.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        l.registerSingleton<AchievementToastQueue>(std::static_pointer_cast<AchievementToastQueue>(notifier));
        auth->setState(AuthStatus::authenticated, 3);
        // Qt takes the graphics API only before the first window is made, and loading the root
        // view makes one.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        engine = std::make_unique<QQmlApplicationEngine>();
        ErrorReporter::init(*engine);
        ASSERT_TRUE(loadRootView(*engine));
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        ASSERT_TRUE(window);
        serviceLocator().get<AppRouter>()->router()->go("/nowhere");
        window->resize(900, 650);
        window->show();
        drainEvents();
    }
    void TearDown() override {
        // The engine goes first, while the services its view uses are still registered. It owns
        // the root objects, so `window` dangles from here on.
        engine.reset();
        serviceLocator().reset();
        Folders::setRoot({});
    }

    // The titles of the notices on screen (a notice that went is deleted first).
    QStringList onScreen() {
        // Deferred deletions wait for a running event loop, and the tests run none, so they are
        // asked for by type. Without this a notice that has left would still be found and its
        // title listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList titles;
        for (auto* toast : window->findChildren<QQuickItem*>("achievementToast"))
            titles << toast->property("achievement").value<Achievement>().title;
        return titles;
    }
    // The object behind the first toast found, or null when none is on screen. Once a toast has
    // left, call onScreen() before this, so that the old one is deleted and cannot be the one
    // found.
    QObject* notice() {
        auto* toast = window->findChild<QQuickItem*>("achievementToast");
        return toast ? toast->property("notice").value<QObject*>() : nullptr;
    }
    // Moves the fake clock to `at` after the enqueue.
    void until(std::chrono::milliseconds at) {
        // Advances by the difference only: until(300ms) then until(1400ms) moves the clock by 1100
        // ms. Times must therefore not decrease within a test.
        clock->advance(at - elapsed);
        elapsed = at;
    }
    void tap(QQuickItem* item) {
        window->grabWindow(); // lays the card out where it is seen
        // Press and release fall on the same point, the middle of the item, so that the pair is a
        // tap and not a drag. sendEvent delivers them before it returns, so a caller can check the
        // effect right away.
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QMouseEvent press(QEvent::MouseButtonPress, p, window->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, window->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    std::shared_ptr<AchievementNotifier> notifier = std::make_shared<AchievementNotifier>();
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    // How far the fake clock has been moved since the fixture was made.
    std::chrono::milliseconds elapsed{0};
};

TEST_F(Notices, ThreeTogetherShowOneAfterAnotherAndEachLeavesOnItsOwn) {
    notifier->enqueueAll({entry("first_watch"), entry("easter_404"), entry("cast_first")});
    struct Step {
        std::chrono::milliseconds at;
        QStringList shown;
    };
    // Each stays 4 s and leaves in 0.4 s; the next comes 5.3 s after the previous one.
    const std::vector<Step> steps{
        {299ms, {}},  {300ms, {"Premier pas"}},       {4699ms, {"Premier pas"}},  {4700ms, {}},
        {5599ms, {}}, {5600ms, {"Page introuvable"}}, {10900ms, {"Grand écran"}}, {15300ms, {}},
    };
    // The steps must stay in ascending order. The first notice shows at 300 ms and is gone at 300
    // + 4000 + 400 = 4700; the second comes at 300 + 5300 = 5600, the third at 10900, and it is
    // gone at 15300. Most changes are also checked 1 ms ahead, to pin the exact moment.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at.count());
        until(step.at);
        EXPECT_EQ(onScreen(), step.shown);
    }
    EXPECT_FALSE(notifier->hasPending());
}

TEST_F(Notices, ATapSendsOneAwayAtOnceAndTheNextKeepsItsStep) {
    notifier->enqueueAll({entry("first_watch"), entry("easter_404")});
    until(300ms);
    auto* card = window->findChild<QQuickItem*>("achievementToastCard");
    ASSERT_TRUE(card);
    // The entrance is an animation of the view: let it bring the card into the window.
    ASSERT_TRUE(spinUntil([&] { return card->y() >= 0; }, 3s));
    // The fake clock stands at 300 ms during the tap, so whatever follows is the tap's doing and
    // not the end of the 4 s.
    tap(card);
    ASSERT_TRUE(notice());
    EXPECT_FALSE(notice()->property("shown").toBool()) << "leaving at once";
    // Untouched, the first notice would stay until 4700 ms.
    until(1400ms);
    EXPECT_TRUE(onScreen().isEmpty());
    until(5599ms);
    EXPECT_TRUE(onScreen().isEmpty());
    // Still 300 + 5300: sending the first away early does not bring the next one forward.
    until(5600ms);
    EXPECT_EQ(onScreen(), QStringList{"Page introuvable"});

    // A slow upward drag keeps it; a quick swipe up sends it away.
    QMetaObject::invokeMethod(notice(), "dragEnded", Q_ARG(double, -99.0));
    // The limit lies between 99 and 101, and a negative value is upward. The notice is the second
    // one by now, the first having been deleted by onScreen().
    EXPECT_TRUE(notice()->property("shown").toBool());
    QMetaObject::invokeMethod(notice(), "dragEnded", Q_ARG(double, -101.0));
    EXPECT_FALSE(notice()->property("shown").toBool());
}

TEST_F(Notices, AnEmptyListNotifiesNobodyAndTheAccentComesFromTheGradientFirst) {
    SignalRecorder changes(static_cast<AchievementToastQueue*>(notifier.get()), &AchievementToastQueue::queueChanged);
    notifier->enqueueAll({});
    EXPECT_EQ(changes.count(), 0);
    // A queued notice would be on screen by now.
    until(300ms);
    EXPECT_TRUE(onScreen().isEmpty());

    // A copy of the entry with a gradient put in: its accent turns from the 0xFF4A9EFF of the
    // plain entry into 0xFFFFD700, the first colour of the gradient.
    Achievement gold = entry("first_watch");
    gold.gradient = {0xFFFFD700, 0xFF8B5CF6};
    struct Case {
        Achievement achievement;
        QRgb accent;
    };
    const std::vector<Case> cases{
        {entry("first_watch"), 0xFF4A9EFF}, {gold, 0xFFFFD700}, {entry("easter_rainbow"), 0xFFEF4444}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.achievement.id.toStdString());
        EXPECT_EQ(c.achievement.accentColor().rgba(), c.accent);
        notifier->enqueue(c.achievement);
        // Counted from the time already elapsed, as each pass starts a new chain with its own 300
        // ms wait. The first pass starts at 300 ms, shows its notice at 600 and ends at 5600,
        // where the second begins.
        until(elapsed + 300ms);
        // The search returns the first label in the window. It is this notice's because the
        // onScreen() call ending the previous pass deleted the earlier one.
        auto* label = window->findChild<QQuickItem*>("achievementToastLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("text").toString(), "ACHIEVEMENT UNLOCKED");
        EXPECT_EQ(label->property("color").value<QColor>().rgba(), c.accent);
        // A hidden entry shows its real title.
        EXPECT_EQ(onScreen(), QStringList{c.achievement.title});
        until(elapsed + 5000ms); // gone, and the chain is over
        EXPECT_TRUE(onScreen().isEmpty());
    }
}

} // namespace
