#include "gallery_view.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "shared/effects/effect_overlay.h"
#include "shared/effects/matrix_rain_state.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Each easter-egg effect once over the viewer picker at the desktop size, a moment after it starts, and the
// "404" page in its place. The effects run on a clock of the test's own: each picture is taken a set time
// into its effect however slowly the machine draws, and no effect closes itself before its picture.
TEST(EffectsGallery, EachEffectOnce) {
    GalleryApp app;
    loadPreparedFonts();
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));
    auto* page = qobject_cast<QQuickItem*>(view.routed);
    ASSERT_TRUE(page);

    // Registered once the splash has played (it runs on the clock too); effects made from here on take it.
    auto clock = std::make_shared<FakeClock>(QDateTime::currentDateTime());
    serviceLocator().registerSingleton<Clock>(clock);

    view.window->resize(1280, 800);
    GalleryShots shots{view, QStringLiteral("%1/%2/1280x800").arg(app.outDir, app.theme), QStringLiteral("effect-")};
    QDir().mkpath(shots.folder);
    ASSERT_TRUE(settle(view.window));
    capturedWarnings.clear();
    // Moves the effects' time on in their own ticks, so that every step is drawn as it would be.
    const auto play = [&](std::chrono::milliseconds length) {
        for (auto at = std::chrono::milliseconds(0); at < length; at += MatrixRainState::kTick)
            clock->advance(MatrixRainState::kTick);
    };

    const std::pair<OverlayEffect, const char*> effects[] = {{OverlayEffect::rainbow, "rainbow"},
                                                             {OverlayEffect::tvStatic, "tv-static"},
                                                             {OverlayEffect::vhs, "vhs"},
                                                             {OverlayEffect::logoSpin, "logo-spin"},
                                                             {OverlayEffect::matrixRain, "matrix-rain"}};
    for (const auto& [effect, name] : effects) {
        QPointer<QQuickItem> entry = EffectOverlay::show(page, effect);
        ASSERT_TRUE(entry) << name;
        // The glyph columns start up to a screen above the top: a few seconds bring them into view.
        play(effect == OverlayEffect::matrixRain ? std::chrono::milliseconds(4000) : std::chrono::milliseconds(700));
        shots.shoot(QString::fromLatin1(name));
        if (entry) QMetaObject::invokeMethod(entry->property("effect").value<QObject*>(), "close");
        EXPECT_TRUE(spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !entry;
        })) << name;
    }

    QQmlComponent component(&engine);
    component.setData("import Korvalune\nGlitch404Widget {}\n", QUrl(QStringLiteral("qrc:/gallery/Glitch.qml")));
    std::unique_ptr<QObject> glitch(component.beginCreate(engine.rootContext()));
    auto* glitchItem = qobject_cast<QQuickItem*>(glitch.get());
    ASSERT_TRUE(glitchItem) << component.errorString().toStdString();
    glitchItem->setParentItem(page);
    component.completeCreate();
    play(std::chrono::milliseconds(700));
    shots.shoot(QStringLiteral("glitch-404"));
    glitch.reset();
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
