#include "core/player/mpv_player.h"
#include "core/player/player_manager.h"
#include "core/player/subtitle_style.h"
#include "core/player/track_selection.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "test_media.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class MpvPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestMedia::shared().ok()) << "ffmpeg could not make the test media";
        TestMedia::shared().serve(server);
        ASSERT_TRUE(server.listen());
    }

    std::unique_ptr<PlayerManager> make(const QString& audioOutput = QStringLiteral("null")) {
        auto manager =
            std::make_unique<PlayerManager>(preferences, clock, [this, audioOutput](const EngineConfig& config) {
                EngineConfig headless = config;
                headless.videoOutput = "null";
                headless.audioOutput = audioOutput;
                auto e = std::make_unique<MpvPlayer>(headless);
                engine = e.get();
                return e;
            });
        EXPECT_TRUE(engine->isValid());
        return manager;
    }

    QString url(const QString& path) const { return server.baseUrl() + path; }

    // Opens and waits for the file to be loaded.
    bool load(PlayerManager& manager, const QString& address) {
        QSignalSpy loaded(&manager, &PlayerManager::fileLoaded);
        runTask(manager.play(address));
        return spinUntil([&] { return loaded.count() > 0; });
    }

    TestHttpServer server;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    MpvPlayer* engine = nullptr;
};

} // namespace

TEST_F(MpvPlayerTest, LoadsSeeksPausesAndEnds) {
    for (const char* name : {"clip.mp4", "clip.ts", "clip.m3u8"}) {
        SCOPED_TRACE(name);
        auto manager = make();
        QSignalSpy ended(engine, &PlayerEngine::endReached);
        QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
        ASSERT_TRUE(load(*manager, url(QStringLiteral("/media/") + name)));
        ASSERT_TRUE(spinUntil([&] { return std::abs(manager->duration() - 10.0) < 0.3; })) << manager->duration();

        if (QLatin1String(name) == QLatin1String("clip.mp4")) {
            // The frame rate is measured on frames shown, so it is read while playing.
            ASSERT_TRUE(spinUntil([&] { return manager->getStreamInfo().fps > 0; }));
            const StreamInfo info = manager->getStreamInfo();
            EXPECT_EQ(info.width, 640);
            EXPECT_EQ(info.height, 360);
            EXPECT_NEAR(info.fps, 25.0, 0.01);
            // libmpv names the codec, then describes it.
            ASSERT_TRUE(info.videoCodec.has_value());
            EXPECT_TRUE(info.videoCodec->startsWith("h264")) << info.videoCodec->toStdString();
        }

        manager->togglePlayPause();
        ASSERT_TRUE(spinUntil([&] { return !engine->playing(); }));
        manager->seekTo(5.0);
        ASSERT_TRUE(spinUntil([&] { return std::abs(engine->position() - 5.0) < 0.05; })) << engine->position();

        manager->seekTo(9.0);
        manager->togglePlayPause();
        ASSERT_TRUE(spinUntil([&] { return ended.count() > 0; }));
        EXPECT_EQ(failed.count(), 0);
    }
}

namespace {

// Keeps every core busy while it lives, as a parallel build does.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned count = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                volatile quint64 sink = 0;
                while (!stop_.load(std::memory_order_relaxed)) sink = sink + 1;
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (auto& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace

// Each open on the busy machine plays its own file: none is failed or ended by what the file before sent.
TEST_F(MpvPlayerTest, BackToBackOpensAndAutoplaysAllPlay) {
    BusyMachine busy;
    auto manager = make();
    QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
    QSignalSpy frames(manager.get(), &PlayerManager::firstFrame);
    QSignalSpy ended(manager.get(), &PlayerManager::endReached);
    const QStringList names{"clip.mp4", "clip.ts", "clip.m3u8"};

    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Every other open replaces one that has not started yet.
        if (i % 2) runTask(manager->play(url("/media/" + names[(i + 1) % 3])));
        const int before = frames.count();
        runTask(manager->play(url("/media/" + names[i % 3])));
        ASSERT_TRUE(spinUntil([&] { return frames.count() > before || failed.count() > 0; }));
        ASSERT_EQ(failed.count(), 0) << failed.at(0).at(0).toString().toStdString();
        EXPECT_EQ(manager->currentAddress(), url("/media/" + names[i % 3]));
    }
    EXPECT_EQ(ended.count(), 0);

    // The next episode opens the moment the one before ends, from near its own end.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int framesBefore = frames.count(), endsBefore = ended.count();
        runTask(manager->play(url("/media/" + names[i % 2]), 8.5));
        ASSERT_TRUE(spinUntil([&] { return frames.count() > framesBefore || failed.count() > 0; }));
        ASSERT_EQ(failed.count(), 0) << failed.at(0).at(0).toString().toStdString();
        EXPECT_EQ(ended.count(), endsBefore);
        ASSERT_TRUE(spinUntil([&] { return ended.count() > endsBefore || failed.count() > 0; }));
        EXPECT_EQ(failed.count(), 0);
        EXPECT_GT(manager->position(), 9.0);
    }
}

