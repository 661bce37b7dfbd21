/*
 * Checks PlayerManager with a FakePlayerEngine in place of mpv and a FakeClock in place of real
 * time. Tests emit engine signals by hand or advance the clock, then read what the fake recorded:
 * opened addresses, start points, rates, seeks and option values. A load failure moves on through
 * other forms of the address, while long buffering makes the watchdog reopen the current one. The
 * engine pointer is set by make(), so nothing may touch it earlier, and preferences and clock are
 * shared by the managers made within one test.
 */
#include "core/player/player_manager.h"
#include "fake_player_engine.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class PlayerManagerTest : public ::testing::Test {
protected:
    // Each call points engine at the newest manager's engine. The manager owns it, so the pointer
    // is good only while that manager lives.
    std::unique_ptr<PlayerManager> make() {
        auto manager = std::make_unique<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            auto e = std::make_unique<FakePlayerEngine>(config);
            engine = e.get();
            return e;
        });
        return manager;
    }

    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakePlayerEngine* engine = nullptr;
};

} // namespace

// An address has three forms: .m3u8, .ts and no ending. The result leaves out the form that was
// given and keeps the order of the rest: .m3u8 first for "auto", .ts first for "ts". So a bare
// address with "ts" gives .ts and then .m3u8.
TEST(PlayerFallbacks, OtherFormsOfAnAddress) {
    struct Case {
        const char* address;
        const char* preferred;
        QStringList expected;
    };
    // Percent escapes must come through unchanged, as a%20b shows, whereas a raw space makes the
    // address invalid and yields an empty list.
    const std::vector<Case> cases{
        {"http://h/live/u/p/1.m3u8", "auto", {"http://h/live/u/p/1.ts", "http://h/live/u/p/1"}},
        {"http://h/live/u/p/1.ts", "auto", {"http://h/live/u/p/1.m3u8", "http://h/live/u/p/1"}},
        {"http://h/live/u/p/1", "auto", {"http://h/live/u/p/1.m3u8", "http://h/live/u/p/1.ts"}},
        {"http://h/live/u/p/1", "ts", {"http://h/live/u/p/1.ts", "http://h/live/u/p/1.m3u8"}},
        {"http://h/live/u/p/1.ts", "ts", {"http://h/live/u/p/1.m3u8", "http://h/live/u/p/1"}},
        // The query and the fragment stay behind the path.
        {"http://h/c/1.m3u8?token=x&a=1#t", "auto", {"http://h/c/1.ts?token=x&a=1#t", "http://h/c/1?token=x&a=1#t"}},
        {"http://h/c/1?token=x", "auto", {"http://h/c/1.m3u8?token=x", "http://h/c/1.ts?token=x"}},
        {"http://h/c/a%20b.ts", "auto", {"http://h/c/a%20b.m3u8", "http://h/c/a%20b"}},
        // Not an address: nothing to fall back to.
        {"not an address", "auto", {}},
        {"http://h/a b.ts", "auto", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(PlayerManager::fallbacksFor(QString::fromUtf8(c.address), QString::fromLatin1(c.preferred)),
                  c.expected);
    }
}

TEST_F(PlayerManagerTest, FallsBackOnlyOnLoadFailuresAndFailsOnceWhenUsedUp) {
    auto manager = make();
    QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
    runTask(manager->play("http://h/live/u/p/1.m3u8"));
    ASSERT_EQ(engine->opened, QStringList{"http://h/live/u/p/1.m3u8"});

    // Error lines of the log change nothing.
    Q_EMIT engine->errorMessage("stream: something went wrong");
    EXPECT_EQ(engine->opened.size(), 1);

    // Each failure opens the next form at once: the first moves to .ts, the second to the bare
    // address. That uses up the list, and playbackFailed stays silent until then.
    Q_EMIT engine->loadFailed("first");
    Q_EMIT engine->loadFailed("second");
    EXPECT_EQ(engine->opened,
              (QStringList{"http://h/live/u/p/1.m3u8", "http://h/live/u/p/1.ts", "http://h/live/u/p/1"}));
    EXPECT_EQ(manager->currentAddress(), "http://h/live/u/p/1");
    EXPECT_EQ(failed.count(), 0);

    // With no form left, the third failure is reported with its own text. The fourth arrives after
    // the final failure and must neither open anything nor signal again.
    Q_EMIT engine->loadFailed("third");
    Q_EMIT engine->loadFailed("fourth");
    EXPECT_EQ(engine->opened.size(), 3);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "third");
    EXPECT_TRUE(manager->hasFailed());

    // A retry starts over with a fresh list.
    runTask(manager->play("http://h/live/u/p/1.m3u8"));
    EXPECT_FALSE(manager->hasFailed());
    // Had the used-up list survived the retry, this failure would be final; instead it opens .ts,
    // the first fallback, again.
    Q_EMIT engine->loadFailed("again");
    EXPECT_EQ(engine->opened.last(), "http://h/live/u/p/1.ts");
}

