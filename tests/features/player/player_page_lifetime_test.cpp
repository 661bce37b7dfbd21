#include "features/player/presentation/mpv_video_item.h"
#include "features/player/presentation/player_controller.h"
#include "features/player/presentation/player_screen_controller.h"
#include "support/quick_whole_app.h"

#include <QPointer>
#include <QQmlEngineExtensionPlugin>
#include <QTimer>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Zapping as a user does, in the whole application: from the Live page, a channel opens the player page
// and back closes it. Each closed page takes its screen controller, its interface controller and its
// video item with it; what outlives its page stays for the rest of the run, one set per channel opened.
TEST(PlayerPageLifetime, EveryClosedPlayerPageGoesWithItsControllersAndVideo) {
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLiveAsDemo());

    struct Closed {
        QPointer<QQuickItem> page;
        QPointer<PlayerScreenController> screen;
        QPointer<PlayerController> controller;
        QPointer<MpvVideoItem> video;
    };
    std::vector<Closed> closed;
    for (int i = 0; i < 4; ++i) {
        PlayerArgs args;
        args.streamUrl = QStringLiteral("http://127.0.0.1:9/channel%1.ts").arg(i + 1);
        args.isLive = true;
        args.channelId = QString::number(i + 1);
        args.title = QStringLiteral("Channel %1").arg(i + 1);
        // Both from the event loop, as a click does: a page is deleted once the loop is back at its level.
        QTimer::singleShot(0, app.router, [&app, args] { app.router->push("/player", args.toVariant()); });
        ASSERT_TRUE(spinUntil([&] { return app.shows("playerScreen"); }));
        QQuickItem* page = app.page();
        auto* screen = page->findChild<PlayerScreenController*>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return screen->started(); }));
        closed.push_back({page, screen, screen->controller(), page->findChild<MpvVideoItem*>()});
        ASSERT_TRUE(closed.back().controller && closed.back().video);
        QTimer::singleShot(0, app.router, [&app] { app.router->pop(); });
        ASSERT_TRUE(spinUntil([&] { return app.shows("liveScreen"); }));
    }
    drainEvents(20);
    for (size_t i = 0; i < closed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(closed[i].page.isNull());
        EXPECT_TRUE(closed[i].screen.isNull());
        EXPECT_TRUE(closed[i].controller.isNull());
        EXPECT_TRUE(closed[i].video.isNull());
    }
}

} // namespace
