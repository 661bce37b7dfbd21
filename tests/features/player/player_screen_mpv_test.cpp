/*
 * Plays generated media through real libmpv behind the player screen controller, and checks the
 * move from one episode to the next, the end of a file and resuming. The fixture runs a local HTTP
 * server, and its open() wires a controller to the one shared PlayerManager, whose engine factory
 * leaves a raw pointer from which tests read position and path. Playback takes real time, so each
 * test waits with spinUntil for a state instead of advancing a clock. The server's recorded
 * requests then show which addresses were tried.
 */
#include "../../core/player/test_media.h"
#include "core/player/mpv_player.h"
#include "core/player/player_manager.h"
#include "features/player/presentation/playback_recorder.h"
#include "features/player/presentation/player_controller.h"
#include "features/player/presentation/player_screen_controller.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Serves `body` as a panel serves its movies: with byte ranges ("Range: bytes=N-" or "bytes=N-M").
TestResponse withRanges(const QByteArray& body, const RecordedRequest& request) {
    const QByteArray range = request.header("Range");
    // Without a byte range the whole body goes out as a 200, still announcing range support so
    // that the client may seek with later requests.
    if (!range.startsWith("bytes=")) return TestResponse::text(body, 200, "video/mp4").header("Accept-Ranges", "bytes");
    const QList<QByteArray> bounds = range.mid(6).split('-');
    const qsizetype from = bounds.value(0).toLongLong();
    // An open end means the last byte, and an end past the body is cut back to it. For 1000 bytes,
    // "bytes=900-" and "bytes=900-5000" both give 900 to 999.
    const qsizetype to = bounds.value(1).isEmpty() ? body.size() - 1
                                                   : std::min<qsizetype>(bounds.value(1).toLongLong(), body.size() - 1);
    // A start at or past the end is refused with the real size. An empty body always lands here,
    // since even start 0 is not below size 0.
    if (from >= body.size() || to < from) {
        return TestResponse::withStatus(416).header("Content-Range", "bytes */" + QByteArray::number(body.size()));
    }
    // Both bounds are inclusive, hence the + 1: 900 to 999 is 100 bytes.
    return TestResponse::text(body.mid(from, to - from + 1), 206, "video/mp4")
        .header("Accept-Ranges", "bytes")
        .header("Content-Range", "bytes " + QByteArray::number(from) + "-" + QByteArray::number(to) + "/" +
                                     QByteArray::number(body.size()));
}

// Fills the controller's recorder dependency and drops whatever is reported, so playback here
// needs no history or achievement storage.
class SilentRecorder final : public PlaybackRecorder {
public:
    void markChannelWatched(const QString&) override {}
    void saveVodPosition(const QString&, qint64) override {}
    void recordSession(const QString&, const QString&, qint64, const QString&) override {}
    void recordCategoryMinutes(const QString&, qint64) override {}
    void recordAchievements(const QString&, const QString&, const std::optional<QString>&, qint64, bool) override {}
    void upsertHistory(qint64, const QString&, const QString&, qint64, const std::optional<QString>&, const QString&,
                       qint64) override {}
    void triggerSpecial(const QString&) override {}
};

