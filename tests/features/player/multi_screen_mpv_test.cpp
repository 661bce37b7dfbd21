#include "../../core/player/test_media.h"
#include "core/player/mpv_player.h"
#include "features/player/presentation/multi_screen_controller.h"
#include "support/run_task.h"

#include <QPointer>

#include <mpv/client.h>

#include <gtest/gtest.h>

// Two cells on real libmpv (no picture, no sound device) playing two streams served from 127.0.0.1.
TEST(MultiScreenMpv, TwoCellsPlayOneHeardAndADisposedCellGoesQuiet) {
    ASSERT_TRUE(TestMedia::shared().ok()) << "ffmpeg could not make the test media";
    TestHttpServer server;
    TestMedia::shared().serve(server);
    ASSERT_TRUE(server.listen());

    MultiScreenController view;
    MultiScreenController::Dependencies d;
    d.engines = [](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
        EngineConfig headless = config;
        headless.videoOutput = "null";
        headless.audioOutput = "null";
        return std::make_unique<MpvPlayer>(headless);
    };
    view.setDependencies(std::move(d));
    QList<PlayerArgs> list;
    for (const char* name : {"clip.mp4", "clip.ts"}) {
        PlayerArgs args;
        args.streamUrl = server.baseUrl() + "/media/" + name;
        args.title = name;
        args.isLive = true;
        list << args;
    }
    runTask(view.start(list));
    ASSERT_EQ(view.cellModel().rowCount(), 2);
    auto* first = static_cast<MpvPlayer*>(view.cellModel().at(0)->engine());
    auto* second = static_cast<MpvPlayer*>(view.cellModel().at(1)->engine());
    ASSERT_TRUE(first->isValid() && second->isValid());
    ASSERT_TRUE(spinUntil([&] { return first->position() > 0.3 && second->position() > 0.3; }));
    ASSERT_TRUE(spinUntil([&] { return first->volume() == 100.0 && second->volume() == 0.0; }))
        << first->volume() << " " << second->volume();
    EXPECT_EQ(second->property("volume").value_or(""), "0.000000");

    // Held as a video item's renderer would hold it: the core outlives the cell's player.
    const std::shared_ptr<MpvHandle> core = second->handle();
    QPointer<MpvPlayer> gone = second;
    view.toggleGridMode(); // 2 -> 4: two more players
    view.toggleGridMode(); // 4 -> 2
    view.replaceCellStream(1, list[0]);
    ASSERT_TRUE(gone.isNull());
    mpv_handle* h = core->get();
    ASSERT_TRUE(spinUntil([&] {
        char* idle = mpv_get_property_string(h, "idle-active");
        const bool stopped = idle && QByteArray(idle) == "yes";
        mpv_free(idle);
        return stopped;
    }));
    // What the stopped core still reports stays in its queue: no wake-up reaches the freed player (a
    // late one would post to freed memory, which the sanitizer reports).
    while (mpv_wait_event(h, 0)->event_id != MPV_EVENT_NONE) {}
    double volume = 50;
    mpv_set_property(h, "volume", MPV_FORMAT_DOUBLE, &volume);
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    // A loaded machine may still deliver the stop's own end-of-file after the drain above; what matters is
    // that the change waits in the queue.
    bool changeQueued = false;
    for (mpv_event* e = mpv_wait_event(h, 0); e->event_id != MPV_EVENT_NONE; e = mpv_wait_event(h, 0))
        changeQueued = changeQueued || e->event_id == MPV_EVENT_PROPERTY_CHANGE;
    EXPECT_TRUE(changeQueued);

    // The replacement plays and is silent; the focused first cell is still the one heard.
    auto* replacement = static_cast<MpvPlayer*>(view.cellModel().at(1)->engine());
    ASSERT_TRUE(spinUntil([&] { return replacement->position() > 0.3; }));
    EXPECT_EQ(replacement->volume(), 0.0);
    EXPECT_EQ(first->volume(), 100.0);
}
