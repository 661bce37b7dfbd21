#include "gallery_view.h"
#include "gallery_poster.h"
#include "core/demo/demo_catalog.h"
#include "core/network/http_client.h"
#include "core/router/app_router.h"
#include "features/demo/presentation/demo_page.h"
#include "platform/deployment_config.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QKeyEvent>
#include <QSslConfiguration>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QByteArray results(const QString& kind) {
    static const char* titles[] = {"Le Dernier Phare", "Nuit Blanche à Lyon", "Horizon",   "Les Gardiens du Nord",
                                   "Marée Haute",      "Un Été Ordinaire",    "Le Cercle", "Ciel d'Orage"};
    QJsonArray list;
    for (int i = 0; i < 8; ++i) {
        QJsonObject r{{"title", titles[i]},
                      {"name", titles[i]},
                      {"vote_average", i == 2 ? 0.0 : 5.5 + i * 0.4},
                      {"release_date", QStringLiteral("20%1-05-01").arg(10 + i)},
                      {"first_air_date", QStringLiteral("20%1-09-12").arg(12 + i)},
                      {"overview", QStringLiteral("Un gardien de phare reçoit chaque nuit un signal venu du large. "
                                                  "Personne d'autre ne l'entend, et la mer monte.")}};
        // One title has no poster, to show its tile among the others.
        if (i != 5) r["poster_path"] = QStringLiteral("/%1-%2.png").arg(kind).arg(i);
        r["backdrop_path"] = QStringLiteral("/%1-%2-wide.png").arg(kind).arg(i);
        list.append(r);
    }
    return QJsonDocument(QJsonObject{{"results", list}}).toJson(QJsonDocument::Compact);
}

// "/demo" against a TMDB stand-in with posters, in this run's theme at the three sizes: the films, the
// TV tab on another genre, the detail sheet, and the snack bar that watching leaves, whose action leads
// to the sign-in page.
TEST(DemoGallery, DemoScreenAtEverySize) {
    TestHttpServer tmdb;
    ASSERT_TRUE(tmdb.listenTls(TestTls::material()));
    tmdb.route("GET", "/3/trending/movie/week", TestResponse::json(results("trending")));
    tmdb.route("GET", "/3/tv/popular", TestResponse::json(results("popular")));
    tmdb.route("GET", "/3/discover/movie", TestResponse::json(results("film")));
    tmdb.route("GET", "/3/discover/tv", TestResponse::json(results("serie")));
    tmdb.setFallback([](const RecordedRequest& r) {
        return r.path.startsWith("/t/p/") ? TestResponse::text(galleryPoster(r.path), 200, "image/png")
                                          : TestResponse::withStatus(404);
    });
    // The pictures come through the app's image loader, which trusts the system's authorities only.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificate(TestTls::material().caCertificate);
    QSslConfiguration::setDefaultConfiguration(ssl);

    DeploymentConfig config = DeploymentConfig::current();
    config.tmdbToken = "gallery-token";
    config.tmdbApiHost = QUrl(tmdb.baseUrl()).authority();
    config.tmdbImageHost = config.tmdbApiHost;
    DeploymentConfig::setCurrent(config);
    GalleryApp app;
    HttpClientOptions transport;
    transport.extraCaCertificates = {TestTls::material().caCertificate};
    serviceLocator().replaceLazySingleton<DemoCatalog>(
        [config, transport] { return std::make_shared<DemoCatalog>(config, transport); });

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto screen = [&] {
        return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>());
    };
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern != "/splash"; }));

    GalleryShots shots{view, {}, QStringLiteral("demo-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/onboarding");
        ASSERT_TRUE(settle(window));
        router->go("/demo");
        ASSERT_TRUE(screen() && screen()->objectName() == "demoScreen");
        QObject* page = screen()->property("page").value<QObject*>();
        ASSERT_TRUE(spinUntil([&] { return !page->property("loading").toBool(); }));
        // Delegates hang in the visual tree only, so the count walks that.
        const std::function<int(QQuickItem*, const char*)> picturesIn = [&](QQuickItem* item, const char* state) {
            int count = item->property("state_").toString() == QLatin1String(state) ? 1 : 0;
            for (auto* child : item->childItems()) count += picturesIn(child, state);
            return count;
        };
        const auto allDrawn = [&](QQuickItem* root) {
            return spinUntil([&] { return picturesIn(root, "ready") >= 3 && picturesIn(root, "loading") == 0; });
        };
        ASSERT_TRUE(allDrawn(screen()));
        shots.shoot("films");

        QMetaObject::invokeMethod(page, "setTab", Q_ARG(int, 1));
        QMetaObject::invokeMethod(page, "selectGenre", Q_ARG(int, 3));
        ASSERT_TRUE(spinUntil([&] { return !page->property("loading").toBool(); }));
        ASSERT_TRUE(allDrawn(screen()));
        shots.shoot("tv-horreur");

        // From the keyboard: Return on the first poster opens its sheet, Escape closes it.
        auto* grid = qobject_cast<QQuickItem*>(screen()->findChild<QObject*>("demoGrid"));
        ASSERT_TRUE(grid && !grid->childItems().isEmpty());
        auto* sheet = screen()->findChild<QObject*>("demoSheet");
        grid->childItems().front()->forceActiveFocus(Qt::TabFocusReason);
        const auto press = [&](int key) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier), up(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &down);
            QCoreApplication::sendEvent(window, &up);
        };
        press(Qt::Key_Return);
        EXPECT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        press(Qt::Key_Escape);
        EXPECT_TRUE(popupGone(sheet));
        EXPECT_EQ(router->current().pattern, "/demo") << "Escape closes the sheet, not the screen";

        const auto* shows = qobject_cast<GadgetListModel*>(page->property("tvShows").value<QObject*>());
        ASSERT_TRUE(shows && shows->count() > 0);
        QMetaObject::invokeMethod(screen(), "openDetail", Q_ARG(QVariant, QVariant::fromValue(shows->at<DemoCard>(0))));
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        EXPECT_TRUE(spinUntil([&] { return picturesIn(window->contentItem(), "loading") == 0; }));
        shots.shoot("sheet");

        QMetaObject::invokeMethod(screen()->findChild<QObject*>("demoWatch"), "clicked");
        ASSERT_TRUE(spinUntil([&] { return page->property("snackShown").toBool(); }));
        shots.shoot("snack");
        EXPECT_EQ(router->current().pattern, "/demo") << "watching never plays";

        QMetaObject::invokeMethod(screen()->findChild<QObject*>("demoSnackAction"), "clicked");
        EXPECT_TRUE(spinUntil([&] { return router->current().pattern == "/login"; }));
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
