#pragma once

#include "core/database/database_exception.h"
#include "core/di/startup_hooks.h"

#include <QCoro/QCoroTask>

#include <functional>

// The program's start-up, in its fixed order. `main` fills the steps with the real services; tests
// fill them with fakes. An empty step is skipped. Awaited steps finish before the next one starts;
// the background services are started and left running.
class StartupSequence {
public:
    struct Steps {
        std::function<void()> initMediaLibrary;               // 2
        std::function<QCoro::Task<>()> configureDependencies; // 3
        // 3b: opens the database before anything reads it. When the file cannot be read as a database,
        // start-up shows the window with showDatabaseError instead of the app, and skips every step
        // between (nothing that would read the database starts).
        std::function<QCoro::Task<>()> openDatabase;
        std::function<QCoro::Task<>()> migratePasswords;    // 4 (a failure is logged, start-up goes on)
        std::function<QCoro::Task<>()> loadParentalControl; // 4 (after the migration; a failure is logged)
        std::function<QCoro::Task<>()> initStealth;         // 5
        std::function<void()> initVisualFilters;            // 6
        std::function<void()> initCollections;              // 6
        std::function<void()> startInactivity;              // 7
        std::function<QCoro::Task<>()> initTvDetector;      // 8
        std::function<QCoro::Task<>()> initWindowManager;   // 9
        std::function<QCoro::Task<>()> prepareWindow;       // 10
        std::function<void()> startBackendServices;         // 11 (not awaited)
        std::function<void()> installErrorHooks;            // 12
        std::function<void()> runRootView;                  // 13
        std::function<void(const UnreadableDatabaseException&)> showDatabaseError; // 13, in its place
    };

    explicit StartupSequence(Steps steps) : steps_(std::move(steps)) {}

    // Steps 2 to 13. Step 1 (the application object) exists before this runs.
    QCoro::Task<> run();

    // Copies the steps carried out by other services' hooks (read when each step starts, so hooks
    // bound by configureDependencies are seen).
    static Steps withHooks(Steps steps, const StartupHooks& hooks);

private:
    Steps steps_;
};

// The background start-up step: starts the periodic sync when an account session exists and the
// update check in any case, without awaiting the check. Never fails: errors are logged with
// "[MAIN] Backend services init deferred: ".
QCoro::Task<> initBackendServices(StartupHooks hooks);
