#include "gallery_view.h"
#include "../core/player/test_media.h"
#include "core/player/mpv_player.h"
#include "core/player/player_engine_factory.h"
#include "core/router/app_router.h"
#include "core/state/player_args.h"
#include "l10n/s.h"
#include "features/player/presentation/multi_screen_controller.h"

#include <QMetaEnum>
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

// Limits only a fault reaches: four players and their pictures under the sanitizers on a busy machine
// may take this long to start.
constexpr std::chrono::seconds kStartLimit{180};
// Longer than a whole run may last under the test's time-out, and within what libavformat takes (a count of
// microseconds that fits an int).
constexpr std::chrono::seconds kPatientNetwork{1800};

// The multi-screen view with real players on streams served from 127.0.0.1, in the theme of this run at
// the three widths: three entries (two playing, one whose server never answers) in a 2 x 2 grid, the
// toggles to two and back to four while every cell renders, a typed stream in place of a cell, an
// exchange under way, an expanded cell, the change-channel sheet refusing a local file, and too few
// entries going back with the notice. The streams last ten minutes, so none ends before its picture.
TEST(MultiScreenGallery, TheViewInItsStates) {
    auto& media = TestMedia::shared();
    ASSERT_TRUE(media.ok()) << "ffmpeg could not make the test media";
    ASSERT_TRUE(media.loop("clip.mp4", 60, "long.mp4", {"-movflags", "+faststart"}));
    ASSERT_TRUE(media.loop("clip.ts", 60, "long.ts", {"-f", "mpegts"}));
    ASSERT_TRUE(media.loop(
        "clip.ts", 60, "long.m3u8",
        {"-f", "hls", "-hls_time", "2", "-hls_list_size", "0", "-hls_segment_filename", media.path("long-seg%d.ts")}));
    TestHttpServer server;
    media.serve(server);
    server.route("GET", "/silent.ts", TestResponse::silent());
    ASSERT_TRUE(server.listen());

    GalleryApp app;
    // No sound device under the virtual display: the cells play silently. libmpv gives up on a server that
    // sends nothing after its network time-out (60 s unless set), and a loaded machine can take longer than
    // that to bring the other two cells to a picture; the silent cell then shows a failure, not the wait
    // this gallery pictures. Its players wait past the test's own limit instead.
    serviceLocator().replaceLazySingleton<PlayerEngineFactory>([] {
        return std::make_shared<PlayerEngineFactory>(
            PlayerEngineFactory{[](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
                EngineConfig silent = config;
                silent.audioOutput = "null";
                auto player = std::make_unique<MpvPlayer>(silent);
                player->setProperty("network-timeout", QString::number(kPatientNetwork.count()));
                return player;
            }});
    });
    app.auth->setState(AuthStatus::authenticated, 1);
    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    auto* router = serviceLocator().get<AppRouter>().get();
    auto* snack = window->findChild<QObject*>("frameSnack");
    ASSERT_TRUE(snack);
    const auto screen = [&] {
        return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>());
    };
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    const QList<PlayerArgs> three{
        served(server.baseUrl() + "/media/long.mp4", "Barres de couleur MP4"),
        served(server.baseUrl() + "/media/long.ts", "Barres de couleur en flux MPEG-TS avec un nom très long"),
        served(server.baseUrl() + "/silent.ts", "Serveur muet")};
    // Pages leave with deleteLater, which the test's own event processing does not run by itself.
    const auto dropLeftPages = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    GalleryShots shots{view, {}, QStringLiteral("multi-screen-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/home");
        // The previous width's notice would still be up.
        snack->setProperty("visible", false);
        ASSERT_TRUE(settle(window));
        router->push("/multi-screen", PlayerArgs::listToVariant(three));
        ASSERT_TRUE(screen() && screen()->objectName() == "multiScreen");
        auto* controller = qobject_cast<MultiScreenController*>(screen()->property("controller").value<QObject*>());
        ASSERT_TRUE(controller);
        ASSERT_TRUE(spinUntil([&] { return controller->cellModel().rowCount() == 3 && controller->openingDone(); },
                              kStartLimit))
            << QMetaEnum::fromType<MultiScreenController::Status>().valueToKey(controller->status());
        auto* area = screen()->findChild<QQuickItem*>("multiScreenCells");
        ASSERT_TRUE(area);
        // Every cell in `rows` has played past its start and the grid shows a picture at the centre of
        // each of their slots, and of no other slot in `dark`.
        const auto showing = [&](std::initializer_list<int> rows, std::initializer_list<int> dark = {}) {
            const auto slotCentre = [&](int slot) {
                return area->mapToScene(
                    QPointF(area->width() * (slot % 2 ? 0.75 : 0.25), area->height() * (slot / 2 ? 0.75 : 0.25)));
            };
            return spinUntil(
                [&] {
                    for (int row : rows) {
                        auto* engine = controller->cellModel().at(row)->engine();
                        if (!engine || engine->position() < 0.5) return false;
                    }
                    if (!settle(window)) return false;
                    const QImage image = window->grabWindow();
                    for (int row : rows)
                        if (!lit(image, slotCentre(row))) return false;
                    for (int slot : dark)
                        if (lit(image, slotCentre(slot))) return false;
                    return true;
                },
                kStartLimit);
        };

        ASSERT_TRUE(showing({0, 1}, {3}));
        EXPECT_TRUE(controller->cellModel().at(2)->buffering());
        shots.shoot("grid-three");

        controller->toggleGridMode();
        shots.shoot("pair");
        controller->toggleGridMode();
        ASSERT_TRUE(showing({0, 1, 2, 3}));
        shots.shoot("grid-four");

        controller->selectCell(1);
        controller->applyTypedStream(1, "", server.baseUrl() + "/media/long.m3u8");
        controller->toggleGridMode();
        controller->toggleGridMode();
        ASSERT_TRUE(showing({0, 1, 2, 3}));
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
        ASSERT_TRUE(popupGone(sheet));

        router->pop();
        ASSERT_TRUE(settle(window));
        dropLeftPages();
        router->push("/multi-screen", PlayerArgs::listToVariant({three[0]}));
        ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/home"; }));
        // The notice goes by itself after a while: looked for at once, not after the picture settles.
        EXPECT_TRUE(spinUntil([&] { return snack->property("visible").toBool(); }));
        dropLeftPages();
        EXPECT_EQ(window->findChildren<QObject*>("multiScreen").size(), 0);
        shots.shoot("too-few");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
