/*
 * Pictures the home page in four successive states while staying on that page, so one screen and
 * one controller serve the whole run. Each state changes the data or the clock, asks the
 * controller to load or redraw, then calls `shootAll` for every size. The states build on one
 * another in the same database: empty must come before seeding, and the demo profile is added over
 * the seeded content. A fake clock, registered after start-up, fixes the time the screen shows.
 */
#include "gallery_view.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/recommendations/recommendation_engine.h"
#include "core/router/app_router.h"
#include "core/stats/stats_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/home/domain/home_repository.h"
#include "features/home/presentation/home_bloc.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "features/changelog/domain/changelog.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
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

// Takes `now` from the caller so that the watch times agree with the fake clock rather than with
// the real date.
void seed(AppDatabase& db, const QDateTime& now) {
    SampleCatalogue rows;
    const QStringList names{"TF1 HD",    "Arte", QString("Chaîne au nom très long ").repeated(3),
                            "France 24", "M6",   "Canal+"};
    // Channels are spaced 15 minutes apart, from 30 to 4530 seconds ago. With the clock at 10:00,
    // that runs from 09:59:30 back to 08:44:30.
    for (int i = 0; i < names.size(); ++i)
        rows.channel(names[i]).lastWatched = std::optional<QDateTime>(now.addSecs(-(i * 900 + 30)));
    // Position, rating and category. Five films are under way and three stand at 0, not started;
    // one has no rating, and each category holds two films. All get the same 5400 second duration,
    // so 1800 is a third of the way.
    const std::tuple<const char*, qint64, std::optional<double>, const char*> films[] = {
        {"Le Grand Voyage", 1800, 8.4, "aventure"},
        {"Un film au titre beaucoup trop long pour tenir", 4000, 7.0, "drame"},
        {"Sans note", 125, std::nullopt, "drame"},
        {"Nuit blanche", 900, 6.9, "thriller"},
        {"Le Dernier Train", 3000, 7.8, "thriller"},
        {"Pas commencé", 0, 9.1, "aventure"},
        {"Horizon", 0, 8.9, "sf"},
        {"Orbite", 0, 8.2, "sf"},
    };
    for (const auto& [name, position, rating, category] : films) {
        auto& row = rows.movie(QString::fromUtf8(name), QString::fromUtf8(category));
        row.lastPosition = position;
        row.rating = rating;
        row.durationSecs = std::optional<qint64>(5400);
    }
    const std::pair<const char*, double> shows[] = {{"Les Enquêtes", 8.1}, {"Une série", 7.4}, {"Ancienne", 6.0}};
    for (const auto& [name, rating] : shows) rows.show(QString::fromUtf8(name)).rating = std::optional<double>(rating);
    rows.storeIn(db);
}

// "/home" empty, with content (top and bottom), at 13:37 and in demo mode, in this run's theme at the
// gallery's three sizes.
TEST(HomeGallery, Home) {
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    GalleryApp app;
    loadPreparedFonts();
    app.prefs->setString("last_seen_version", Changelog::currentVersion());
    auto db = serviceLocator().get<AppDatabase>();
    // The controller as the interface library registers it.
    auto& locator = serviceLocator();
    // The lambda looks its services up when the controller is built, not at registration.
    locator.registerFactory<HomeBloc>([&locator] {
        return std::make_shared<HomeBloc>(locator.get<HomeRepository>(), locator.get<PreferencesStore>(),
                                          locator.get<RecommendationEngine>(), locator.get<SubProfileService>(),
                                          locator.get<VodRepository>(), locator.get<SeriesRepository>());
    });
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));
    // The home screen's clock only (the start-up runs on the real one).
    locator.registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));

    GalleryShots shots{view, {}, QStringLiteral("home-")};
    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    // The page is opened only once the fake clock is in the locator, so that the screen is created
    // with it in place.
    router->go("/home");
    QQuickItem* screen = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (screen = findShown(view.window, "homeScreen")) != nullptr; }));
    auto* controller = screen->property("controller").value<QObject*>();
    ASSERT_TRUE(controller);
    // Loads the page's data again on the same controller. The status may still read Success from
    // the load before, so after changing the data the run also waits for a property that shows the
    // new state, `isEmpty` or `isDemoMode`.
    const auto restart = [&] {
        QMetaObject::invokeMethod(controller, "start");
        ASSERT_TRUE(spinUntil(
            [&] { return controller->property("status").value<LoadStatus::Value>() == LoadStatus::Success; }));
        ASSERT_TRUE(settle(view.window));
    };
    // Resizes, goes back to the top and takes a picture, then one of the bottom if asked. The
    // scroll item is looked up at each size, and the folder is made first because saving an image
    // does not create it.
    const auto shootAll = [&](const QString& name, bool bottomToo) {
        for (const QSize size : sizes) {
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            auto* scroll = findShown(view.window, "homeScroll");
            ASSERT_TRUE(scroll);
            scroll->setProperty("contentY", 0);
            shots.shoot(name);
            if (bottomToo) {
                // The furthest scroll position: content 2000 high in a view of 700 gives 1300.
                // Content shorter than the view gives a negative number, which is raised to 0, so
                // both pictures then show the top.
                const double bottom = scroll->property("contentHeight").toDouble() - scroll->height();
                scroll->setProperty("contentY", std::max(0.0, bottom));
                shots.shoot(name + "-bottom");
                scroll->setProperty("contentY", 0);
            }
        }
    };

    restart();
    shootAll("empty", false);

    seed(*db, clock->now());
    // This week's tile reads the real date (the tracker keeps the system clock).
    app.prefs->setInt(StatsTracker::dailyKey(QDate::currentDate()), 135);
    restart();
    // Seeded content has arrived only when the controller no longer reports an empty page.
    ASSERT_TRUE(spinUntil([&] { return controller->property("isEmpty").toBool() == false; }));
    ASSERT_TRUE(settle(view.window));
    shootAll("content", true);

    // Only the time changes here, so a redraw is enough and the data is not loaded again.
    clock->setNow(QDateTime(QDate(2026, 12, 15), QTime(13, 37)));
    QMetaObject::invokeMethod(controller, "redraw");
    shootAll("1337", false);
    // Back to 10:00 before the demo loads, or its pictures would be taken at 13:37 too.
    clock->setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));

    seedDemoProfile(*db, *app.prefs);
    restart();
    ASSERT_TRUE(spinUntil([&] { return controller->property("isDemoMode").toBool(); }));
    shootAll("demo", true);

    // Over three sizes, "empty" and "1337" give 3 pictures each, "content" and "demo" 6 each: 18
    // in all.
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
