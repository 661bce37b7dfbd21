#include "gallery_view.h"
#include "../core/player/test_media.h"
#include "core/cast/cast_service.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/network/doh_resolver.h"
#include "core/player/mpv_player.h"
#include "core/player/player_manager.h"
#include "core/router/app_router.h"
#include "core/services/stream_resolver.h"
#include "core/state/player_args.h"
#include "features/player/presentation/cast_controller.h"
#include "features/player/presentation/player_controller.h"
#include "features/player/presentation/player_screen_controller.h"
#include "support/fake_cast_receiver.h"
#include "support/gallery_seeder.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The player in the theme of this run, at the three sizes, playing a local HLS stream through libmpv:
// the live and movie layouts with their controls, the next-up card of an episode, each of the player's
// sheets (tracks, subtitle look, sleep timer, external players) and the cast device picker open, and
// the error view of a stream that never opens.
TEST(PlayerGallery, ThePlayerItsSheetsAndThePicker) {
    ASSERT_TRUE(TestMedia::shared().ok());
    TestHttpServer media;
    ASSERT_TRUE(media.listen());
    TestMedia::shared().serve(media);
    FakeMdnsResponder responder;
    ASSERT_TRUE(responder.listen());

    GalleryApp app;
    // No sound device under the virtual display: the player plays silently, as every other test over libmpv does.
    serviceLocator().replaceLazySingleton<PlayerManager>([] {
        auto& locator = serviceLocator();
        return std::make_shared<PlayerManager>(
            locator.get<PreferencesStore>(), Clock::system(),
            [](const EngineConfig& config) {
                EngineConfig silent = config;
                silent.audioOutput = "null";
                return std::make_unique<MpvPlayer>(silent);
            },
            [&locator] { return locator.get<DohResolver>(); });
    });
    const qint64 demo = seedDemoProfile(*serviceLocator().get<AppDatabase>(), *app.prefs);
    // The picker searches a responder on this machine, never the network.
    auto cast = std::make_shared<CastService>(
        Clock::system(), std::make_shared<StreamResolver>(nullptr), [](const QString&) {},
        MdnsBrowser::Target{QHostAddress::LocalHost, responder.port()});

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    app.auth->setState(AuthStatus::authenticated, demo);
    // The splash page moves on by itself: let it, before the player is opened.
    ASSERT_TRUE(spinUntil([&] { return router->location() != "/splash"; }));
    ASSERT_TRUE(settle(view.window));
    const auto page = [&] { return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>()); };
    // Sheets are popups: QObject children of what they open over, not visual children.
    const auto find = [&](const char* name) -> QObject* {
        return view.window->findChild<QObject*>(QString::fromLatin1(name));
    };
    GalleryShots shots{view, {}, QStringLiteral("player-")};

    const QString stream = media.url("/media/clip.m3u8").toString();
    PlayerArgs channel;
    channel.streamUrl = stream;
    channel.title = "Démo Sport HD — le grand direct de la soirée avec un titre très long";
    channel.isLive = true;
    channel.channelId = "1";
    PlayerArgs movie;
    movie.streamUrl = stream;
    movie.title = "Le Film";
    movie.vodId = "900";
    PlayerArgs episode;
    for (int i = 0; i < 2; ++i) {
        PlayerArgs e;
        e.streamUrl = stream;
        e.title = QString("La Série - Épisode %1").arg(i + 1);
        episode.episodes.push_back(e);
    }
    episode.streamUrl = stream;
    episode.title = episode.episodes[0].title;
    episode.episodes = episode.episodes;
    episode.episodeIndex = 0;
    PlayerArgs broken;
    broken.streamUrl = media.url("/media/missing.m3u8").toString();
    broken.title = "Flux indisponible";

    QPointer<PlayerScreenController> screen;
    const auto open = [&](const PlayerArgs& args, bool waitForPicture) {
        router->go("/home");
        // The page that goes is deleted later: let it go (and stop the player) before the next opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(settle(view.window));
        router->push("/player", args.toVariant());
        screen = page() ? page()->findChild<PlayerScreenController*>() : nullptr;
        ASSERT_TRUE(screen);
        // A picture of the stream when it comes in time; the controls are the subject either way.
        if (waitForPicture) spinUntil([&] { return !screen || screen->position() > 0.5; }, std::chrono::seconds(30));
        ASSERT_TRUE(screen);
    };
    const auto showControls = [&] {
        if (screen && screen->controller()) screen->controller()->showControls();
    };
    const auto press = [&](const char* name) {
        QObject* button = find(name);
        ASSERT_TRUE(button) << name;
        showControls();
        QMetaObject::invokeMethod(button, "clicked");
    };
    const auto shootSheet = [&](const char* button, const char* sheet, const QString& name) {
        press(button);
        ASSERT_TRUE(spinUntil([&] { return find(sheet) != nullptr; })) << sheet;
        shots.shoot(name);
        QMetaObject::invokeMethod(find(sheet), "close");
        ASSERT_TRUE(spinUntil([&] {
            QObject* open = find(sheet);
            return !open || !open->property("visible").toBool();
        })) << sheet;
    };

    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();

        open(channel, true);
        ASSERT_TRUE(screen);
        showControls();
        shots.shoot("live");

        open(movie, true);
        ASSERT_TRUE(screen);
        showControls();
        shots.shoot("movie");
        shootSheet("tracksButton", "trackSelectorSheet", "tracks");
        shootSheet("subtitleStyleButton", "subtitleStyleSheet", "subtitles");
        shootSheet("sleepTimerButton", "sleepTimerSheet", "sleep-timer");
        shootSheet("externalPlayerButton", "externalPlayerSheet", "external-player");
        auto* castButton = find("playerCastButton");
        ASSERT_TRUE(castButton);
        qobject_cast<CastController*>(castButton->property("cast").value<QObject*>())->setDependencies({cast});
        shootSheet("playerCastButton", "castDevicePicker", "cast-picker");

        open(episode, false);
        ASSERT_TRUE(spinUntil([&] { return !screen || screen->nextUpShown(); }, std::chrono::seconds(60)));
        ASSERT_TRUE(screen);
        showControls();
        shots.shoot("next-up");

        open(broken, false);
        ASSERT_TRUE(spinUntil([&] { return !screen || screen->failed(); }, std::chrono::seconds(60)));
        ASSERT_TRUE(screen);
        shots.shoot("error");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    router->go("/home");
    EXPECT_TRUE(settle(view.window));
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