// What the file before sends after the next open (its failure, its end, its last position) is not the
// next load's.
TEST_F(MpvPlayerTest, EventsOfTheFileBeforeStayWithIt) {
    server.route("GET", "/movie/u/p/404.mp4", TestResponse::withStatus(404));
    auto manager = make();
    QSignalSpy failed(engine, &PlayerEngine::loadFailed);
    QSignalSpy broken(engine, &PlayerEngine::playbackBroken);
    QSignalSpy frames(engine, &PlayerEngine::firstFrame);
    QSignalSpy ended(engine, &PlayerEngine::endReached);

    // The failed file's end is queued in libmpv while nothing drains it; the next open comes first. On a busy
    // machine the failure may already have been drained while the request was awaited: that one was the
    // 404's own, told before the next open, and is not counted.
    engine->open(url("/movie/u/p/404.mp4"));
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/movie/u/p/404.mp4") > 0; }));
    QThread::msleep(400);
    const int failedBefore = failed.count();
    engine->open(url("/media/clip.mp4"));
    ASSERT_TRUE(spinUntil([&] { return frames.count() > 0; }));
    EXPECT_EQ(failed.count(), failedBefore);

    // A file that ended, replaced at once: its end and its last second are not the next file's.
    engine->seek(9.5);
    ASSERT_TRUE(spinUntil([&] { return ended.count() > 0; }));
    engine->open(url("/media/clip.ts"));
    QThread::msleep(200);
    ASSERT_TRUE(spinUntil([&] { return frames.count() > 1; }));
    spinUntil([] { return false; }, 500ms);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_LT(engine->position(), 5.0);
    EXPECT_EQ(failed.count() - failedBefore + broken.count(), 0);
}

// Without a sound device the picture plays, silent, to its end: no failure and no other form tried.
TEST_F(MpvPlayerTest, NoAudioDevicePlaysTheVideo) {
    auto manager = make(QStringLiteral("alsa"));
    ASSERT_TRUE(engine->setProperty("audio-device", "alsa/no-such-device"));
    QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
    QSignalSpy frames(manager.get(), &PlayerManager::firstFrame);
    QSignalSpy ended(manager.get(), &PlayerManager::endReached);
    runTask(manager->play(url("/media/clip.mp4"), 8.0));
    ASSERT_TRUE(spinUntil([&] { return ended.count() > 0 || failed.count() > 0; }));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(manager->getMpvProperty("vid"), "1");
    EXPECT_EQ(manager->currentAddress(), url("/media/clip.mp4"));
    EXPECT_EQ(server.requestCount("/media/clip.mp4.m3u8"), 0);
}

TEST_F(MpvPlayerTest, AMissingPlaylistPlaysItsTransportStreamForm) {
    server.route("GET", "/live/u/p/7.m3u8", TestResponse::withStatus(404));
    server.route("GET", "/live/u/p/7.ts", TestResponse::text(TestMedia::shared().bytes("clip.ts"), 200, "video/mp2t"));
    auto manager = make();
    ASSERT_TRUE(load(*manager, url("/live/u/p/7.m3u8")));
    EXPECT_EQ(manager->currentAddress(), url("/live/u/p/7.ts"));
    EXPECT_FALSE(manager->hasFailed());
    EXPECT_EQ(server.requestCount("/live/u/p/7.ts"), 1);
}

