#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/demo/demo_data.h"
#include "core/database/database_exception.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/state/player_args.h"
#include "features/changelog/domain/changelog.h"
#include "features/changelog/domain/changelog_service.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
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

// The app's clock during the walk: the system's, or one that stands still (timers made meanwhile never end).
class WalkClock final : public Clock {
public:
    bool still = false;
    QDateTime now() const override { return still ? stopped_->now() : Clock::system()->now(); }
    std::unique_ptr<ClockTimer> createTimer() override {
        return still ? stopped_->createTimer() : Clock::system()->createTimer();
    }

private:
    std::shared_ptr<FakeClock> stopped_ = std::make_shared<FakeClock>(QDateTime::currentDateTime());
};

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

bool visitedSignedOut(const QString& path) { return path == "/splash" || path == "/onboarding" || path == "/login"; }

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
    // Right-to-left runs look at the texts of the screens with the most items side by side, and of the
    // side bar around them: none left without room, none drawn over another.
    bool checksTextLayout(const QString& path) const { return locale == "ar" && (path == "/live" || path == "/home"); }
    // Words of the catalogue that only one of the two languages has: an English main screen shows none of
    // the French ones and the French one none of the English ones (a text written into a screen instead
    // of read from the catalogue).
    QStringList wordsOfTheOtherLanguage(const QString& path, QSize size) const {
        static const QSet<QString> mainScreens = {"/home", "/live", "/vod", "/series", "/favorites", "/settings"};
        if (!mainScreens.contains(path) || size.width() < 1200) return {};
        if (locale == "en")
            return {"Accueil", "Films",      "Favoris",     "Recherche", "Historique", "Appareil",  "Amis",
                    "Profil",  "Paramètres", "déconnecter", "Explorer",  "Chaînes",    "Réessayer", "Niv"};
        if (locale.isEmpty())
            return {"Home",    "Movies",   "Favorites", "Search",  "History", "Device", "Friends",
                    "Profile", "Settings", "Log",       "Explore", "Retry",   "Lv"};
        return {};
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
    // The what's-new notes open over Home on a timer of their own; they have their own tests and would only
    // land over whichever page the walk has reached by then.
    serviceLocator().get<PreferencesStore>()->setString(ChangelogService::kLastSeenVersionKey,
                                                        Changelog::currentVersion());
    // The demo profile is the active one, so the catalogue screens show the demo's lists.
    auto database = serviceLocator().get<AppDatabase>();
    const qint64 demoId = runTask(database->providerProfiles().insertProfile(ProfilesCompanion::insert(
        "Mode Démo", DemoData::kProfileAddress, "demo", ActiveProfileProvider::kSecuredMarker)));
    runTask(database->providerProfiles().setActiveProfile(demoId));
    serviceLocator().get<PreferencesStore>()->setInt("active_profile_id", int(demoId));

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();

    const QList<QSize> sizes = run.sizes();
    auto walkClock = std::make_shared<WalkClock>();
    serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(walkClock));
    int saved = 0;
    for (const QSize& size : sizes) {
        window->resize(size);
        const QString folder = run.folder(size);
        for (const auto& route : AppRouter::routes()) {
            if (visitedSignedOut(route.path)) auth->setState(AuthStatus::unauthenticated);
            else auth->setState(AuthStatus::authenticated, 1);
            capturedWarnings.clear();
            // The splash moves on by itself 2 s after it opens, sooner than a loaded machine pictures it: it
            // is pictured on a clock that stands still, and the pages after it on the system's again.
            walkClock->still = route.path == "/splash";
            const QString location = sampleLocation(route);
            router->go(location, sampleExtra(route));
            // The page left goes now, as the app's event loop would have it: a splash left behind would
            // still move on by itself later, from whatever page the walk has reached by then.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(settle(window)) << location.toStdString();
            // A screen may still finish a navigation of its own: open it again.
            if (router->current().pattern != route.path) {
                router->go(location, sampleExtra(route));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(settle(window)) << location.toStdString();
            }
            EXPECT_EQ(router->current().pattern, route.path)
                << location.toStdString() << " was redirected at " << size.width();
            EXPECT_FALSE(routed->property("showingNotFound").toBool()) << location.toStdString();
            EXPECT_FALSE(routed->property("showingError").toBool())
                << location.toStdString() << ": " << routed->property("errorText").toString().toStdString();
            EXPECT_TRUE(capturedWarnings.isEmpty())
                << location.toStdString() << ": " << capturedWarnings.join("\n").toStdString();
            if (run.checksTextLayout(route.path)) {
                // The demo's channels come in after the page: wait for their names before looking.
                if (route.path == "/live") {
                    EXPECT_TRUE(spinUntil([&] { return findShown(window, "tileName") != nullptr; }));
                }
                EXPECT_TRUE(settle(window));
                const QStringList faults = gallery_text::faults({window->contentItem()});
                EXPECT_TRUE(faults.isEmpty()) << location.toStdString() << " in " << run.locale.toStdString() << ":\n"
                                              << faults.join("\n").toStdString();
            }
            if (const QStringList foreign = run.wordsOfTheOtherLanguage(route.path, size); !foreign.isEmpty()) {
                EXPECT_TRUE(settle(window));
                const QSet<QString> words = shownWords(window->contentItem());
                for (const QString& word : foreign)
                    EXPECT_FALSE(words.contains(word))
                        << location.toStdString() << " shows \"" << word.toStdString() << "\" in "
                        << (run.locale.isEmpty() ? "fr" : run.locale.toStdString());
            }
            QString name = route.path.mid(1);
            name.replace('/', '_').replace(':', "");
            const QImage image = grabAtSize(window, size * window->devicePixelRatio());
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
        EXPECT_TRUE(settle(view.window));
        EXPECT_TRUE(capturedWarnings.isEmpty()) << capturedWarnings.join("\n").toStdString();
        capturedWarnings.clear();
        const QImage image = grabAtSize(view.window, size * view.window->devicePixelRatio());
        EXPECT_EQ(image.size(), size * view.window->devicePixelRatio());
        if (image.save(run.folder(size) + "/database-error.png")) ++saved;
    }
    EXPECT_EQ(saved, run.sizes().size());
    qInstallMessageHandler(view.previous);
}

} // namespace