// Player screens on the shared player over real libmpv (no picture, no sound device), on the real clock,
// playing the test media from 127.0.0.1.
class PlayerScreenMpvTest : public ::testing::Test {
protected:
    PlayerScreenMpvTest() {
        // The manager calls this factory when it wants an engine, so the null outputs are set on a
        // copy of its own config and the remaining settings stay as the manager chose them.
        manager = std::make_unique<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            EngineConfig headless = config;
            headless.videoOutput = "null";
            headless.audioOutput = "null";
            auto e = std::make_unique<MpvPlayer>(headless);
            // Ownership leaves with the return value; the raw pointer kept here is valid as long
            // as the manager keeps that engine.
            engine = e.get();
            return e;
        });
    }
    void SetUp() override {
        ASSERT_TRUE(TestMedia::shared().ok()) << "ffmpeg could not make the test media";
        TestMedia::shared().serve(server);
        ASSERT_TRUE(server.listen());
    }

    // Dependencies and arguments must be in place before start(). The caller owns the returned
    // screen, while the player behind it is shared by every screen a test opens.
    std::unique_ptr<PlayerScreenController> open(const PlayerArgs& args) {
        PlayerScreenController::Dependencies d;
        d.player = manager.get();
        d.preferences = preferences;
        d.clock = clock;
        d.recorder = std::make_shared<SilentRecorder>();
        d.activeSubProfileId = [] { return std::optional<qint64>(); };
        auto screen = std::make_unique<PlayerScreenController>();
        screen->setDependencies(std::move(d));
        screen->setArgs(args.toVariant());
        screen->start();
        return screen;
    }
    void serveWithRanges(const QString& path) {
        const QByteArray body = TestMedia::shared().bytes("clip.mp4");
        // The handler captures the body by value because it runs long after this function has
        // returned.
        server.route("GET", path, [body](const RecordedRequest& r) { return withRanges(body, r); });
    }
    // Paths asked for other than `expected`: another form of an address tried after the end would show.
    QStringList otherPaths(const QStringList& expected) const {
        QStringList out;
        for (const auto& r : server.requests())
            if (!expected.contains(r.path)) out << r.path;
        return out;
    }
    // Reads libmpv's own "path" property, so it names the file really loaded, not the one
    // requested. It is empty while there is no engine or no path.
    QString playingPath() const { return engine ? engine->property("path").value_or(QString()) : QString(); }

    // Members are destroyed in reverse order: the manager goes before the clock, the preferences
    // and this server, so the server outlives the player reading from it.
    TestHttpServer server;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<Clock> clock = Clock::system();
    std::unique_ptr<PlayerManager> manager;
    MpvPlayer* engine = nullptr;
};

TEST_F(PlayerScreenMpvTest, NextEpisodePlaysOnOnceTheOldScreenIsDisposed) {
    PlayerArgs show;
    for (const char* name : {"clip.mp4", "clip.ts"}) {
        PlayerArgs e;
        e.streamUrl = server.baseUrl() + "/media/" + name;
        e.title = name;
        e.episodeId = name;
        show.episodes.push_back(e);
    }
    // The opening arguments are the first episode's own plus the full list and its index, which is
    // what lets moveToEpisode(1) find the second.
    PlayerArgs first = show.episodes[0];
    first.episodes = show.episodes;
    first.episodeIndex = 0;

    auto outgoing = open(first);
    ASSERT_TRUE(spinUntil([&] { return engine && engine->position() > 0.3; }));
    QSignalSpy replace(outgoing.get(), &PlayerScreenController::replaceRequested);
    outgoing->moveToEpisode(1);
    ASSERT_EQ(replace.size(), 1);

    // As the router does: the incoming screen opens, then the outgoing one is disposed.
    auto incoming = open(*PlayerArgs::fromVariant(replace.first().first()));
    outgoing->dispose();
    outgoing.reset();
    // Position alone would not do, as the first file had already passed 0.3 s; the path shows that
    // the new file is the one advancing.
    ASSERT_TRUE(spinUntil([&] { return playingPath().endsWith("/media/clip.ts") && engine->position() > 0.3; }))
        << playingPath().toStdString() << " at " << engine->position();
    // Half a second of further progress shows that disposing the old screen did not stop the
    // player it shares with the new one.
    const double at = engine->position();
    ASSERT_TRUE(spinUntil([&] { return engine->position() > at + 0.5; }));
    EXPECT_TRUE(engine->playing());
    EXPECT_EQ(playingPath(), show.episodes[1].streamUrl);
}

TEST_F(PlayerScreenMpvTest, MovieEndsOnItsLastFrameWithoutASecondLoad) {
    serveWithRanges("/movie/u/p/55.mp4");
    PlayerArgs movie;
    movie.streamUrl = server.baseUrl() + "/movie/u/p/55.mp4";
    movie.title = "Film";
    movie.vodId = "55";
    // Starting at 7 s of the 10 s clip leaves about three seconds to play before the end.
    movie.startPosition = 7;

    auto screen = open(movie);
    QSignalSpy failed(manager.get(), &PlayerManager::playbackFailed);
    // Failure ends the wait too, so a broken load is reported at once with its detail instead of
    // after the 30 s limit.
    ASSERT_TRUE(spinUntil([&] { return screen->ended() || screen->failed(); }, 30s));
    EXPECT_TRUE(screen->ended());
    EXPECT_FALSE(screen->failed()) << screen->errorDetail().toStdString();
    // The end state: the last frame, paused, the controls up. The end is seen once both streams are
    // done; libmpv pauses there only after the sound still queued has been played out.
    EXPECT_GT(engine->position(), 9.0);
    EXPECT_TRUE(spinUntil([&] { return !engine->playing(); }, 5s));
    EXPECT_TRUE(screen->controller()->controlsVisible());
    // Nothing else is opened after the end, not even later.
    spinUntil([] { return false; }, 1s);
    // Checked after the idle second above, which gives a late retry or error time to show up.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(otherPaths({"/movie/u/p/55.mp4"}), QStringList{});
    EXPECT_TRUE(screen->ended());
}

