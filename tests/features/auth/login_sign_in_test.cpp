#include "features/auth/presentation/auth_bloc.h"
#include "support/fake_provider_server.h"
#include "support/quick_whole_app.h"

#include <QFile>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The whole application as a new user meets it: the real container, router and sign-in controller,
// a local Xtream Codes server, and the sign-in page's own form and demo button.
TEST(LoginSignIn, FormAndDemoSignInAndLandOnTheSubProfilePicker) {
    FakeProviderServer server;
    ASSERT_TRUE(server.listen());
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLogin());
    auto* router = app.router;
    auto bloc = serviceLocator().get<AuthBloc>();
    auto preferences = serviceLocator().get<PreferencesStore>();
    const auto page = [&] { return app.page(); };
    const auto find = [&](const char* name) { return app.find(name); };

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
}

} // namespace
