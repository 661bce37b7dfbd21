/*
 * Times the splash screen's controller to the millisecond with a fake clock, so no test really
 * waits. SplashRun wires the clock, the preferences and a recorder of navigate to a new
 * controller; a test then calls start() and advances the clock. The time of day at the start
 * selects the normal timetable of 2000 ms or the late one of 4300 ms. The onboarding_seen flag
 * selects the route.
 */
#include "features/splash/presentation/splash_controller.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include "support/signal_recorder.h"

using namespace std::chrono_literals;

namespace {

struct SplashRun {
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::unique_ptr<SplashController> splash = std::make_unique<SplashController>();
    // Declared after `splash`, so the recorder is destroyed before the controller it listens to.
    std::unique_ptr<SignalRecorder> navigated;

    explicit SplashRun(QTime startTime) : clock(std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), startTime))) {
        // Dependencies and recorder are in place before start(), so even an immediate navigation
        // would be counted.
        splash->setDependencies({clock, prefs});
        navigated = std::make_unique<SignalRecorder>(splash.get(), &SplashController::navigate);
    }
    // Milliseconds from start until navigation, stepping 100 ms at a time.
    int navigationTime() {
        // Looks before each step, so a splash leaving at 2000 ms is seen after twenty steps and
        // gives exactly 2000. The result is -1 if nothing happens within about six seconds.
        splash->start();
        for (int t = 0; t <= 6000; t += 100) {
            if (navigated->count() > 0) return t;
            clock->advance(100ms);
        }
        return -1;
    }
};

} // namespace

TEST(SplashController, LateNightOnlyDuringMinute0333) {
    struct Case {
        QTime start;
        bool late;
        int navigationMs;
    };
    // The first and last second of 03:33 are late, and the seconds on either side are not. 15:33
    // makes sure the hour is read on a 24-hour clock.
    const std::vector<Case> cases = {
        {QTime(3, 33, 0), true, 4300},  {QTime(3, 33, 59), true, 4300},  {QTime(3, 32, 59), false, 2000},
        {QTime(3, 34, 0), false, 2000}, {QTime(15, 33, 0), false, 2000},
    };
    for (const auto& c : cases) {
        SplashRun run(c.start);
        EXPECT_EQ(run.navigationTime(), c.navigationMs) << c.start.toString().toStdString();
        EXPECT_EQ(run.splash->lateNight(), c.late) << c.start.toString().toStdString();
        EXPECT_EQ(run.navigated->count(), 1);
    }
}

// Starting at 03:33:58 lets the minute end while the splash is still running; the mode must hold,
// because it is chosen at the start. Each limit is tested 1 ms before and exactly on time: 1400,
// 3900 and 4300 ms.
TEST(SplashController, LateModeIsDecidedOnceWithItsMessageWindow) {
    SplashRun run(QTime(3, 33, 58));
    run.splash->start();
    EXPECT_TRUE(run.splash->lateNight());
    EXPECT_FALSE(run.splash->lineStarted());
    run.clock->advance(600ms);
    EXPECT_TRUE(run.splash->lineStarted());
    // 1399 ms in total, one short of the message.
    run.clock->advance(799ms);
    EXPECT_FALSE(run.splash->messageVisible());
    run.clock->advance(1ms); // 1400 ms, the clock now reads 03:33:59.4
    EXPECT_TRUE(run.splash->messageVisible());
    run.clock->advance(2499ms); // past 03:34
    EXPECT_TRUE(run.splash->messageVisible());
    EXPECT_TRUE(run.splash->lateNight());
    run.clock->advance(1ms); // 3900 ms
    EXPECT_FALSE(run.splash->messageVisible());
    // 4299 ms in total, so the splash must still be there.
    run.clock->advance(399ms);
    EXPECT_EQ(run.navigated->count(), 0);
    run.clock->advance(1ms);
    ASSERT_EQ(run.navigated->count(), 1);
}

TEST(SplashController, TargetFollowsTheOnboardingFlag) {
    struct Case {
        std::optional<bool> seen;
        QString route;
    };
    // The empty optional stands for a flag that was never stored, which leads to the same route as
    // false.
    for (const auto& c : std::vector<Case>{{std::nullopt, "/onboarding"}, {false, "/onboarding"}, {true, "/login"}}) {
        SplashRun run(QTime(12, 0));
        if (c.seen) run.prefs->setBool("onboarding_seen", *c.seen);
        // Called only to run the clock past the navigation; the time it returns is not needed.
        run.navigationTime();
        ASSERT_EQ(run.navigated->count(), 1);
        EXPECT_EQ(run.navigated->at(0).at(0).toString(), c.route);
    }
}

// The controller is removed 1500 ms in, while the late message is up and the navigation is still
// ahead.
TEST(SplashController, RemovedEarlyNavigatesNowhere) {
    SplashRun run(QTime(3, 33, 10));
    run.splash->start();
    run.clock->advance(1500ms);
    // Taken out of the run, the recorder belongs to the test, which deletes it at the end.
    SignalRecorder* spy = run.navigated.release();
    run.splash.reset();
    // Brings the total to 6500 ms, well past the 4300 ms at which the splash would have left.
    run.clock->advance(5000ms);
    EXPECT_EQ(spy->count(), 0);
    // Destroying the controller must also cancel its timers, not merely keep them from navigating.
    EXPECT_EQ(run.clock->activeTimers(), 0);
    delete spy;
}
