#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/security/secure_storage.h"
#include "core/sub_profile/sub_profile_service.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/gallery_seeder.h"
#include "support/keeping_secure_store.h"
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

// The account page in the theme of this run, at the three sizes: without an account service, then with one
// that does not answer (a closed local port): the sign-in form, the registration form with an error box, and
// the signed-in card with its sign-out question; cancelling that question changes nothing.
TEST(AccountGallery, AccountPageAtEverySize) {
    GalleryApp app;
    // The desktop keyring may ask for a password under a bare display: tokens stay in memory here.
    serviceLocator().replaceLazySingleton<SecureStorage>(
        [] { return std::make_shared<SecureStorage>(std::make_shared<KeepingSecureStore>()); });
    auto secure = serviceLocator().get<SecureStorage>()->store();
    const auto useAccountHost = [](const QString& host) {
        DeploymentConfig config;
        config.accountHost = host;
        serviceLocator().replaceLazySingleton<ApiClient>([config] {
            return std::make_shared<ApiClient>(serviceLocator().get<SecureStorage>(), config, HttpClientOptions{});
        });
    };
    // A viewer is chosen, so the router lets the page through.
    seedWatchingViewer(*serviceLocator().get<SubProfileService>());

    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto screen = [&] {
        return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>());
    };
    // The splash leads the signed-in user to the viewer picker first; the page is opened after that.
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("account-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        runTask(secure->remove(AccountTokens::kAccessToken));
        runTask(secure->remove(AccountTokens::kUserId));
        useAccountHost({});
        router->go("/home");
        ASSERT_TRUE(settle(window));
        router->go("/settings/account");
        ASSERT_TRUE(screen() && screen()->objectName() == "accountScreen");
        QObject* page = screen()->property("page").value<QObject*>();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->property("available").toBool());
        shots.shoot("unavailable");

        useAccountHost(QStringLiteral("127.0.0.1:9"));
        router->go("/home");
        ASSERT_TRUE(settle(window));
        router->go("/settings/account");
        ASSERT_TRUE(screen() && screen()->objectName() == "accountScreen");
        page = screen()->property("page").value<QObject*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(spinUntil([&] { return !page->property("loading").toBool(); }));
        shots.shoot("form");

        QMetaObject::invokeMethod(page, "switchMode");
        screen()->findChild<QObject*>("accountUsername")->setProperty("text", "Zoé");
        screen()->findChild<QObject*>("accountEmail")->setProperty("text", "zoe@example.fr");
        screen()->findChild<QObject*>("accountPassword")->setProperty("text", "secret1");
        QMetaObject::invokeMethod(screen(), "submitForm");
        ASSERT_TRUE(spinUntil([&] { return page->property("errorText").toString() != ""; }));
        shots.shoot("register-error");

        runTask(secure->write(AccountTokens::kAccessToken, "token"));
        runTask(secure->write(AccountTokens::kUserId, "zoé"));
        router->go("/home");
        ASSERT_TRUE(settle(window));
        router->go("/settings/account");
        ASSERT_TRUE(screen() && screen()->objectName() == "accountScreen");
        page = screen()->property("page").value<QObject*>();
        ASSERT_TRUE(spinUntil([&] { return page->property("signedIn").toBool(); }));
        shots.shoot("signed-in");

        auto* dialog = screen()->findChild<QObject*>("accountLogoutDialog");
        QMetaObject::invokeMethod(dialog, "open");
        shots.shoot("logout-question");
        QMetaObject::invokeMethod(screen()->findChild<QObject*>("accountLogoutCancel"), "clicked");
        // The dialog's closing transition may take longer than its length on a busy machine.
        EXPECT_TRUE(popupGone(dialog));
        EXPECT_TRUE(page->property("signedIn").toBool());
        EXPECT_TRUE(runTask(secure->read(AccountTokens::kAccessToken)).has_value());
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
