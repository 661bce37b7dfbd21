#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievements_catalog.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "shared/widgets/achievement_notice.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The toast showing the notice of `id`, come in and not yet leaving.
QQuickItem* noticeUp(QQuickWindow* window, const QString& id) {
    const std::function<QQuickItem*(QQuickItem*)> look = [&](QQuickItem* item) -> QQuickItem* {
        if (!item->isVisible()) return nullptr;
        if (item->objectName() == QLatin1String("achievementToast")) {
            const auto* notice = item->property("notice").value<QObject*>();
            if (notice && notice->property("shown").toBool() &&
                item->property("achievement").value<Achievement>().id == id)
                return item;
        }
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = look(child)) return found;
        return nullptr;
    };
    return look(window->contentItem());
}

// Unlock notices over the home page of the shell in the theme of this run, at the desktop and phone
// widths: a plain colour with a brand glyph, a six-colour gradient (a hidden entry, shown with its real
// title) and a three-colour one. The shell's header shows the level the stored unlocks give.
TEST(AchievementGallery, NoticesOverTheShell) {
    GalleryApp app;
    // The glyphs are drawn with the prepared fonts, as the app loads them.
    loadPreparedFonts();
    app.prefs->setString("achievements_progress", R"({"cast_first":1,"easter_404":1,"mosaic_mode":1})");
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    auto notifier = serviceLocator().get<AchievementNotifier>();
    // The splash leads the signed-in user to the viewer picker first.
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));
    // A notice stays its 4 s on the run's own clock (the start-up and the toasts' pace keep the real one):
    // a loaded machine takes longer than that to picture it.
    auto clock = std::make_shared<FakeClock>(QDateTime::currentDateTime());
    serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));

    GalleryShots shots{view, {}, QStringLiteral("achievement-")};
    const QStringList ids{"cast_first", "easter_rainbow", "watch_500h"};
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/home");
        ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/home"; }));
        capturedWarnings.clear();
        // One unlock at a time: each notice is pictured once it is up (and, by the shot, at rest), then sent
        // away as a tap would, and the next is queued once it has gone.
        for (const QString& id : ids) {
            notifier->enqueue(*AchievementsCatalog::getById(id));
            QQuickItem* toast = nullptr;
            ASSERT_TRUE(spinUntil([&] { return (toast = noticeUp(view.window, id)) != nullptr; })) << id.toStdString();
            shots.shoot("notice-" + id);
            QMetaObject::invokeMethod(toast->property("notice").value<QObject*>(), "dismiss");
            clock->advance(AchievementNotice::kLeave);
            // The toast removes itself later, as the app's event loop would have it: here, at once.
            ASSERT_TRUE(spinUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !findShown(view.window->contentItem(), "achievementToast");
            }));
        }
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
