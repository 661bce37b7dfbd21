/*
 * Loads the real shell in a QML scene and checks when its connection banner appears, what it says
 * and how many requests it costs. The banner's services come from the service locator, so they
 * have to be registered, and a profile made active, before the shell is loaded. The fake server
 * supplies the answers and counts the requests, and a banner height above zero is the sign that an
 * answer has arrived.
 */
#include "support/qml_harness.h"
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/network/http_client.h"
#include "core/router/auth_state_source.h"
#include "core/security/secure_storage.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/fake_provider_server.h"
#include "support/run_task.h"

#include <QQmlEngineExtensionPlugin>
#include <QMouseEvent>

#include <gtest/gtest.h>

// The QML module is linked statically; without this reference the linker could drop the plugin and
// the import of Korvalune would fail. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The shell with its connection banner, over a real active-profile lookup, the shared HTTP client and
// a sign-in state the test drives.
class ConnectionBannerQml : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears services left by an earlier test, so that the registrations below start from an
        // empty locator.
        serviceLocator().reset();
        ASSERT_TRUE(server.listen());
        database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>());
        auto storage = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
        serviceLocator().registerSingleton<PreferencesStore>(preferences);
        serviceLocator().registerSingleton<ActiveProfileProvider>(
            std::make_shared<ActiveProfileProvider>(database, preferences, storage));
        serviceLocator().registerSingleton<HttpClient>(std::make_shared<HttpClient>());
        serviceLocator().registerSingleton<AuthStateSource>(auth);
    }
    void TearDown() override {
        // The QML items go first, while the services they were built on are still registered.
        scene.root.reset();
        serviceLocator().reset();
    }

    // Saves a profile and stores its row id as the active one. A second call adds another profile
    // and makes that one active. It has to run before loadShell, since the banner starts its check
    // once it is created.
    void activate(const QString& url) {
        const qint64 id = runTask(
            database->providerProfiles().insertProfile(ProfilesCompanion::insert("Salon", url, "korva", "s3cret")));
        preferences->setInt("active_profile_id", int(id));
    }

    QQuickItem* loadShell(int width) {
        // The banner is handed over as a Component, so each layout creates its own instance. The
        // object name is what banner() searches for.
        auto* shell = scene.load(R"(
            import QtQuick
            import Korvalune
            ShellLayout { location: "/home"; connectionBanner: Component { ConnectionStatusBanner { objectName: "banner" } } })",
                                 width, 800);
        drainEvents();
        return shell;
    }

    // Searched for on each call and not kept, because a change of layout replaces the banner and a
    // stored pointer would dangle.
    QQuickItem* banner() const { return scene.find("banner"); }
    QString bannerText() const {
        auto* text = scene.find("connectionBannerText");
        return text ? text->property("text").toString() : QString();
    }

    // Members are destroyed in reverse order, so the scene goes before the objects it uses and the
    // server goes last.
    FakeProviderServer server;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    QmlScene scene;
};

} // namespace

TEST_F(ConnectionBannerQml, ShowsTheProbeAndStartsAgainWithEachLayout) {
    activate(server.baseUrl());
    auto* shell = loadShell(1280);
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    ASSERT_TRUE(banner());
    ASSERT_TRUE(spinUntil([&] { return banner()->height() > 0; }));
    EXPECT_EQ(bannerText(), QStringLiteral("Connecté à 127.0.0.1"));
    EXPECT_EQ(server.http().requestCount(), 1);

    // A tap checks again at once.
    const QPointF at = banner()->mapToScene(QPointF(banner()->width() / 2, banner()->height() / 2));
    // A tap needs both events. The last button argument is the state after the event: left held
    // after the press, none after the release.
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, at, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &event);
    }
    ASSERT_TRUE(spinUntil([&] { return server.http().requestCount() == 2; }));

    // The tablet layout has a banner of its own, which checks again from the start.
    shell->setWidth(800);
    // The count runs over the whole test: one request for the first layout, one for the tap and
    // one for the new layout. The height is checked as well because the new banner starts out
    // collapsed.
    ASSERT_TRUE(spinUntil([&] { return server.http().requestCount() == 3 && banner()->height() > 0; }));
    EXPECT_EQ(bannerText(), QStringLiteral("Connecté à 127.0.0.1"));
}

TEST_F(ConnectionBannerQml, TakesNoSpaceForTheDemoProfileOrBeforeTheFirstAnswer) {
    for (const bool demo : {true, false}) {
        SCOPED_TRACE(demo ? "demo" : "silent server");
        if (demo) {
            activate("demo://localhost");
        } else {
            // This route accepts the request and never answers, which holds the banner in its
            // checking state.
            server.http().route("GET", "/player_api.php", TestResponse::silent());
            activate(server.baseUrl());
        }
        ASSERT_TRUE(loadShell(1280)) << scene.errors.toStdString();
        ASSERT_TRUE(banner());
        if (!demo) {
            // Waits until the probe has reached the server. Otherwise the zero height below might
            // be measured before the probe had even begun.
            ASSERT_TRUE(spinUntil([&] { return server.http().openConnections() > 0; }));
        }
        drainEvents(20);
        EXPECT_EQ(banner()->height(), 0);
        EXPECT_FALSE(banner()->isVisible());
        // Removes this round's shell before the next round loads another into the same scene.
        scene.root.reset();
    }
}
