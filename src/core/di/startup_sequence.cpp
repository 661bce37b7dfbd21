#include "core/di/startup_sequence.h"

#include "core/errors/exceptions.h"
#include "platform/log.h"

namespace {

void call(const std::function<void()>& step) {
    if (step) step();
}

QCoro::Task<> awaitStep(const std::function<QCoro::Task<>()>& step) {
    if (step) co_await step();
}

void logDeferred(std::exception_ptr error) {
    klog::line(QStringLiteral("[MAIN] Backend services init deferred: ") + errorText(error));
}

// The update check is not awaited, so its errors would otherwise vanish with the dropped task.
QCoro::Task<> runUpdateCheck(std::function<QCoro::Task<>()> check) {
    try {
        co_await check();
    } catch (...) {
        logDeferred(std::current_exception());
    }
}

} // namespace

QCoro::Task<> StartupSequence::run() {
    call(steps_.initMediaLibrary);
    co_await awaitStep(steps_.configureDependencies);
    if (steps_.migratePasswords) {
        try {
            co_await steps_.migratePasswords();
        } catch (...) {
            klog::line(QStringLiteral("[SECURITY] Password migration deferred: ") + errorText(std::current_exception()));
        }
    }
    if (steps_.loadParentalControl) {
        try {
            co_await steps_.loadParentalControl();
        } catch (...) {
            klog::line(QStringLiteral("[SECURITY] Parental control not loaded: ") + errorText(std::current_exception()));
        }
    }
    co_await awaitStep(steps_.initStealth);
    call(steps_.initVisualFilters);
    call(steps_.initCollections);
    call(steps_.startInactivity);
    co_await awaitStep(steps_.initTvDetector);
    co_await awaitStep(steps_.initWindowManager);
    co_await awaitStep(steps_.prepareWindow);
    call(steps_.startBackendServices);
    call(steps_.installErrorHooks);
    call(steps_.runRootView);
}

StartupSequence::Steps StartupSequence::withHooks(Steps steps, const StartupHooks& hooks) {
    const StartupHooks* h = &hooks;
    steps.migratePasswords = [h]() -> QCoro::Task<> {
        if (h->migratePasswords) co_await h->migratePasswords();
    };
    steps.loadParentalControl = [h]() -> QCoro::Task<> {
        if (h->loadParentalControl) co_await h->loadParentalControl();
    };
    steps.initStealth = [h]() -> QCoro::Task<> {
        if (h->initStealth) co_await h->initStealth();
    };
    steps.initVisualFilters = [h] { call(h->initVisualFilters); };
    steps.initCollections = [h] { call(h->initCollections); };
    steps.startBackendServices = [h] { initBackendServices(*h); };
    return steps;
}

QCoro::Task<> initBackendServices(StartupHooks hooks) {
    try {
        const bool signedIn = hooks.isAccountAuthenticated ? co_await hooks.isAccountAuthenticated() : false;
        if (signedIn) {
            call(hooks.startPeriodicSync);
            klog::line(QStringLiteral("[MAIN] SyncService started (user authenticated)"));
        }
        if (hooks.checkForUpdate) runUpdateCheck(hooks.checkForUpdate);
    } catch (...) {
        logDeferred(std::current_exception());
    }
}
