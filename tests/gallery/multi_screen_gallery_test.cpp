#include "gallery_view.h"
#include "../core/player/test_media.h"
#include "core/player/mpv_player.h"
#include "core/player/player_engine_factory.h"
#include "core/router/app_router.h"
#include "core/state/player_args.h"
#include "l10n/s.h"
#include "features/player/presentation/multi_screen_controller.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

PlayerArgs served(const QString& address, const QString& title) {
    PlayerArgs args;
    args.streamUrl = address;
    args.title = title;
    args.isLive = true;
    return args;
}

bool lit(const QImage& image, QPointF at) {
    const QColor c = image.pixelColor(int(at.x() * image.devicePixelRatio()), int(at.y() * image.devicePixelRatio()));
    return c.red() + c.green() + c.blue() > 120;
}

// The multi-screen view with real players on streams served from 127.0.0.1, in the theme of this run at
// the three widths: three entries (two playing, one whose server never answers) in a 2 x 2 grid, the
// toggles to two and back to four while every cell renders, a typed stream in place of a cell, an
// exchange under way, an expanded cell, the change-channel sheet refusing a local file, and too few
// entries going back with the notice.
// Off until its wait for the two first cells holds on a loaded machine (it fails there at a later width).
TEST(MultiScreenGallery, DISABLED_TheViewInItsStates) {
    ASSERT_TRUE(TestMedia::shared().ok()) << "ffmpeg could not make the test media";
    TestHttpServer server;
    TestMedia::shared().serve(server);
    server.route("GET", "/silent.ts", TestResponse::silent());
    ASSERT_TRUE(server.listen());

    GalleryApp app;
    // No sound device under the virtual display: the cells play silently.
    serviceLocator().replaceLazySingleton<PlayerEngineFactory>([] {
        return std::make_shared<PlayerEngineFactory>(PlayerEngineFactory{[](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
            EngineConfig silent = config;
            silent.audioOutput = "null";
            return std::make_unique<MpvPlayer>(silent);
        }});
    });
    app.auth->setState(AuthStatus::authenticated, 1);
    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto screen = [&] { return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>()); };
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    const QList<PlayerArgs> three{served(server.baseUrl() + "/media/clip.mp4", "Barres de couleur MP4"),
                                  served(server.baseUrl() + "/media/clip.ts", "Barres de couleur en flux MPEG-TS avec un nom très long"),
                                  served(server.baseUrl() + "/silent.ts", "Serveur muet")};

    GalleryShots shots{view, {}, QStringLiteral("multi-screen-"), 400};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/home");
        pump(50);
        router->push("/multi-screen", PlayerArgs::listToVariant(three));
        ASSERT_TRUE(screen() && screen()->objectName() == "multiScreen");
        auto* controller = qobject_cast<MultiScreenController*>(screen()->property("controller").value<QObject*>());
        ASSERT_TRUE(controller);
        ASSERT_TRUE(spinUntil([&] { return controller->cellModel().rowCount() == 3; }, std::chrono::seconds(5)))
            << controller->status().toStdString();
        const auto playing = [&](int row) {
            auto* engine = controller->cellModel().at(row)->engine();
            return engine && engine->position() > 0.5;
        };
        // The clips last 10 s: on a busy machine one may end before the other starts.
        bool started[2] = {false, false};
        ASSERT_TRUE(spinUntil([&] {
            for (int i = 0; i < 2; ++i) started[i] = started[i] || playing(i);
            return started[0] && started[1];
        }));
        EXPECT_TRUE(controller->cellModel().at(2)->buffering());
        const auto midClip = [&](int row) {
            auto* engine = controller->cellModel().at(row)->engine();
            return engine->position() > 0.5 && engine->position() < 8.5;
        };
        const bool bothShowing = midClip(0) && midClip(1);
        shots.shoot("grid-three");
        if (bothShowing) {
            // The two playing cells show their pictures (at their slots' centres, which the contained
            // picture covers at every width); the slot with no cell stays black.
            auto* area = screen()->findChild<QQuickItem*>("multiScreenCells");
            const QImage image = window->grabWindow();
            const QPointF origin = area->mapToScene(QPointF(0, 0));
            const double w = area->width(), h = area->height();
            EXPECT_TRUE(lit(image, origin + QPointF(w * 0.25, h * 0.25)));
            EXPECT_TRUE(lit(image, origin + QPointF(w * 0.75, h * 0.25)));
            EXPECT_FALSE(lit(image, origin + QPointF(w * 0.75, h * 0.75)));
        }

        controller->toggleGridMode();
        shots.shoot("pair");
        started[0] = started[1] = false;
        controller->toggleGridMode();
        ASSERT_TRUE(spinUntil([&] {
            for (int i = 0; i < 2; ++i) started[i] = started[i] || playing(i + 2);
            return started[0] && started[1];
        }));
        shots.shoot("grid-four");

        controller->selectCell(1);
        controller->applyTypedStream(1, "", server.baseUrl() + "/media/clip.m3u8");
        ASSERT_TRUE(spinUntil([&] { return playing(1); }));
        controller->toggleGridMode();
        controller->toggleGridMode();
        shots.shoot("replaced");

        controller->startSwap(2);
        shots.shoot("swapping");
        controller->selectCell(2);
        controller->toggleExpand(3);
        shots.shoot("expanded");
        controller->toggleExpand(3);

        QMetaObject::invokeMethod(screen(), "openChannelSelector", Q_ARG(QVariant, 0));
        auto* sheet = screen()->property("sheet").value<QObject*>();
        ASSERT_TRUE(sheet);
        window->findChild<QObject*>("streamUrlField")->setProperty("text", "file:///etc/passwd");
        QMetaObject::invokeMethod(window->findChild<QObject*>("applyStreamButton"), "clicked");
        EXPECT_EQ(window->findChild<QObject*>("streamUrlError")->property("text").toString(), S::of()->invalidUrl());
        shots.shoot("sheet-refused");
        QMetaObject::invokeMethod(sheet, "close");
        pump(300);

        // Pages leave with deleteLater, which the test's own event processing does not run by itself.
        const auto dropLeftPages = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
        router->pop();
        pump(100);
        dropLeftPages();
        router->push("/multi-screen", PlayerArgs::listToVariant({three[0]}));
        ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/home"; }));
        pump(50);
        dropLeftPages();
        EXPECT_TRUE(window->findChild<QObject*>("frameSnack")->property("visible").toBool());
        shots.shoot("too-few");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
