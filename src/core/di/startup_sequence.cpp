/*
 * Runs the start-up steps one after another, with a short branch that ends in the database error
 * window. withHooks turns the hooks bound by services into steps, run() carries the steps out, and
 * initBackendServices does the background part. Failures of the database open, the password move
 * and the parental control load are caught here; an exception that leaves another step ends run(),
 * and the steps after it are skipped. configureDependencies has to come before the hook steps,
 * because it binds what they call.
 */
#include "core/di/startup_sequence.h"

#include "core/errors/exceptions.h"
#include "platform/log.h"

#include <optional>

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
    } catch (...) { logDeferred(std::current_exception()); }
}

// Only a file that cannot be read at all stops the app; any other failure of the open is remembered by the
// database and met again by the first statement, as before.
QCoro::Task<std::optional<UnreadableDatabaseException>> tryOpenDatabase(const std::function<QCoro::Task<>()>& open) {
    if (!open) co_return std::nullopt;
    try {
        co_await open();
    } catch (const UnreadableDatabaseException& e) {
        klog::line(QStringLiteral("[DB] The database cannot be opened, the app is not started: %1 (%2). The file "
                                  "was left untouched.")
                       .arg(e.path(), e.sqliteMessage()));
        // Handed back as a value because run() must await the window steps before it shows the
        // error, and co_await is not allowed inside a catch block.
        co_return e;
    } catch (...) {
        klog::line(QStringLiteral("[DB] The database did not open: ") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> StartupSequence::run() {
    call(steps_.initMediaLibrary);
    co_await awaitStep(steps_.configureDependencies);
    if (const auto unreadable = co_await tryOpenDatabase(steps_.openDatabase)) {
        // The error needs a window too, so both window steps run here in the same order as in a
        // normal start.
        co_await awaitStep(steps_.initWindowManager);
        co_await awaitStep(steps_.prepareWindow);
        call(steps_.installErrorHooks);
        if (steps_.showDatabaseError) steps_.showDatabaseError(*unreadable);
        co_return;
    }
    if (steps_.migratePasswords) {
        try {
            co_await steps_.migratePasswords();
        } catch (...) {
            klog::line(QStringLiteral("[SECURITY] Password migration deferred: ") +
                       errorText(std::current_exception()));
        }
    }
    if (steps_.loadParentalControl) {
        try {
            co_await steps_.loadParentalControl();
        } catch (...) {
            klog::line(QStringLiteral("[SECURITY] Parental control not loaded: ") +
                       errorText(std::current_exception()));
        }
    }
    co_await awaitStep(steps_.initStealth);
    call(steps_.initVisualFilters);
    call(steps_.initCollections);
    call(steps_.startInactivity);
    co_await awaitStep(steps_.initTvDetector);
    co_await awaitStep(steps_.initWindowManager);
    co_await awaitStep(steps_.prepareWindow);
    // With the step from withHooks, this returns as soon as the background work first suspends, so
    // the root view does not wait for the account check.
    call(steps_.startBackendServices);
    call(steps_.installErrorHooks);
    call(steps_.runRootView);
}

StartupSequence::Steps StartupSequence::withHooks(Steps steps, const StartupHooks& hooks) {
    // Only the address is kept, so `hooks` must outlive the returned steps. The wrappers are never
    // empty themselves, which is why each one tests its hook when it runs.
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

// Taken by value: the caller drops the task, and the coroutine needs its own copy of the hooks
// after a suspension.
QCoro::Task<> initBackendServices(StartupHooks hooks) {
    try {
        const bool signedIn = hooks.isAccountAuthenticated ? co_await hooks.isAccountAuthenticated() : false;
        if (signedIn) {
            call(hooks.startPeriodicSync);
            klog::line(QStringLiteral("[MAIN] SyncService started (user authenticated)"));
        }
        if (hooks.checkForUpdate) runUpdateCheck(hooks.checkForUpdate);
    } catch (...) { logDeferred(std::current_exception()); }
}
