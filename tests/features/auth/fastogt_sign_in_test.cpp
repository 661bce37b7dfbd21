/*
 * Runs the started application's sign-in page against a local server whose fault the test chooses.
 * Each round sets a fault, fills the form, submits, waits for the bloc's error state, then
 * compares the banner's words and reads the repository. Closing the banner brings the bloc back to
 * unauthenticated, which the next round needs as its starting point. A last round without a fault
 * has to reach the sub-profiles page and leave one stored profile.
 */
#include "features/auth/domain/profile_repository.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "l10n/s.h"
#include "support/fake_sign_in_servers.h"
#include "support/quick_whole_app.h"

#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be named here, or the linker may drop it and the import of
// its module fails.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The whole application against a FastOGT server that fails in its usual ways: the sign-in page says each
// failure in the user's words and stores nothing, and only the sign-in that succeeds leaves a profile.
TEST(FastOgtSignIn, FailedSignInsStoreNothingAndSayWhy) {
    FakeFastOgtServer server;
    ASSERT_TRUE(server.listen());
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLogin());
    auto* router = app.router;
    auto bloc = serviceLocator().get<AuthBloc>();
    auto profiles = serviceLocator().get<ProfileRepository>();
    const auto page = [&] { return app.page(); };
    const auto find = [&](const char* name) { return app.find(name); };
    auto* controller = qobject_cast<LoginController*>(page()->property("controller").value<QObject*>());
    ASSERT_TRUE(controller);
    controller->setCurrentTab(LoginController::FastOgtTab);
    // The form is looked up until it exists, since changing the tab need not create it at once.
    ASSERT_TRUE(spinUntil([&] { return find("fastOgtForm") != nullptr; }));

    const QString port = QString::number(server.port());
    struct Attempt {
        SignInFault fault;
        QString address;
        QString words;
    };
    const auto s = S::of();
    const Attempt attempts[] = {
        // Typed without a scheme, the address is tried over https, which this server does not speak.
        {SignInFault::none, "127.0.0.1:" + port, s->signInTryHttp()},
        {SignInFault::wrongPassword, server.baseUrl(), s->failureAuth()},
        {SignInFault::unauthorized, server.baseUrl(), s->failureAuth()},
        {SignInFault::serverError, server.baseUrl(), s->failureServer()},
        {SignInFault::htmlPage, server.baseUrl(), s->signInNotFastOgt()},
        {SignInFault::down, server.baseUrl(), s->signInUnreachable()},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.address.toStdString() + " " + std::to_string(int(attempt.fault)));
        server.setFault(attempt.fault);
        find("fastOgtUrl")->setProperty("text", attempt.address);
        // The server's own credentials are typed in each round; even the wrong-password case comes
        // from the fault, not from the text.
        find("fastOgtUser")->setProperty("text", server.username);
        find("fastOgtPassword")->setProperty("text", server.password);
        QMetaObject::invokeMethod(find("fastOgtSubmit"), "clicked");
        ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == AuthState::Kind::error; }, std::chrono::seconds(40)))
            << bloc->state().toString().toStdString();
        ASSERT_TRUE(spinUntil([&] { return find("loginErrorBanner")->isVisible(); }));
        EXPECT_EQ(find("loginErrorText")->property("text").toString(), attempt.words);
        // Read from the repository rather than the page, so a profile stored but not shown would
        // be caught too.
        EXPECT_TRUE(runTask(profiles->watchProfiles().first()).isEmpty());
        QMetaObject::invokeMethod(find("loginErrorClose"), "clicked");
        // Without this wait the next round could take the error state of this one for its own and
        // pass too early.
        ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == AuthState::Kind::unauthenticated; }));
    }

    // The last attempt left the server down, so the fault is lifted first; user and password are
    // still in their fields.
    server.setFault(SignInFault::none);
    find("fastOgtUrl")->setProperty("text", server.baseUrl());
    QMetaObject::invokeMethod(find("fastOgtSubmit"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }, std::chrono::seconds(10)))
        << bloc->state().toString().toStdString();
    const QList<Profile> stored = runTask(profiles->watchProfiles().first());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().url, server.baseUrl());
    EXPECT_EQ(stored.first().providerType, ProviderType::fastogt);
}

} // namespace