TEST_F(MpvPlayerTest, DeadFormsGiveOneFailureWithoutCredentials) {
    struct Case {
        const char* name;
        TestResponse answer;
    };
    const std::vector<Case> cases{
        {"not found", TestResponse::withStatus(404)},
        {"an HTML page", TestResponse::text("<html><body>Welcome</body></html>", 200, "text/html")},
        {"an empty file", TestResponse::text("", 200, "video/mp2t")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* path :
             {"/live/viewer/s3cretpw/9.m3u8", "/live/viewer/s3cretpw/9.ts", "/live/viewer/s3cretpw/9"})
            server.route("GET", path, c.answer);
        server.clearRequests();
        auto manager = make();
        QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
        QSignalSpy loaded(manager.get(), &PlayerManager::fileLoaded);
        runTask(manager->play("http://viewer:s3cretpw@127.0.0.1:" + QString::number(server.port()) +
                              "/live/viewer/s3cretpw/9.m3u8?password=s3cretpw"));
        ASSERT_TRUE(spinUntil([&] { return failed.count() > 0; }));
        // Nothing more comes after the last form failed.
        spinUntil([] { return false; }, 300ms);
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(loaded.count(), 0);
        EXPECT_EQ(server.requests().size(), 3);
        const QString text = failed.at(0).at(0).toString();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains("s3cretpw")) << text.toStdString();
    }
}

TEST_F(MpvPlayerTest, ErrorLinesDuringHealthyPlaybackChangeNothing) {
    auto manager = make();
    QSignalSpy errors(engine, &PlayerEngine::errorMessage);
    QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
    ASSERT_TRUE(load(*manager, url("/media/clip.mp4")));
    const auto requests = server.requests().size();
    // An unknown filter is refused with an error line of the player's own log.
    EXPECT_FALSE(engine->setProperty("af", "nosuchfilter"));
    ASSERT_TRUE(spinUntil([&] { return errors.count() > 0; }));
    const double at = engine->position();
    ASSERT_TRUE(spinUntil([&] { return engine->position() > at + 0.2; }));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(server.requests().size(), requests);
    EXPECT_EQ(manager->currentAddress(), url("/media/clip.mp4"));
}

TEST_F(MpvPlayerTest, ALongPauseIsNotBuffering) {
    auto manager = make();
    ASSERT_TRUE(load(*manager, url("/media/clip.ts")));
    manager->togglePlayPause();
    ASSERT_TRUE(spinUntil([&] { return !engine->playing(); }));
    QSignalSpy buffering(manager.get(), &PlayerManager::bufferingChanged);
    const auto requests = server.requests().size();
    spinUntil([] { return false; }, 500ms);
    clock->advance(20s);
    spinUntil([] { return false; }, 200ms);
    EXPECT_EQ(buffering.count(), 0);
    EXPECT_FALSE(engine->buffering());
    EXPECT_EQ(server.requests().size(), requests);
}

TEST_F(MpvPlayerTest, AStreamThatStallsIsReopened) {
    server.route("GET", "/live/u/p/stall.ts", TestResponse::silent());
    auto manager = make();
    runTask(manager->play(url("/live/u/p/stall.ts")));
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/live/u/p/stall.ts") == 1; }));
    EXPECT_TRUE(engine->buffering());
    clock->advance(14s);
    EXPECT_EQ(server.requestCount("/live/u/p/stall.ts"), 1);
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/live/u/p/stall.ts") == 2; }));
    runTask(manager->stop());
    clock->advance(30s);
    spinUntil([] { return false; }, 200ms);
    EXPECT_EQ(server.requestCount("/live/u/p/stall.ts"), 2);
}

