#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/state/player_args.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The location the gallery opens for a route of the table (sample arguments where it needs some).
QString sampleLocation(const RouteDefinition& route) {
    if (route.path == "/actor/:id") return QStringLiteral("/actor/287?name=Jean%20Reno");
    if (route.path == "/vod/:id") return QStringLiteral("/vod/1001");
    if (route.path == "/series/:id") return QStringLiteral("/series/2001");
    return route.path;
}

QVariant sampleExtra(const RouteDefinition& route) {
    PlayerArgs args;
    args.streamUrl = "http://127.0.0.1:9/live/{cred}/{cred}/1.m3u8";
    args.title = "Chaîne de démonstration";
    args.isLive = true;
    args.channelId = "1";
    args.categoryId = "fr";
    if (route.path == "/player") return args.toVariant();
    if (route.path == "/multi-screen") return PlayerArgs::listToVariant({args, args});
    return {};
}

bool visitedSignedOut(const QString& path) {
    return path == "/splash" || path == "/onboarding" || path == "/login";
}

TEST(Gallery, EveryRouteAtEverySize) {
    const QString theme = qEnvironmentVariable("KRV_GALLERY_THEME", "dark");
    const QString outDir = qEnvironmentVariable("KRV_GALLERY_DIR", QDir::temp().filePath("gallery"));
    // A language run shows the frame in that language at the desktop size only (French is the default).
    const QString locale = qEnvironmentVariable("KRV_GALLERY_LOCALE");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Folders::setRoot(root.path());
    serviceLocator().reset();

    // The real container on a fresh data root, with a sign-in state the gallery drives.
    auto auth = std::make_shared<ManualAuthStateSource>();
    serviceLocator().registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
    runTask(configureDependencies());
    serviceLocator().get<PreferencesStore>()->setString("theme_mode", theme);
    serviceLocator().get<PreferencesStore>()->setBool("onboarding_seen", true);
    if (!locale.isEmpty()) serviceLocator().get<PreferencesStore>()->setString("app_locale", locale);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();

    const QList<QSize> sizes = locale.isEmpty() ? QList<QSize>{{1280, 800}, {800, 700}, {420, 800}}
                                                : QList<QSize>{{1280, 800}};
    const QString label = locale.isEmpty() ? theme : theme + "-" + locale;
    int saved = 0;
    for (const QSize& size : sizes) {
        window->resize(size);
        const QString folder = QStringLiteral("%1/%2/%3x%4").arg(outDir, label).arg(size.width()).arg(size.height());
        QDir().mkpath(folder);
        for (const auto& route : AppRouter::routes()) {
            if (visitedSignedOut(route.path)) auth->setState(AuthStatus::unauthenticated);
            else auth->setState(AuthStatus::authenticated, 1);
            capturedWarnings.clear();
            const QString location = sampleLocation(route);
            router->go(location, sampleExtra(route));
            pump(120);
            // A screen left before may still finish a navigation of its own (the splash's timer): open it again.
            if (router->current().pattern != route.path) {
                router->go(location, sampleExtra(route));
                pump(120);
            }
            EXPECT_EQ(router->current().pattern, route.path) << location.toStdString() << " was redirected at " << size.width();
            EXPECT_FALSE(routed->property("showingNotFound").toBool()) << location.toStdString();
            EXPECT_FALSE(routed->property("showingError").toBool())
                << location.toStdString() << ": " << routed->property("errorText").toString().toStdString();
            EXPECT_TRUE(capturedWarnings.isEmpty())
                << location.toStdString() << ": " << capturedWarnings.join("\n").toStdString();
            QString name = route.path.mid(1);
            name.replace('/', '_').replace(':', "");
            const QImage image = window->grabWindow();
            EXPECT_EQ(image.size(), size * window->devicePixelRatio());
            if (image.save(QStringLiteral("%1/%2.png").arg(folder, name))) ++saved;
        }
    }
    EXPECT_EQ(saved, sizes.size() * AppRouter::routes().size());
    qInstallMessageHandler(view.previous);
}

} // namespace
