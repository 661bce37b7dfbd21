/*
 * Pictures the favourites screen in its four tabs, first with nothing kept and then with seeded
 * rows, at three window sizes. The test signs in on a provider profile, then for each size leaves
 * for "/home", returns to "/favorites", waits for the controller's success status and shoots each
 * tab. The database and preferences are shared by both passes, so the empty pass has to come
 * first: seeding only adds rows.
 */
#include "gallery_view.h"
#include "features/favorites/domain/favorites_repository.h"
#include "features/favorites/presentation/favorites_bloc.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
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

// Favourites kept from an earlier visit of the catalogue (pictures left out: the gallery reaches no server,
// so every cell shows its placeholder), a long name, markup in a name, and four thumbs ratings.
void seed(AppDatabase& db, PreferencesStore& prefs) {
    SampleCatalogue rows;
    // The long name is 24 characters repeated three times, 72 in all.
    for (const QString& name : {QStringLiteral("TF1 HD"), QString("Chaîne au nom très long ").repeated(3),
                                QStringLiteral("<b>Arte</b>"), QStringLiteral("France 24"), QStringLiteral("BFM")})
        rows.channel(name).isFavorite = true;
    const std::pair<const char*, std::optional<double>> films[] = {
        {"Le Grand Voyage", 7.4},
        {"Un film au titre vraiment très long pour une affiche", std::nullopt},
        {"Nuit", 5.0}};
    for (const auto& [name, rating] : films) {
        // The row is taken by reference so that the rating and the favourite flag land in the
        // catalogue itself; a copy would lose them before storeIn.
        auto& row = rows.movie(QString::fromUtf8(name));
        row.rating = rating;
        row.isFavorite = true;
    }
    const std::pair<const char*, std::optional<double>> shows[] = {
        {"Les Enquêtes", 7.0}, {"Une série d'hier", std::nullopt}, {"Ancienne", 8.25}};
    for (const auto& [name, rating] : shows) {
        auto& row = rows.show(QString::fromUtf8(name));
        row.rating = rating;
        row.isFavorite = true;
    }
    rows.storeIn(db);
    // Ratings live in the preferences, not the database, which is why both stores are passed in.
    // Films and series each get one positive and one negative value.
    prefs.setInt("user_rating_vod_101", 2);
    prefs.setInt("user_rating_vod_102", -1);
    prefs.setInt("user_rating_series_104", 1);
    prefs.setInt("user_rating_series_105", -2);
}

// "/favorites" in each tab, filled and empty, in this run's theme at the gallery's three sizes.
TEST(FavoritesGallery, FavoritesInEveryTab) {
    GalleryApp app;
    // The container's row of the app (the gallery's container has no screen controllers of its own).
    serviceLocator().registerFactory<FavoritesBloc>([] {
        // Both dependencies are looked up when a bloc is built, not when the factory is
        // registered.
        return std::make_shared<FavoritesBloc>(serviceLocator().get<FavoritesRepository>(),
                                               serviceLocator().get<PreferencesStore>());
    });
    auto db = serviceLocator().get<AppDatabase>();
    // A provider profile of the user's own: a demo profile shows the demo catalogue's favourites instead.
    const qint64 demo =
        seedActiveProfile(*db, *app.prefs, ProfilesCompanion::insert("Maison", "http://127.0.0.1:9", "user", "pass"));

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    app.auth->setState(AuthStatus::authenticated, demo);
    // Signing in moves the router by itself; waiting for that move to end keeps it from landing
    // over the first page opened below.
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("favorites-")};
    // The order must match the tab indexes: each name gives both the item to wait for and the
    // picture's name. Tab 1 waits for "moviesEmpty" and saves "empty-movies", then "moviesGrid"
    // and "movies".
    const char* names[] = {"channels", "movies", "series", "rated"};
    for (const bool filled : {false, true}) {
        if (filled) seed(*db, *app.prefs);
        // Both passes write to the same folders, so the prefix keeps the filled pictures from
        // overwriting the empty ones.
        const QString state = filled ? QStringLiteral("") : QStringLiteral("empty-");
        for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            // The previous round ended on "/favorites", so this detour makes the next step a real
            // navigation.
            router->go("/home");
            EXPECT_TRUE(settle(view.window));
            router->go("/favorites");
            QQuickItem* screen = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                // Looked up afresh at each poll, since the screen or its controller may not exist
                // yet.
                screen = findShown(view.window, "favoritesScreen");
                auto* c = screen ? screen->property("controller").value<QObject*>() : nullptr;
                return c && c->property("status").value<LoadStatus::Value>() == LoadStatus::Success;
            }));
            auto* tabs = findShown(view.window, "favoritesTabs");
            for (int tab = 0; tab < 4; ++tab) {
                chooseTab(tabs, tab);
                const QString shown = QString::fromLatin1(names[tab]) + (filled ? "Grid" : "Empty");
                ASSERT_TRUE(spinUntil([&] { return findShown(view.window, qPrintable(shown)) != nullptr; }))
                    << shown.toStdString();
                shots.shoot(state + names[tab]);
            }
        }
    }
    // Two passes, three sizes and four tabs make 24 shots.
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
