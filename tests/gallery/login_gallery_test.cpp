#include "gallery_view.h"
#include "../features/auth/fake_profile_repository.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "features/auth/presentation/provider_session.h"
#include "platform/deployment_config.h"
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

class NoProviderSession final : public ProviderSession {
public:
    void invalidate() override {}
};

// The sign-in page in each of its looks, at the three sizes, in the theme of this run: a new user
// with the guide, saved profiles, each tab, an error, a validation under way, the menu of a saved
// profile and the provider choice sheet.
TEST(LoginGallery, SignInPageInEachState) {
    DeploymentConfig quick;
    quick.quickConnectName = "Serveur Express";
    quick.quickConnectServer = "http://127.0.0.1:9";
    quick.quickConnectUsername = "galleryuser00000";
    quick.quickConnectPassword = "gallerypass00000";
    DeploymentConfig::setCurrent(quick);

    auto repo = std::make_shared<FakeProfileRepository>();
    std::shared_ptr<AuthBloc> bloc;
    // The real sign-in controller on a fake store stands for the sign-in state.
    GalleryApp app([&] {
        bloc = std::make_shared<AuthBloc>(
            std::make_shared<GetProfilesUseCase>(repo), std::make_shared<AddProfileUseCase>(repo),
            std::make_shared<DeleteProfileUseCase>(repo), std::make_shared<ValidateProfileUseCase>(repo),
            std::make_shared<NoProviderSession>());
        serviceLocator().registerSingleton<AuthBloc>(bloc);
        serviceLocator().registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(bloc));
    });

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();

    const auto blocIdle = [&] { ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); })); };
    // A fresh page at "/login", as after a start or a logout.
    const auto openPage = [&]() -> QQuickItem* {
        router->go("/onboarding");
        EXPECT_TRUE(settle(window));
        bloc->add(AuthLoggedOut{});
        blocIdle();
        router->go("/login");
        EXPECT_TRUE(spinUntil([&] { return router->current().pattern == "/login"; }));
        return qobject_cast<QQuickItem*>(routed->property("currentPage").value<QObject*>());
    };
    const auto popup = [](QQuickItem* page, const char* name) { return page->findChild<QObject*>(name); };
    // The forms sit below the fold on smaller windows: scroll the page to its end, or back to the top.
    const auto scroll = [](QQuickItem* page, bool toEnd) {
        auto* scroller = page->findChild<QQuickItem*>("loginScroller");
        const double end = scroller->property("contentHeight").toDouble() - scroller->height();
        scroller->setProperty("contentY", toEnd ? std::max(0.0, end) : 0.0);
    };

    GalleryShots shots{view, {}, QStringLiteral("login-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        const auto shoot = [&](const QString& name) { shots.shoot(name); };
        capturedWarnings.clear();

        // A new user: no saved profile, the first-run guide.
        repo->profiles.clear();
        repo->failingUrls.clear();
        app.prefs->remove("provider_guide_dismissed");
        QQuickItem* page = openPage();
        ASSERT_TRUE(page);
        auto* controller = qobject_cast<LoginController*>(page->property("controller").value<QObject*>());
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->guideVisible());
        shoot("new-user-guide");

        // Saved profiles; the guide was skipped once.
        controller->skipGuide();
        repo->insert("Salon", "http://salon.example", "u", "p", ProviderType::xtream);
        repo->insert("Playlist du bureau avec un nom très long", "http://list.example/l.m3u", "", "",
                     ProviderType::m3u);
        repo->insert("Cuisine", "https://fast.example", "u", "p", ProviderType::fastogt);
        page = openPage();
        controller = qobject_cast<LoginController*>(page->property("controller").value<QObject*>());
        EXPECT_TRUE(controller->showsProfiles());
        shoot("saved-profiles");

        // The menu of a saved profile.
        controller->tapProfile(); // the strip's own guard is not what this shows
        QMetaObject::invokeMethod(page->property("profileMenu").value<QObject*>(), "openFor",
                                  Q_ARG(QVariant, QVariant(qint64(repo->profiles[0].id))),
                                  Q_ARG(QVariant, QVariant(repo->profiles[0].name)),
                                  Q_ARG(QVariant, QVariant(QStringLiteral("playlist_play"))));
        shoot("profile-menu");
        QMetaObject::invokeMethod(popup(page, "profileMenuSheet"), "close");
        ASSERT_TRUE(popupGone(popup(page, "profileMenuSheet")));

        // Each tab.
        scroll(page, true);
        shoot("tab-xtream");
        controller->setCurrentTab(LoginController::FastOgtTab);
        ASSERT_TRUE(settle(window));
        scroll(page, true);
        shoot("tab-fastogt");
        controller->setCurrentTab(LoginController::M3uTab);
        ASSERT_TRUE(settle(window));
        scroll(page, true);
        shoot("tab-m3u");
        controller->setCurrentTab(LoginController::XtreamTab);
        ASSERT_TRUE(settle(window));
        scroll(page, false);

        // The provider choice sheet of the help link.
        QMetaObject::invokeMethod(page, "showProviderGuideSheet");
        shoot("guide-sheet");
        QMetaObject::invokeMethod(popup(page, "providerGuideSheet"), "close");
        ASSERT_TRUE(popupGone(popup(page, "providerGuideSheet")));

        // A sign-in being validated, then failing: the spinner, then the error banner.
        Gate gate;
        repo->gate = &gate;
        repo->failingUrls["http://provider.example:8080"] = QStringLiteral(
            "Réponse serveur invalide.\nVérifiez l'URL et vos identifiants.\nSi vous êtes en France, le serveur "
            "est peut-être bloqué par votre FAI → utilisez un VPN.");
        EXPECT_TRUE(controller->submitXtream("Mon streaming", "provider.example:8080", "jean", "secret"));
        ASSERT_TRUE(spinUntil([&] { return controller->validating(); }));
        scroll(page, true);
        shoot("validating");
        scroll(page, false);
        repo->gate = nullptr;
        gate.open();
        blocIdle();
        EXPECT_TRUE(controller->showsError());
        shoot("error-banner");
        EXPECT_EQ(router->current().pattern, "/login");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
