/*
 * Runs SleepTimerService second by second on a fake clock, against a PlayerManager with a fake
 * engine. The service asks a callback for its player, remembers the volume at the start, lowers it
 * in proportion over the last 300 seconds, then stops playback and puts the volume back. The tests
 * follow that course to its end, cancel or restart it on the way, and run it with no player at
 * all.
 */
#include "core/player/player_manager.h"
#include "core/services/sleep_timer_service.h"
#include "fake_player_engine.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class SleepTimer : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            auto e = std::make_unique<FakePlayerEngine>(config);
            engine = e.get();
            return e;
        });
        manager->setVolume(80);
    }

    // Advances in single seconds, so that each tick can be matched with one changed signal and,
    // during the fade, one log line.
    void tick(int seconds) {
        for (int i = 0; i < seconds; ++i) clock->advance(1s);
    }

    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<PlayerManager> manager;
    FakePlayerEngine* engine = nullptr;
    // Built before SetUp() creates the manager, which works because the callback looks it up when
    // called. Declared last, it is destroyed before the manager and clock it uses.
    SleepTimerService service{[this] { return manager.get(); }, clock};
};

} // namespace

TEST_F(SleepTimer, FadesOverTheLastFiveMinutesThenStopsAndRestores) {
    LogCapture log;
    QSignalSpy changed(&service, &SleepTimerService::changed);
    service.start(15min);
    EXPECT_TRUE(service.isActive());
    EXPECT_EQ(service.remainingFormatted(), "15:00");
    tick(600);
    EXPECT_EQ(service.remainingSeconds(), 300);
    EXPECT_EQ(engine->volume(), 80);
    // The fade factor is remaining seconds over 300. At 300 it is 1, so the volume was still 80;
    // from 299 on it drops.
    tick(1);
    EXPECT_DOUBLE_EQ(engine->volume(), 80.0 * 299 / 300);
    tick(149);
    EXPECT_EQ(service.remainingSeconds(), 150);
    EXPECT_DOUBLE_EQ(engine->volume(), 40);
    // Counts the lines from 300 down to 150 seconds left, both included.
    EXPECT_EQ(log.count("[SleepTimer] Volume fade: "), 151); // from 300 s left
    EXPECT_TRUE(log.lines().contains("[SleepTimer] Volume fade: 40.0%"));
    tick(149);
    EXPECT_DOUBLE_EQ(engine->volume(), 80.0 / 300);
    EXPECT_EQ(engine->stops, 0);
    tick(1);
    EXPECT_FALSE(service.isActive());
    EXPECT_EQ(service.remainingSeconds(), 0);
    EXPECT_EQ(engine->stops, 1);
    EXPECT_EQ(engine->volume(), 80);
    EXPECT_EQ(log.count("[SleepTimer] Timer expired — playback stopped"), 1);
    EXPECT_EQ(changed.count(), 2 + 900); // start (its cancel, then itself), then every tick
    tick(5);
    EXPECT_EQ(engine->stops, 1);
}

TEST_F(SleepTimer, CancellingRestoresTheVolumeOnlyInsideTheFade) {
    service.start(15min);
    // This leaves 600 seconds, well before the fade, so cancelling has no volume to restore.
    tick(300);
    service.cancel();
    EXPECT_FALSE(service.isActive());
    EXPECT_EQ(engine->volume(), 80);
    manager->setVolume(55); // the user's own volume stays

    service.start(15min);
    EXPECT_EQ(service.baseVolume(), 55);
    // 120 seconds are left, so the volume is about 55 * 120 / 300 = 22.
    tick(780);
    EXPECT_LT(engine->volume(), 55);
    LogCapture log;
    service.cancel();
    EXPECT_EQ(engine->volume(), 55);
    EXPECT_EQ(log.lines(), QStringList{"[SleepTimer] Cancelled — volume restored to 55"});
    tick(200);
    EXPECT_EQ(engine->volume(), 55);
    EXPECT_EQ(engine->stops, 0);
}

// Starting again during a fade takes the restored volume as the new base, not the faded one the
// engine may still report.
TEST_F(SleepTimer, StartingDuringTheFadeKeepsTheRestoredBase) {
    service.start(15min);
    // 150 seconds are left, half of the fade, hence 40.
    tick(750);
    ASSERT_DOUBLE_EQ(engine->volume(), 40);
    engine->volume_ = 40; // the engine has not reported the restoration yet
    service.start(30min);
    EXPECT_EQ(service.baseVolume(), 80);
    EXPECT_EQ(service.remainingFormatted(), "30:00");
}

TEST_F(SleepTimer, WithoutAPlayerTheTimerStillRunsItsCourse) {
    SleepTimerService alone{[]() -> PlayerManager* { return nullptr; }, clock};
    // One second longer than the fade, so the run covers both phases.
    alone.start(std::chrono::seconds(301));
    EXPECT_EQ(alone.baseVolume(), 100);
    tick(301);
    EXPECT_FALSE(alone.isActive());
    EXPECT_EQ(engine->volume(), 80);
    // A callback that throws must count as having no player; the exception may not escape from
    // start() or from a tick.
    SleepTimerService throwing{[]() -> PlayerManager* { throw std::runtime_error("no player"); }, clock};
    throwing.start(2s);
    tick(2);
    EXPECT_FALSE(throwing.isActive());
}

TEST(SleepTimerFormat, HoursOnlyWhenAnHourIsLeft) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Hours appear without padding and only from 3600 up, while minutes and seconds keep two
    // digits: 3909 is 3600 + 5 * 60 + 9, so 1:05:09.
    for (const Case& c : {Case{3600, "1:00:00"}, Case{3599, "59:59"}, Case{1, "00:01"}, Case{0, "00:00"},
                          Case{3909, "1:05:09"}, Case{7200, "2:00:00"}, Case{299, "04:59"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SleepTimerService::format(c.seconds), c.text);
    }
}
