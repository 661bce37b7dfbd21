#pragma once

#include "gallery_view.h"
#include "../features/vod/fake_catalogue_repository.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <stdexcept>

// A poster catalogue ("/vod" or "/series") in demo mode in the theme of this run, at the three sizes:
// loaded, sorted by rating, searched for "in"; and, over a catalogue that never answers, fails or is
// empty, the loading, error and empty views. `Twin` names the controller, its fake and its use cases.
template <class Twin>
void shootCatalogue(const QString& route) {
    GalleryApp app;
    const qint64 demo = seedDemoProfile(*serviceLocator().get<AppDatabase>(), *app.prefs);

    enum class Source { demo, loading, failing, empty } source = Source::demo;
    auto clock = std::make_shared<FakeClock>();
    auto demoFactory = Twin::factoryOf(serviceLocator());
    serviceLocator().registerFactory<typename Twin::Bloc>([&] {
        if (source == Source::demo) return demoFactory();
        auto repo = std::make_shared<typename Twin::Repo>(clock);
        repo->categories = {{"1", "FR Action"}, {"2", "FR Comédie"}};
        if (source == Source::loading) repo->firstPageDelay = std::chrono::hours(1);
        if (source == Source::failing)
            repo->firstPageError = std::make_exception_ptr(std::runtime_error("base illisible"));
        return Twin::make(repo, app.prefs, clock);
    });

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto page = [&] {
        return qobject_cast<QQuickItem*>(qvariant_cast<QObject*>(routed->property("currentPage")));
    };
    app.auth->setState(AuthStatus::authenticated, demo);
    // The splash leads to the viewer picker once it has played, which can take a while on a loaded machine:
    // the catalogue is visited after that.
    spinUntil([&] { return page() && page()->objectName() == QLatin1String("subProfilePickerScreen"); },
              std::chrono::seconds(20));
    ASSERT_TRUE(settle(window));
    const QString screenName =
        route == QLatin1String("/vod") ? QStringLiteral("vodScreen") : QStringLiteral("seriesScreen");

    GalleryShots shots{view, {}, route.mid(1) + QLatin1Char('-')};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();
        const auto open = [&](Source from, LoadStatus::Value status) -> QObject* {
            source = from;
            router->go("/home");
            EXPECT_TRUE(settle(window));
            router->go(route);
            auto* controller = page() ? qvariant_cast<QObject*>(page()->property("controller")) : nullptr;
            EXPECT_TRUE(controller);
            if (!controller) return nullptr;
            EXPECT_TRUE(
                spinUntil([&] { return qvariant_cast<LoadStatus::Value>(controller->property("status")) == status; }));
            EXPECT_TRUE(spinUntil([&] { return page() && page()->objectName() == screenName; }))
                << (page() ? page()->objectName() : QString()).toStdString();
            return controller;
        };

        ASSERT_TRUE(open(Source::loading, LoadStatus::Loading));
        shots.shoot("loading");
        ASSERT_TRUE(open(Source::failing, LoadStatus::Error));
        shots.shoot("error");
        ASSERT_TRUE(open(Source::empty, LoadStatus::Success));
        shots.shoot("empty");

        QObject* catalogue = open(Source::demo, LoadStatus::Success);
        ASSERT_TRUE(catalogue);
        const auto posters = [&] {
            return qvariant_cast<QObject*>(catalogue->property("posters"))->property("posterCount").toInt();
        };
        ASSERT_TRUE(spinUntil([&] { return posters() > 0; }));
        shots.shoot("grid");
        catalogue->setProperty("sortMode", 2);
        shots.shoot("by-rating");

        const int all = posters();
        catalogue->setProperty("isSearching", true);
        auto* field = findShown(window, "catalogueSearchField");
        ASSERT_TRUE(field);
        field->setProperty("text", "in");
        QMetaObject::invokeMethod(catalogue, "search", Q_ARG(QString, "in"));
        ASSERT_TRUE(spinUntil([&] { return posters() != all; }));
        shots.shoot("search");
        QMetaObject::invokeMethod(catalogue, "closeSearch");
        field->setProperty("text", "");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    router->go("/home");
    EXPECT_TRUE(settle(window));
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}
