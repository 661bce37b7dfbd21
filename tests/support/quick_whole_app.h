#pragma once

#include "app/configure_dependencies.h"
#include "app/root_view.h"
#include "app/ui_registrations.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/security/secure_storage.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The whole application as a new user meets it, over an empty data root of its own: the process's container
// wired by the composition root, the real router and controllers, the root view in a window. Secrets stay
// in memory (no keyring on a test machine) and the onboarding counts as seen, so the first page is the
// sign-in page. `start()` is asserted by the test; the root goes back only after the engine has gone.
class WholeApp {
public:
    WholeApp() = default;
    ~WholeApp() {
        if (engine_) engine_->clearComponentCache();
        engine_.reset();
        Folders::setRoot({});
    }
    WholeApp(const WholeApp&) = delete;
    WholeApp& operator=(const WholeApp&) = delete;

    // Everything up to the window shown; `beforeView` runs once the container is wired (a server to point
    // the deployment at, a preference to set).
    testing::AssertionResult start() {
        if (!root_.isValid()) return testing::AssertionFailure() << "no temporary data root";
        Folders::setRoot(root_.path());
        serviceLocator().reset();
        DeploymentConfig::setCurrent(DeploymentConfig{});
        runTask(configureDependencies());
        serviceLocator().replaceLazySingleton<SecureStorage>(
            [] { return std::make_shared<SecureStorage>(std::make_shared<KeepingSecureStore>()); });
        registerUiControllers(serviceLocator());
        serviceLocator().get<PreferencesStore>()->setBool("onboarding_seen", true);

        engine_ = std::make_unique<QQmlApplicationEngine>();
        if (!loadRootView(*engine_)) return testing::AssertionFailure() << "the root view did not load";
        window = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
        if (!window) return testing::AssertionFailure() << "the root view is no window";
        router = serviceLocator().get<AppRouter>().get();
        routed = window->findChild<QObject*>("routedPage");
        if (!routed) return testing::AssertionFailure() << "no routed page";
        return testing::AssertionSuccess();
    }

    // The page the router shows now.
    QQuickItem* page() const { return qobject_cast<QQuickItem*>(routed->property("currentPage").value<QObject*>()); }
    // A named item of that page (null when the page or the item is not there).
    QQuickItem* find(const char* name) const {
        QQuickItem* shown = page();
        return shown ? shown->findChild<QQuickItem*>(name) : nullptr;
    }
    // The sign-in page, shown.
    testing::AssertionResult openLogin() {
        router->go("/login");
        if (spinUntil([&] {
                return router->current().pattern == "/login" && page() && page()->objectName() == "loginScreen";
            }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the sign-in page did not open";
    }

    QQuickWindow* window = nullptr;
    AppRouter* router = nullptr;
    QObject* routed = nullptr;

private:
    QTemporaryDir root_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
};
