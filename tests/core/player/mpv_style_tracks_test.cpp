/*
 * Runs PlayerManager on a real MpvPlayer to check that subtitle styling and track choices arrive
 * in libmpv. The fixture serves test media over a local HTTP server and gives the manager an
 * engine factory that replaces both outputs with null ones, keeping a raw pointer to the engine it
 * hands over. One test applies a look and reads the options back as text; the other plays a clip
 * and polls, because the track list and the selection change some time after the call.
 */
#include "core/player/mpv_player.h"
#include "core/player/player_manager.h"
#include "core/player/subtitle_style.h"
#include "core/player/track_selection.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "test_media.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in QString's own
// global namespace and not in the unnamed one below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class MpvStyleAndTracks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestMedia::shared().ok()) << "ffmpeg could not make the test media";
        TestMedia::shared().serve(server);
        ASSERT_TRUE(server.listen());
        manager = std::make_unique<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            EngineConfig headless = config;
            headless.videoOutput = "null";
            headless.audioOutput = "null";
            auto e = std::make_unique<MpvPlayer>(headless);
            engine = e.get();
            return e;
        });
        // The factory must already have run inside the PlayerManager constructor, otherwise engine
        // would still be null here.
        ASSERT_TRUE(engine->isValid());
    }

    // Members are destroyed in reverse order, so the manager and its engine go before the server
    // they stream from.
    TestHttpServer server;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<PlayerManager> manager;
    MpvPlayer* engine = nullptr;
};

} // namespace

// Every option the look maps to exists in this libmpv and reads back as stored.
TEST_F(MpvStyleAndTracks, TheStoredLookReachesTheEngine) {
    ASSERT_TRUE(manager->applySubtitleStyle(SubtitleStylePreference::buildConfiguration(*preferences)));
    // The comparison is on text: mpv prints float options with six decimals and colors as
    // #AARRGGBB, alpha first.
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

TEST_F(MpvStyleAndTracks, OneAudioTrackGivesThreeAudioEntriesAndSubtitlesTurnOff) {
    // The spy is attached before play() so that a signal sent while the task runs is counted too.
    QSignalSpy loaded(manager.get(), &PlayerManager::fileLoaded);
    runTask(manager->play(server.baseUrl() + "/media/clip.mp4"));
    ASSERT_TRUE(spinUntil([&] { return loaded.count() > 0; }));

    TrackSelection tracks;
    // The entries are auto, no and then one per real track, so a single track gives three and sits
    // at index 2. Its selection can lag behind fileLoaded, hence the polling.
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