TEST_F(PlayerManagerTest, AStreamThatPlayedAndBrokeOrEndedTriesNoOtherForm) {
    auto manager = make();
    QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
    QSignalSpy ended(manager.get(), &PlayerManager::endReached);
    QSignalSpy frames(manager.get(), &PlayerManager::firstFrame);
    // The second argument is the start point, which the fake records in starts next to the opened
    // address.
    runTask(manager->play("http://h/movie/u/p/7.mp4", 42));
    EXPECT_EQ(engine->starts, QList<double>{42});
    engine->showFrame();
    EXPECT_EQ(frames.count(), 1);

    // The end is no failure: nothing else is opened.
    Q_EMIT engine->endReached();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(engine->opened.size(), 1);

    // A break after frames fails at once, with the engine's words, and no other form is tried.
    Q_EMIT engine->playbackBroken("tcp: connection reset");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "tcp: connection reset");
    EXPECT_EQ(engine->opened.size(), 1);

    // The next open starts clean: its load failures use its own forms, at its own start point.
    runTask(manager->play("http://h/movie/u/p/8.mp4"));
    EXPECT_FALSE(manager->hasFailed());
    // The .mp4 ending is not one of those that get swapped, so it counts as part of the bare form
    // and .m3u8 is appended to it. The start point is 0, which shows that the 42 of the previous
    // play is not carried over.
    Q_EMIT engine->loadFailed("404");
    EXPECT_EQ(engine->opened.last(), "http://h/movie/u/p/8.mp4.m3u8");
    EXPECT_EQ(engine->starts.last(), 0);
}

TEST_F(PlayerManagerTest, RefusesSchemesOutsideThePlayableList) {
    struct Case {
        const char* address;
        bool opens;
    };
    // An address needs a scheme from the list, so plain paths and a host without a scheme are
    // refused. The edl and av schemes are mpv's own and can lead to local files and devices.
    const std::vector<Case> cases{
        {"file:///etc/passwd", false},      {"/etc/passwd", false},
        {"edl://%0%/etc/passwd", false},    {"av://v4l2:/dev/video0", false},
        {"data://text/plain,x", false},     {"127.0.0.1/live/1.ts", false},
        {"rtsp://127.0.0.1/cam", true},     {"rtmp://127.0.0.1/live/x", true},
        {"https://127.0.0.1/a.m3u8", true},
    };
    auto manager = make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // One engine serves all the cases, so its record is cleared, and a new spy per case starts
        // counting from zero.
        engine->opened.clear();
        QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
        runTask(manager->play(QString::fromUtf8(c.address)));
        // A refusal is reported through playbackFailed during play() itself, before the engine is
        // asked to open anything.
        EXPECT_EQ(engine->opened.size(), c.opens ? 1 : 0);
        EXPECT_EQ(failed.count(), c.opens ? 0 : 1);
        // A refused address has no forms to fall back to either.
        Q_EMIT engine->loadFailed("x");
        // An accepted address shows two openings here: the original and its first fallback.
        EXPECT_EQ(engine->opened.size(), c.opens ? 2 : 0);
    }
}