TEST_F(MpvPlayerTest, CreationSettingsReadBack) {
    struct Case {
        const char* size;
        const char* bytes;
    };
    for (const Case& c : {Case{"small", "8388608"}, Case{"medium", "33554432"}, Case{"large", "67108864"}}) {
        SCOPED_TRACE(c.size);
        preferences->setString("player_buffer_size", c.size);
        auto manager = make();
        EXPECT_EQ(manager->getMpvProperty("demuxer-max-bytes"), c.bytes);
        EXPECT_EQ(manager->getMpvProperty("demuxer-max-back-bytes"), c.bytes);
        const QString lavf = manager->getMpvProperty("demuxer-lavf-o").value_or(QString());
        EXPECT_TRUE(lavf.contains("protocol_whitelist")) << lavf.toStdString();
        EXPECT_FALSE(lavf.contains("file")) << lavf.toStdString();
        EXPECT_EQ(manager->getMpvProperty("stream-lavf-o").value_or(QString()).contains("reconnect=1"), true);
        EXPECT_EQ(manager->getMpvProperty("ytdl"), "no");
        EXPECT_EQ(manager->getMpvProperty("load-unsafe-playlists"), "no");
        EXPECT_EQ(manager->getMpvProperty("no-such-property"), std::nullopt);
    }
}

// Every option the look maps to exists in this libmpv and reads back as stored.
TEST_F(MpvPlayerTest, TheStoredSubtitleLookReachesTheEngine) {
    auto manager = make();
    ASSERT_TRUE(manager->applySubtitleStyle(SubtitleStylePreference::buildConfiguration(*preferences)));
    EXPECT_EQ(manager->getMpvProperty("sub-font-size"), "32.000000");
    EXPECT_EQ(manager->getMpvProperty("sub-back-color"), "#AA000000");

    SubtitleStylePreference::saveBackground(*preferences, SubtitleBackground::solid);
    SubtitleStylePreference::saveColor(*preferences, SubtitleColor::yellow);
    SubtitleStylePreference::saveFontSize(*preferences, SubtitleFontSize::extraLarge);
    ASSERT_TRUE(manager->applySubtitleStyle(SubtitleStylePreference::buildConfiguration(*preferences)));
    EXPECT_EQ(manager->getMpvProperty("sub-color"), "#FFFFFF00");
    EXPECT_EQ(manager->getMpvProperty("sub-back-color"), "#FF000000");
    EXPECT_EQ(manager->getMpvProperty("sub-font-size"), "54.000000");
    EXPECT_EQ(manager->getMpvProperty("sub-margin-y"), "24");
    EXPECT_EQ(manager->getMpvProperty("sub-border-size"), "6.000000");
}

TEST_F(MpvPlayerTest, OneAudioTrackGivesThreeAudioEntriesAndSubtitlesTurnOff) {
    auto manager = make();
    ASSERT_TRUE(load(*manager, url("/media/clip.mp4")));

    TrackSelection tracks;
    ASSERT_TRUE(spinUntil([&] {
        tracks = TrackSelection::read(*engine);
        return tracks.audio.size() == 3 && tracks.audio[2].selected;
    })) << tracks.audio.size();
    EXPECT_EQ(tracks.audio[0].label, "Audio auto");
    EXPECT_EQ(tracks.audio[1].label, "Audio no");
    EXPECT_EQ(tracks.audio[2].id, "1");
    EXPECT_FALSE(tracks.audio[0].selected || tracks.audio[1].selected);
    EXPECT_TRUE(tracks.hasAlternativeAudio());
    EXPECT_EQ(tracks.subtitles.size(), 2);

    ASSERT_TRUE(TrackSelection::chooseSubtitle(*engine, "no"));
    ASSERT_TRUE(spinUntil([&] { return TrackSelection::read(*engine).subtitlesOff; }));
    tracks = TrackSelection::read(*engine);
    EXPECT_TRUE(tracks.subtitles[1].selected);
    EXPECT_EQ(tracks.subtitles[1].id, "no");
    runTask(manager->stop());
}

TEST(MpvErrorText, ScrubsCredentials) {
    const std::vector<std::pair<QString, QString>> cases{
        {"Failed to open http://u:pw@h/live/u/pw/1.ts.",
         "Failed to open http://h/live/***REDACTED***/***REDACTED***/1.ts."},
        {"tcp: Connection to tcp://h:80?timeout=0 failed", "tcp: Connection to tcp://h:80?timeout=0 failed"},
        {"http://h/p.php?username=a&password=b 404",
         "http://h/p.php?username=***REDACTED***&password=***REDACTED*** 404"},
        {"no address here", "no address here"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(MpvPlayer::scrubbed(in), out);
    }
}
