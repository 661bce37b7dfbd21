#include "gallery_view.h"
#include "../features/live/fake_live_repository.h"
#include "app/configure_dependencies.h"
#include "app/wiring/live_wiring.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/services/stream_health_checker.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Live TV in demo mode in the theme of this run, at the three sizes: the list (one column) or grid, a
// search, the organiser and the mosaic; and, over a catalogue that never answers, fails or is empty,
// the loading, error and empty views.
TEST(LiveGallery, LiveAndMosaicAtEverySize) {
    GalleryApp app;
    const qint64 demo = seedDemoProfile(*serviceLocator().get<AppDatabase>(), *app.prefs);

    // Which catalogue the next controller reads: the demo's, or one in memory that is slow, failing or empty.
    enum class Source { demo, loading, failing, empty } source = Source::demo;
    auto clock = std::make_shared<FakeClock>();
    serviceLocator().registerFactory<LiveBloc>([&] {
        if (source == Source::demo) return buildLiveBloc(serviceLocator());
        auto repo = std::make_shared<FakeLiveRepository>(clock);
        repo->categories = {{"1", "FR Généraliste"}};
        if (source == Source::loading) repo->firstPageDelay = std::chrono::hours(1);
        if (source == Source::failing) repo->pageError = std::make_exception_ptr(std::runtime_error("base illisible"));
        return std::make_shared<LiveBloc>(LiveBloc::Dependencies{
            std::make_shared<GetLiveCategoriesUseCase>(repo), std::make_shared<GetLiveChannelsUseCase>(repo),
            serviceLocator().get<StreamHealthChecker>(), std::make_shared<SearchChannelsUseCase>(repo),
            std::make_shared<ToggleFavoriteUseCase>(repo), app.prefs, nullptr, clock});
    });

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto page = [&] { return qobject_cast<QQuickItem*>(routed->property("currentPage").value<QObject*>()); };
    app.auth->setState(AuthStatus::authenticated, demo);

    GalleryShots shots{view, {}, QStringLiteral("live-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();
        const auto openLive = [&](Source from, LoadStatus::Value status) -> QObject* {
            source = from;
            router->go("/home");
            EXPECT_TRUE(settle(window));
            router->go("/live");
            auto* controller = page() ? page()->property("controller").value<QObject*>() : nullptr;
            EXPECT_TRUE(controller);
            if (!controller) return nullptr;
            EXPECT_TRUE(spinUntil([&] { return controller->property("status").value<LoadStatus::Value>() == status; }));
            return controller;
        };

        ASSERT_TRUE(openLive(Source::loading, LoadStatus::Loading));
        shots.shoot("loading");
        ASSERT_TRUE(openLive(Source::failing, LoadStatus::Error));
        shots.shoot("error");
        ASSERT_TRUE(openLive(Source::empty, LoadStatus::Success));
        shots.shoot("empty");

        QObject* live = openLive(Source::demo, LoadStatus::Success);
        ASSERT_TRUE(live);
        ASSERT_TRUE(
            spinUntil([&] { return live->property("channels").value<QObject*>()->property("count").toInt() > 0; }));
        shots.shoot(live->property("columns").toInt() > 1 ? "grid" : "list");
        const auto shown = [&] { return live->property("channels").value<QObject*>()->property("count").toInt(); };
        const int whole = shown();

        // A search for "sport", typed in the title bar's field.
        live->setProperty("isSearching", true);
        QMetaObject::invokeMethod(live, "search", Q_ARG(QString, "sport"));
        auto* field = page()->findChild<QObject*>("liveSearchField");
        ASSERT_TRUE(field);
        field->setProperty("text", "sport");
        // The list shows the search's answer once every row it holds is a match.
        ASSERT_TRUE(spinUntil([&] {
            const auto* rows = qobject_cast<const QAbstractItemModel*>(live->property("channels").value<QObject*>());
            const int nameRole = rows->roleNames().key("name", -1);
            if (nameRole < 0 || rows->rowCount() == 0) return false;
            for (int row = 0; row < rows->rowCount(); ++row)
                if (!rows->index(row, 0).data(nameRole).toString().contains("sport", Qt::CaseInsensitive)) return false;
            return true;
        }));
        shots.shoot("search");
        QMetaObject::invokeMethod(live, "closeSearch");
        field->setProperty("text", "");
        // The favourites below are chosen by row, in the whole list: a loaded machine brings it back late.
        ASSERT_TRUE(spinUntil([&] { return shown() == whole; }));

        // The organiser over the favourites of the list (none in the demo), then with two of them.
        QVariant opened;
        QMetaObject::invokeMethod(page(), "openOrganiser", Q_RETURN_ARG(QVariant, opened));
        shots.shoot("organiser-empty");
        // The organiser is a page of the screen's own stack, which settles once it has gone.
        QMetaObject::invokeMethod(page(), "closePage");
        ASSERT_TRUE(settle(window));
        const auto favourites = [&] {
            QVariant channels;
            QMetaObject::invokeMethod(live, "favoriteChannels", Q_RETURN_ARG(QVariant, channels));
            return channels.value<QList<Channel>>().size();
        };
        QMetaObject::invokeMethod(live, "toggleFavorite", Q_ARG(int, 0));
        QMetaObject::invokeMethod(live, "toggleFavorite", Q_ARG(int, 2));
        ASSERT_TRUE(spinUntil([&] { return favourites() == 2; }));
        QMetaObject::invokeMethod(page(), "openOrganiser", Q_RETURN_ARG(QVariant, opened));
        shots.shoot("organiser");
        QMetaObject::invokeMethod(page(), "closePage");
        ASSERT_TRUE(settle(window));
        // Back to none for the next size, one at a time: the list may order itself anew after each.
        auto* channels = qobject_cast<QAbstractItemModel*>(live->property("channels").value<QObject*>());
        ASSERT_TRUE(channels);
        const int favouriteRole = channels->roleNames().key("isFavorite");
        while (favourites() > 0) {
            const qsizetype before = favourites();
            int row = 0;
            while (row < channels->rowCount() && !channels->index(row, 0).data(favouriteRole).toBool()) ++row;
            ASSERT_LT(row, channels->rowCount());
            QMetaObject::invokeMethod(live, "toggleFavorite", Q_ARG(int, row));
            ASSERT_TRUE(spinUntil([&] { return favourites() < before; }));
        }

        router->go("/mosaic");
        auto* mosaic = page() ? page()->property("controller").value<QObject*>() : nullptr;
        ASSERT_TRUE(mosaic);
        ASSERT_TRUE(
            spinUntil([&] { return mosaic->property("status").value<LoadStatus::Value>() == LoadStatus::Success; }));
        shots.shoot("mosaic");
        mosaic->setProperty("filterText", "zzz");
        shots.shoot("mosaic-empty");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    router->go("/home");
    EXPECT_TRUE(settle(window));
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
