#include "core/di/startup_sequence.h"

#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The parental PIN is read at step 4, after the password migration and before anything is shown,
// whatever the migration did.
TEST(StartupParental, LoadedRightAfterTheMigrationEvenWhenItFails) {
    QStringList order;
    StartupHooks hooks;
    hooks.migratePasswords = [&]() -> QCoro::Task<> {
        order << "migrate";
        throw std::runtime_error("keychain locked");
        co_return;
    };
    hooks.loadParentalControl = [&]() -> QCoro::Task<> {
        order << "parental";
        co_return;
    };
    StartupSequence::Steps steps;
    steps.initStealth = [&]() -> QCoro::Task<> {
        order << "stealth";
        co_return;
    };
    steps.runRootView = [&] { order << "root"; };
    steps = StartupSequence::withHooks(steps, hooks);
    steps.runRootView = [&] { order << "root"; };
    LogCapture log;
    runTask(StartupSequence(steps).run());
    EXPECT_EQ(order, QStringList({"migrate", "parental", "root"}));
    EXPECT_EQ(log.count("[SECURITY] Password migration deferred: "), 1);
}