TEST_F(PlayerScreenMpvTest, EpisodeEndsThenAutoplayPlaysTheNextFile) {
    PlayerArgs show;
    for (const char* id : {"1", "2"}) {
        const QString path = QString("/series/u/p/%1.mp4").arg(id);
        serveWithRanges(path);
        PlayerArgs e;
        e.streamUrl = server.baseUrl() + path;
        e.title = QString("Épisode %1").arg(id);
        e.episodeId = id;
        show.episodes.push_back(e);
    }
    PlayerArgs first = show.episodes[0];
    first.episodes = show.episodes;
    first.episodeIndex = 0;

    auto outgoing = open(first);
    QSignalSpy replace(outgoing.get(), &PlayerScreenController::replaceRequested);
    // The 10 s episode shows the next-up card at once; it is dismissed, so the autoplay card (from 95 %)
    // moves on only after the end.
    ASSERT_TRUE(spinUntil([&] { return outgoing->nextUpShown(); }, 20s));
    outgoing->cancelNextUp();
    ASSERT_TRUE(spinUntil([&] { return outgoing->ended() || outgoing->failed(); }, 30s));
    EXPECT_FALSE(outgoing->failed()) << outgoing->errorDetail().toStdString();
    ASSERT_TRUE(spinUntil([&] { return !replace.isEmpty(); }, 20s));
    EXPECT_FALSE(outgoing->failed());

    // As the router does: the incoming screen opens, then the outgoing one is disposed.
    auto incoming = open(*PlayerArgs::fromVariant(replace.first().first()));
    // Created after the first episode has played, so its first frame is not counted and an entry
    // here belongs to the next file.
    QSignalSpy frames(manager.get(), &PlayerManager::firstFrame);
    outgoing->dispose();
    outgoing.reset();
    ASSERT_TRUE(spinUntil([&] { return !frames.isEmpty() || incoming->failed(); }, 20s));
    EXPECT_FALSE(incoming->failed()) << incoming->errorDetail().toStdString();
    EXPECT_EQ(playingPath(), show.episodes[1].streamUrl);
    const double at = engine->position();
    ASSERT_TRUE(spinUntil([&] { return engine->position() > at + 0.5; }));
    EXPECT_FALSE(incoming->ended());
    EXPECT_EQ(otherPaths({"/series/u/p/1.mp4", "/series/u/p/2.mp4"}), QStringList{});
}

TEST_F(PlayerScreenMpvTest, MovieResumesAtItsPointFromASlowServer) {
    const QByteArray body = TestMedia::shared().bytes("clip.mp4");
    // The handler ignores any Range header and sends the whole clip after three seconds, so the
    // resume point has to hold through a slow start without partial responses.
    server.route("GET", "/movie/slow.mp4",
                 [body](const RecordedRequest&) { return TestResponse::text(body, 200, "video/mp4").after(3s); });
    PlayerArgs movie;
    movie.streamUrl = server.baseUrl() + "/movie/slow.mp4";
    movie.title = "Film";
    movie.vodId = "55";
    movie.startPosition = 6;

    QList<double> reported;
    // Connected before the screen opens, so the earliest report is caught. Zeros are left out
    // because they do not show a picture played from the start, whereas a small positive value
    // would.
    QObject::connect(manager.get(), &PlayerManager::positionChanged, [&reported](double at) {
        if (at > 0) reported << at;
    });
    QSignalSpy frames(manager.get(), &PlayerManager::firstFrame);
    auto screen = open(movie);
    ASSERT_TRUE(spinUntil([&] { return !frames.isEmpty() && !reported.isEmpty(); }, 20s));
    // The first position ever reported is already the resume point: no picture from 0, no jump.
    EXPECT_EQ(frames.count(), 1);
    // Half a second of tolerance below the requested 6 s; playback that began at 0 and then jumped
    // would put a far smaller value first.
    EXPECT_GE(reported.first(), 5.5) << reported.first();
    // Passing 6.3 s shows that playback runs on from the resume point and does not stall there.
    ASSERT_TRUE(spinUntil([&] { return engine->position() > 6.3; }, 10s)) << engine->position();
    EXPECT_GE(server.requests().size(), 1);
}

} // namespace
