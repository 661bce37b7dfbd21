#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievements_catalog.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/bundled_fonts.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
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

// Whether the notice of `id` is shown (come in, not yet leaving).
bool noticeUp(QQuickWindow* window, const QString& id) {
    const std::function<bool(QQuickItem*)> look = [&](QQuickItem* item) {
        if (!item->isVisible()) return false;
        if (item->objectName() == QLatin1String("achievementToast")) {
            const auto* notice = item->property("notice").value<QObject*>();
            if (notice && notice->property("shown").toBool() && item->property("achievement").value<Achievement>().id == id)
                return true;
        }
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), look);
    };
    return look(window->contentItem());
}

// Unlock notices over the home page of the shell in the theme of this run, at the desktop and phone
// widths: a plain colour with a brand glyph, a six-colour gradient (a hidden entry, shown with its real
// title) and a three-colour one. The shell's header shows the level the stored unlocks give.
TEST(AchievementGallery, NoticesOverTheShell) {
    GalleryApp app;
    // The glyphs are drawn with the prepared fonts, as the app loads them.
    BundledFonts::load(qEnvironmentVariable("KRV_SOURCE_DIR") + "/.cache/fonts");
    app.prefs->setString("achievements_progress", R"({"cast_first":1,"easter_404":1,"mosaic_mode":1})");
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    auto notifier = serviceLocator().get<AchievementNotifier>();
    // The splash leads the signed-in user to the viewer picker first.
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("achievement-")};
    const QStringList ids{"cast_first", "easter_rainbow", "watch_500h"};
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/home");
        ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/home"; }));
        capturedWarnings.clear();
        QList<Achievement> batch;
        for (const auto& id : ids) batch << *AchievementsCatalog::getById(id);
        notifier->enqueueAll(batch);
        // The notices come one after the other on the app's clock; each is pictured once it is up (and, by
        // the shot, at rest), and the next size starts once the last has gone.
        for (const QString& id : ids) {
            ASSERT_TRUE(spinUntil([&] { return noticeUp(view.window, id); })) << id.toStdString();
            shots.shoot("notice-" + id);
        }
        ASSERT_TRUE(spinUntil([&] { return !findShown(view.window->contentItem(), "achievementToast"); }));
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
