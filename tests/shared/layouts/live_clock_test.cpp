/*
 * Checks the French texts of a clock display and when it announces a change. Formatting is tried
 * on fixed dates; then a live clock runs on a fake one, moved with advance() from 23:58:10 across
 * midnight, while a recorder counts textsChanged.
 */
#include "shared/layouts/live_clock.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include "support/signal_recorder.h"

TEST(LiveClock, FrenchLongDateWithCapital) {
    EXPECT_EQ(LiveClock::formatDate(QDate(2025, 3, 3)), "Lundi 3 mars");
    EXPECT_EQ(LiveClock::formatDate(QDate(2026, 2, 1)), "Dimanche 1 février");
    EXPECT_EQ(LiveClock::formatDate(QDate(2026, 8, 15)), "Samedi 15 août");
    // At 07:05:59 the seconds are dropped, not rounded up, and the hour keeps its leading zero.
    EXPECT_EQ(LiveClock::formatTime(QDateTime(QDate(2026, 1, 5), QTime(7, 5, 59))), "07:05");
}

TEST(LiveClock, TicksEvery30sAndSignalsOnlyChanges) {
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(23, 58, 10)));
    LiveClock live;
    SignalRecorder changed(&live, &LiveClock::textsChanged);
    live.setDependencies({clock});
    EXPECT_EQ(live.timeText(), "23:58");
    EXPECT_EQ(live.dateText(), "Lundi 2 mars");
    // Setting the dependencies fills the texts at once, which is the first change.
    EXPECT_EQ(changed.count(), 1);

    clock->advance(std::chrono::seconds(30)); // 23:58:40, same minute
    EXPECT_EQ(changed.count(), 1);
    clock->advance(std::chrono::seconds(30)); // 23:59:10
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(live.timeText(), "23:59");
    clock->advance(std::chrono::seconds(60)); // 00:00:10, next day
    EXPECT_EQ(live.timeText(), "00:00");
    EXPECT_EQ(live.dateText(), "Mardi 3 mars");
}
