#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/demo/demo_data.h"
#include "core/database/database_exception.h"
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
    if (route.path == "/vod/:id") return QStringLiteral("/vod/vod1");
    if (route.path == "/series/:id") return QStringLiteral("/series/ser1");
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

// What this run pictures: the theme mode, and a language run shows the frame in that language at the
// desktop size only (French is the default).
struct GalleryRun {
    QString theme = qEnvironmentVariable("KRV_GALLERY_THEME", "dark");
    QString outDir = qEnvironmentVariable("KRV_GALLERY_DIR", QDir::temp().filePath("gallery"));
    QString locale = qEnvironmentVariable("KRV_GALLERY_LOCALE");

    QList<QSize> sizes() const {
        return locale.isEmpty() ? QList<QSize>{{1280, 800}, {800, 700}, {420, 800}} : QList<QSize>{{1280, 800}};
    }
    QString folder(QSize size) const {
        const QString label = locale.isEmpty() ? theme : theme + "-" + locale;
        const QString path = QStringLiteral("%1/%2/%3x%4").arg(outDir, label).arg(size.width()).arg(size.height());
        QDir().mkpath(path);
        return path;
    }
    void applyTo(PreferencesStore& preferences) const {
        preferences.setString("theme_mode", theme);
        preferences.setBool("onboarding_seen", true);
        if (!locale.isEmpty()) preferences.setString("app_locale", locale);
    }
};

TEST(Gallery, EveryRouteAtEverySize) {
    const GalleryRun run;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Folders::setRoot(root.path());
    serviceLocator().reset();

    // The real container on a fresh data root, with a sign-in state the gallery drives.
    auto auth = std::make_shared<ManualAuthStateSource>();
    serviceLocator().registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
    runTask(configureDependencies());
    run.applyTo(*serviceLocator().get<PreferencesStore>());
    // The demo profile is the active one, so the catalogue screens show the demo's lists.
    auto database = serviceLocator().get<AppDatabase>();
    const qint64 demoId = runTask(database->insertProfile(
        ProfilesCompanion::insert("Mode Démo", DemoData::kProfileAddress, "demo", ActiveProfileProvider::kSecuredMarker)));
    runTask(database->setActiveProfile(demoId));
    serviceLocator().get<PreferencesStore>()->setInt("active_profile_id", int(demoId));

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();

    const QList<QSize> sizes = run.sizes();
    int saved = 0;
    for (const QSize& size : sizes) {
        window->resize(size);
        const QString folder = run.folder(size);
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

// The page that stands in for the app when the database file cannot be read (no route leads to it).
TEST(Gallery, UnreadableDatabasePage) {
    const GalleryRun run;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Folders::setRoot(root.path());
    serviceLocator().reset();
    auto preferences = std::make_shared<PreferencesStore>();
    run.applyTo(*preferences);
    serviceLocator().registerSingleton<PreferencesStore>(preferences);
    const UnreadableDatabaseException unreadable(26, "file is not a database",
                                                 QDir(Folders::documents()).filePath("korvalune.db"));

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine, &unreadable);
    ASSERT_TRUE(view.window);
    ASSERT_TRUE(view.window->findChild<QQuickItem*>("databaseErrorPage"));
    int saved = 0;
    for (const QSize& size : run.sizes()) {
        view.window->resize(size);
        // The window system may take a while to apply the size on a busy machine.
        EXPECT_TRUE(spinUntil([&] { return view.window->size() == size; }));
        pump(250);
        EXPECT_TRUE(capturedWarnings.isEmpty()) << capturedWarnings.join("\n").toStdString();
        capturedWarnings.clear();
        const QImage image = view.window->grabWindow();
        EXPECT_EQ(image.size(), size * view.window->devicePixelRatio());
        if (image.save(run.folder(size) + "/database-error.png")) ++saved;
    }
    EXPECT_EQ(saved, run.sizes().size());
    qInstallMessageHandler(view.previous);
}

} // namespace
