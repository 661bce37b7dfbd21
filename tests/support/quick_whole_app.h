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

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The whole application as a new user meets it, over an empty data root of its own: the process's container
// wired by the composition root, the real router and controllers, the root view in a window. Secrets stay
// in memory (no keyring on a test machine) and the onboarding counts as seen unless the test walks it. `start()`
// is asserted by the test; the services and the root go only after the engine has gone.
class WholeApp {
public:
    WholeApp() = default;
    ~WholeApp() {
        if (engine_) engine_->clearComponentCache();
        engine_.reset();
        serviceLocator().reset();
        Folders::setRoot({});
    }
    WholeApp(const WholeApp&) = delete;
    WholeApp& operator=(const WholeApp&) = delete;

    enum class Onboarding { seen, notSeen };

    // Everything up to the window shown.
    testing::AssertionResult start(Onboarding onboarding = Onboarding::seen) {
        if (!root_.isValid()) return testing::AssertionFailure() << "no temporary data root";
        Folders::setRoot(root_.path());
        serviceLocator().reset();
        DeploymentConfig::setCurrent(DeploymentConfig{});
        runTask(configureDependencies());
        serviceLocator().replaceLazySingleton<SecureStorage>(
            [] { return std::make_shared<SecureStorage>(std::make_shared<KeepingSecureStore>()); });
        registerUiControllers(serviceLocator());
        if (onboarding == Onboarding::seen) serviceLocator().get<PreferencesStore>()->setBool("onboarding_seen", true);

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

    // Whether the router shows the page of that object name.
    bool shows(const char* name) const { return page() && page()->objectName() == QLatin1String(name); }
    // Signed in with the demo profile, on the Live page.
    testing::AssertionResult openLiveAsDemo() {
        if (auto login = openLogin(); !login) return login;
        QMetaObject::invokeMethod(find("demoButton"), "clicked");
        return openLiveAfterSignIn();
    }
    // Signed in through the Xtream Codes form, on the Live page.
    testing::AssertionResult openLiveAsXtream(const QString& url, const QString& user, const QString& password) {
        if (auto login = openLogin(); !login) return login;
        find("xtreamUrl")->setProperty("text", url);
        find("xtreamUser")->setProperty("text", user);
        find("xtreamPassword")->setProperty("text", password);
        QMetaObject::invokeMethod(find("xtreamSubmit"), "clicked");
        return openLiveAfterSignIn();
    }

    QQuickWindow* window = nullptr;
    AppRouter* router = nullptr;
    QObject* routed = nullptr;

private:
    testing::AssertionResult openLiveAfterSignIn() {
        if (!spinUntil([&] { return shows("subProfilePickerScreen"); }))
            return testing::AssertionFailure() << "the sign-in did not finish";
        // The sign-in page's own redirect to the picker follows a moment later, and would replace the Live page.
        QElapsedTimer settle;
        settle.start();
        spinUntil([&] { return settle.elapsed() > 2000; });
        router->go("/live");
        if (!spinUntil([&] { return shows("liveScreen"); }))
            return testing::AssertionFailure() << "the Live page did not open";
        return testing::AssertionSuccess();
    }

    QTemporaryDir root_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
};
