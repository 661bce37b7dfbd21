#include "gallery_poster.h"
#include "gallery_view.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/preferences_store.h"
#include "support/fake_provider_server.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

struct Title {
    const char* type;
    const char* id;
    const char* name;
    const char* category;
    int rating;
    bool cover;
};

// Rated movies and series in the fake provider's categories (and one it does not know), some without a cover,
// one with a long name and one whose name holds markup; every rating but -1, and one stored value off the scale.
void seed(AppDatabase& db, PreferencesStore& prefs, const QString& base) {
    const Title titles[] = {
        {"vod", "101", "Le Dernier Phare", "10", 2, true},
        {"vod", "102", "Nuit Blanche à Lyon, version longue du réalisateur", "10", 1, true},
        {"vod", "103", "Horizon", "10", -2, false},
        {"vod", "104", "<b>Marée</b> Haute", "11", 2, true},
        {"vod", "105", "Le Cercle", "11", 2, true},
        {"series", "201", "Les Gardiens du Nord", "20", 1, true},
        {"series", "202", "Un Été Ordinaire", "20", 3, false},
        {"series", "203", "Ciel d'Orage", "99", 1, true},
    };
    SampleCatalogue rows;
    for (const Title& t : titles) {
        const QString id = QString::fromLatin1(t.id);
        const std::optional<QString> cover =
            t.cover ? std::optional<QString>(base + "/covers/" + id + ".png") : std::nullopt;
        const QString name = QString::fromUtf8(t.name), category = QString::fromLatin1(t.category);
        const auto place = [&](auto& row) {
            row.id = id;
            row.coverUrl = cover;
        };
        if (QLatin1String(t.type) == QLatin1String("vod")) place(rows.movie(name, category));
        else place(rows.show(name, category));
        prefs.setInt(QStringLiteral("user_rating_%1_%2").arg(QLatin1String(t.type), id), t.rating);
    }
    rows.storeIn(db);
}

// Whether every poster on show has its picture (or its placeholder): the shot waits for them.
bool postersSettled(QQuickItem* item) {
    if (!item || !item->isVisible()) return true;
    if (item->objectName() == QLatin1String("poster")) {
        const QString state = item->property("state_").toString();
        return state == QLatin1String("ready") || state == QLatin1String("placeholder");
    }
    for (QQuickItem* child : item->childItems())
        if (!postersSettled(child)) return false;
    return true;
}

// "/rated-by-category" with titles rated against the fake Xtream server (all, the "Top" filter, a filter that
// matches nothing) and with nothing rated, in this run's theme at the gallery's three sizes.
TEST(RatedByCategoryGallery, RatedTitlesByCategory) {
    FakeProviderServer server;
    for (const char* id : {"101", "102", "104", "105", "201", "203"}) {
        const QString path = QStringLiteral("/covers/%1.png").arg(QLatin1String(id));
        server.http().route("GET", path, TestResponse::text(galleryPoster(path), 200, "image/png"));
    }
    ASSERT_TRUE(server.listen());
    GalleryApp app;
    loadPreparedFonts();
    auto db = serviceLocator().get<AppDatabase>();
    const qint64 profile = seedActiveProfile(
        *db, *app.prefs,
        ProfilesCompanion::insert("Maison", server.baseUrl(), server.username, server.password, QString("xtream")));
    app.auth->setState(AuthStatus::authenticated, profile);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("rated-by-category-")};
    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    for (const bool filled : {true, false}) {
        if (filled) seed(*db, *app.prefs, server.baseUrl());
        else
            for (const QString& key : app.prefs->keys())
                if (key.startsWith("user_rating_")) app.prefs->remove(key);
        for (const QSize size : sizes) {
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            router->go("/rated-by-category");
            QQuickItem* screen = nullptr;
            QObject* controller = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                screen = findShown(view.window, "ratedByCategoryScreen");
                controller = screen ? screen->property("controller").value<QObject*>() : nullptr;
                return controller && !controller->property("loading").toBool();
            }));
            // The page stays from one size to the next: it starts each size unfiltered, and reads the
            // ratings again once they are gone.
            controller->setProperty("filter", QVariant());
            if (!filled) {
                QMetaObject::invokeMethod(controller, "retry");
                ASSERT_TRUE(spinUntil([&] { return !controller->property("loading").toBool(); }));
            }
            if (!filled) {
                ASSERT_TRUE(findShown(view.window, "ratedByCategoryEmpty"));
                shots.shoot("empty");
                continue;
            }
            ASSERT_EQ(controller->property("totalCount").toInt(), 8);
            // The grid makes its cells at the next frame: the posters to wait for are there after it.
            ASSERT_TRUE(settle(view.window));
            ASSERT_TRUE(spinUntil([&] { return postersSettled(screen); }));
            shots.shoot("all");
            controller->setProperty("filter", 2);
            // The grid makes its cells at the next frame: the posters to wait for are there after it.
            ASSERT_TRUE(settle(view.window));
            ASSERT_TRUE(spinUntil([&] { return postersSettled(screen); }));
            shots.shoot("top");
            controller->setProperty("filter", -1);
            ASSERT_TRUE(findShown(view.window, "noContentWithFilter"));
            shots.shoot("no-match");
        }
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
