#include "app/root_view.h"
#include "app/ui_registrations.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/security/secure_storage.h"
#include "features/auth/presentation/auth_bloc.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_provider_server.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The whole application as a new user meets it: the real container, router and sign-in controller,
// a local Xtream Codes server, and the sign-in page's own form and demo button.
TEST(LoginSignIn, FormAndDemoSignInAndLandOnTheSubProfilePicker) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Folders::setRoot(root.path());
    serviceLocator().reset();
    DeploymentConfig::setCurrent(DeploymentConfig{});
    FakeProviderServer server;
    ASSERT_TRUE(server.listen());

    runTask(configureDependencies());
    serviceLocator().replaceLazySingleton<SecureStorage>(
        [] { return std::make_shared<SecureStorage>(std::make_shared<KeepingSecureStore>()); });
    registerUiControllers(serviceLocator());
    auto preferences = serviceLocator().get<PreferencesStore>();
    preferences->setBool("onboarding_seen", true);

    QQmlApplicationEngine engine;
    ASSERT_TRUE(loadRootView(engine));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_TRUE(window);
    auto* router = serviceLocator().get<AppRouter>().get();
    auto bloc = serviceLocator().get<AuthBloc>();
    QObject* routed = window->findChild<QObject*>("routedPage");
    ASSERT_TRUE(routed);
    router->go("/login");
    const auto page = [&] { return qobject_cast<QQuickItem*>(routed->property("currentPage").value<QObject*>()); };
    ASSERT_TRUE(spinUntil(
        [&] { return router->current().pattern == "/login" && page() && page()->objectName() == "loginScreen"; }));
    const auto find = [&](const char* name) { return page()->findChild<QQuickItem*>(name); };

    find("xtreamUrl")->setProperty("text", " " + server.baseUrl() + " ");
    find("xtreamUser")->setProperty("text", server.username);
    find("xtreamPassword")->setProperty("text", server.password);
    QMetaObject::invokeMethod(find("xtreamSubmit"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }, std::chrono::seconds(10)))
        << router->current().location.toStdString() << " " << bloc->state().toString().toStdString();
    ASSERT_EQ(bloc->state().kind(), AuthState::Kind::authenticated);
    EXPECT_EQ(bloc->state().profile()->url, server.baseUrl());
    EXPECT_EQ(bloc->state().profile()->name, "Mon streaming");
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 1);
    QFile prefs(preferences->filePath());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_FALSE(prefs.readAll().contains(server.password.toUtf8())) << "the password stays in the secure store";

    // Signed out, the saved profile is listed on the sign-in page; the demo button signs into the demo.
    bloc->add(AuthLoggedOut{});
    ASSERT_TRUE(spinUntil(
        [&] { return router->current().pattern == "/login" && page() && page()->objectName() == "loginScreen"; }));
    ASSERT_TRUE(spinUntil([&] { return find("loginProfileList") && find("loginProfileList")->isVisible(); }));
    QMetaObject::invokeMethod(find("demoButton"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }, std::chrono::seconds(10)));
    ASSERT_EQ(bloc->state().kind(), AuthState::Kind::authenticated);
    EXPECT_EQ(bloc->state().profile()->url, "demo://localhost");
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 1) << "the demo is not validated";

    engine.clearComponentCache();
    Folders::setRoot({});
}

} // namespace
