#include "achievement_fixture.h"

#include "features/player/presentation/playback_recorder.h"

// The player reaches the tracker only through the recorder: what it calls on an opened channel and on a recorded
// session is all that feeds the change-of-channel and the three-kinds achievements.
TEST_F(AchievementTest, TheRecordersCallsFeedTheZapAndTheThreeKindsAchievements) {
    ServicePlaybackRecorder recorder(nullptr, nullptr, tracker, prefs, clock);
    for (int channel = 1; channel <= 11; ++channel) {
        clock->setNow(clock->now().addSecs(2));
        recorder.markChannelWatched(QString::number(channel));
        drainEvents();
    }
    EXPECT_EQ(drainQueue(), QStringList{"speed_zapper"});

    for (const char* kind : {"live", "vod", "live"}) recorder.recordSession("c", "t", 600, kind);
    drainEvents();
    EXPECT_TRUE(drainQueue().isEmpty()) << "two kinds only";
    recorder.recordSession("s", "t", 600, "series");
    ASSERT_TRUE(spinUntil([&] { return notifier->hasPending(); }, std::chrono::seconds(10)));
    EXPECT_EQ(drainQueue(), QStringList{"all_3_types"});
}
