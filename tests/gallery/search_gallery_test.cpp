#include "gallery_view.h"
#include "features/live/domain/live_repository.h"
#include "features/search/presentation/search_bloc.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/clock.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/preferences_store.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// "/search" over the demo catalogue in this run's theme at the gallery's three sizes: the first visit's
// prompt, the recent searches, results of the three kinds, no result, and the 404 page.
TEST(SearchGallery, SearchInItsStates) {
    GalleryApp app;
    // The container's row of the app (the gallery's container has no screen controllers of its own).
    serviceLocator().registerFactory<SearchBloc>([] {
        auto& l = serviceLocator();
        return std::make_shared<SearchBloc>(SearchBloc::Dependencies{l.get<LiveRepository>(), l.get<SeriesRepository>(),
                                                                     l.get<VodRepository>(), l.get<PreferencesStore>(),
                                                                     Clock::system(), nullptr});
    });
    const qint64 demo = seedDemoProfile(*serviceLocator().get<AppDatabase>(), *app.prefs);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    app.auth->setState(AuthStatus::authenticated, demo);
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("search-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        app.prefs->remove("recent_searches");
        const auto open = [&]() -> std::pair<QQuickItem*, QObject*> {
            router->go("/home");
            EXPECT_TRUE(settle(view.window));
            router->go("/search");
            QQuickItem* screen = nullptr;
            EXPECT_TRUE(spinUntil([&] { return (screen = findShown(view.window, "searchScreen")) != nullptr; }));
            return {screen, screen ? screen->property("controller").value<QObject*>() : nullptr};
        };
        const auto search = [&](QQuickItem* screen, QObject* controller, const QString& text,
                                LoadStatus::Value status) {
            screen->property("queryField").value<QQuickItem*>()->setProperty("text", text);
            QMetaObject::invokeMethod(controller, "submit", Q_ARG(QString, text));
            const bool reached =
                spinUntil([&] { return controller->property("status").value<LoadStatus::Value>() == status; });
            EXPECT_TRUE(reached) << text.toStdString() << ": "
                                 << controller->property("status").toString().toStdString() << " "
                                 << controller->property("errorMessage").toString().toStdString();
            return reached;
        };

        auto [screen, controller] = open();
        ASSERT_TRUE(controller);
        shots.shoot("prompt");
        ASSERT_TRUE(search(screen, controller, "a", LoadStatus::Success));
        shots.shoot("results");
        ASSERT_TRUE(search(screen, controller, "zzzz", LoadStatus::Success));
        shots.shoot("no-results");
        for (const char* q : {"sport", "news", "films", "Un terme de recherche assez long pour tenir deux lignes"})
            ASSERT_TRUE(search(screen, controller, q, LoadStatus::Success));
        screen->property("queryField").value<QQuickItem*>()->setProperty("text", "");
        ASSERT_TRUE(spinUntil(
            [&] { return controller->property("status").value<LoadStatus::Value>() == LoadStatus::Initial; }));
        shots.shoot("recent");
        screen->property("queryField").value<QQuickItem*>()->setProperty("text", "404");
        ASSERT_TRUE(spinUntil([&] { return findShown(view.window, "glitch404") != nullptr; }));
        shots.shoot("404");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