TEST_F(PlayerManagerTest, WatchdogReopensAfterFifteenSecondsOfBuffering) {
    // What happens to playback before the watchdog's time is up. Stop and End come after buffering
    // began, so they must disarm a pending watchdog; FinalFailure comes before it, so buffering
    // must not arm one.
    enum class Step { Nothing, Stop, End, FinalFailure };
    struct Case {
        const char* name;
        std::chrono::milliseconds buffering;
        Step before;
        int reopens;
    };
    // The watchdog rearms after a reopen: 31 s of buffering reopens at 15 s and 30 s, and the next
    // would be due at 45 s, which makes two.
    const std::vector<Case> cases{
        {"14 s then playing", 14s, Step::Nothing, 0},
        {"15 s", 15s, Step::Nothing, 1},
        {"31 s: again after each 15 s", 31s, Step::Nothing, 2},
        {"stopped while pending", 15s, Step::Stop, 0},
        {"at the end", 15s, Step::End, 0},
        {"after the final failure", 15s, Step::FinalFailure, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = make();
        runTask(manager->play("http://h/live/u/p/1.m3u8"));
        if (c.before == Step::FinalFailure) {
            // Three failures are needed: two use up the fallbacks and the third is final.
            for (int i = 0; i < 3; ++i) Q_EMIT engine->loadFailed("dead");
        }
        engine->setBuffering(true);
        if (c.before == Step::Stop) runTask(manager->stop());
        if (c.before == Step::End) {
            engine->setBuffering(false);
            Q_EMIT engine->endReached();
        }
        // Counted only now, because the fallbacks in the FinalFailure case have already opened
        // addresses of their own.
        const int before = engine->opened.size();
        clock->advance(c.buffering);
        engine->setBuffering(false);
        // Another 20 s without buffering would expose a watchdog that was left running. In the 14
        // s case it would fire one second into this step.
        clock->advance(20s);
        EXPECT_EQ(engine->opened.size() - before, c.reopens);
    }
}

TEST_F(PlayerManagerTest, WatchdogReopensTheCurrentFormWithAFreshList) {
    auto manager = make();
    runTask(manager->play("http://h/live/u/p/1.m3u8"));
    Q_EMIT engine->loadFailed("dead");
    ASSERT_EQ(manager->currentAddress(), "http://h/live/u/p/1.ts");
    engine->setBuffering(true);
    clock->advance(15s);
    EXPECT_EQ(engine->opened.last(), "http://h/live/u/p/1.ts");
    // The fresh list is the .ts address's own.
    Q_EMIT engine->loadFailed("dead");
    EXPECT_EQ(engine->opened.last(), "http://h/live/u/p/1.m3u8");
}

TEST_F(PlayerManagerTest, SpeedVolumeAndSeeking) {
    auto manager = make();
    QList<double> speeds;
    // The cycle starts from 1.0, so the fifth step wraps round to it. Every returned speed must
    // also have been sent to the engine.
    for (int i = 0; i < 5; ++i) speeds << manager->cycleSpeed();
    EXPECT_EQ(speeds, (QList<double>{1.5, 2.0, 4.0, 8.0, 1.0}));
    EXPECT_EQ(engine->rates, speeds);

    // The 35 is set on the engine directly. Muting gives 0, and unmuting gives 100, not the
    // earlier 35.
    engine->setVolume(35);
    manager->toggleMute();
    EXPECT_EQ(manager->volume(), 0);
    manager->toggleMute();
    EXPECT_EQ(manager->volume(), 100);
    // Volume is held within 0 to 100: a step up from 100, a step down from 0 and a direct -5 all
    // stay at the limits.
    manager->volumeUp();
    EXPECT_EQ(manager->volume(), 100);
    manager->setVolume(-5);
    EXPECT_EQ(manager->volume(), 0);
    manager->volumeDown();
    EXPECT_EQ(manager->volume(), 0);

    // A step back from 4 s would go below zero, so the target is held at 0. Forward from 30 s by
    // 120 gives 150, so seeks are recorded as absolute positions.
    engine->position_ = 4;
    manager->seekBackward();
    engine->position_ = 30;
    manager->seekForward(120);
    EXPECT_EQ(engine->seeks, (QList<double>{0, 150}));

    engine->setPlaying(true);
    manager->togglePlayPause();
    EXPECT_FALSE(engine->playing());
    manager->togglePlayPause();
    EXPECT_TRUE(engine->playing());
}

TEST_F(PlayerManagerTest, OptionsAndAudioFilters) {
    preferences->setString("player_decoder", "sw");
    preferences->setString("player_buffer_size", "small");
    // The capture must exist before make(), because the log line checked below is written while
    // the manager is being built.
    LogCapture log;
    auto manager = make();
    EXPECT_EQ(engine->config.demuxerBytes, 8 * 1024 * 1024);
    EXPECT_FALSE(engine->config.protocolWhitelist.contains("file"));
    EXPECT_FALSE(engine->config.protocolWhitelist.contains("data"));
    // FFmpeg applies the whitelist to nested protocols as well, so http streams need tcp in it.
    EXPECT_TRUE(engine->config.protocolWhitelist.contains("tcp"));
    // The option step keeps the demuxer limits the engine was made with.
    EXPECT_FALSE(engine->values.contains("demuxer-max-bytes"));
    EXPECT_FALSE(engine->values.contains("demuxer-max-back-bytes"));
    EXPECT_EQ(engine->values.value("hwdec"), "no");
    EXPECT_EQ(engine->values.value("af"), "");
    EXPECT_EQ(log.lines().last(), "[Player] Audio filters set to: (none)");

    manager->setNormalization(true);
    manager->setNightAudioMode(true);
    // The filters form one comma-separated chain, normalization first and night mode second.
    const QString both = PlayerManager::kNormalizationFilter + "," + PlayerManager::kNightFilter;
    EXPECT_EQ(engine->values.value("af"), both);
    EXPECT_EQ(log.lines().last(), "[Player] Audio filters set to: " + both);
    EXPECT_EQ(preferences->getBool("audio_normalize"), true);
    EXPECT_EQ(preferences->getBool("audio_night_mode"), true);

    // A new manager reads both switches back.
    auto again = make();
    EXPECT_EQ(engine->values.value("af"), both);
}

// The sizes are 8, 32 and 64 MiB. An absent or unknown name gives the medium size.
TEST(PlayerBufferSize, FromThePreference) {
    const std::vector<std::pair<std::optional<QString>, qint64>> cases{
        {"small", 8388608}, {"medium", 33554432}, {"large", 67108864}, {std::nullopt, 33554432}, {"huge", 33554432}};
    for (const auto& [value, bytes] : cases) {
        SCOPED_TRACE(value.value_or("(absent)").toStdString());
        EXPECT_EQ(PlayerManager::bufferBytes(value), bytes);
    }
}

TEST_F(PlayerManagerTest, StreamInfoParsesWhatTheEngineReports) {
    auto manager = make();
    EXPECT_EQ(manager->getStreamInfo(), StreamInfo{});
    // Replaces the whole map. The video bitrate is divided by 1000, so 2500000 becomes 2500, and
    // text that is no number, such as "junk", becomes 0.
    engine->values = {{"video-bitrate", "2500000"},      {"audio-bitrate", "junk"}, {"width", "640"}, {"height", "360"},
                      {"estimated-vf-fps", "25.000000"}, {"video-codec", "h264"}};
    const StreamInfo info = manager->getStreamInfo();
    EXPECT_EQ(info, (StreamInfo{2500, 0, 640, 360, 25, QString("h264")}));
}
