#pragma once

#include <QCoro/QCoroTask>

#include <functional>

// Start-up steps carried out by services that live elsewhere. Each is bound next to its service's
// registration in configureDependencies; an unbound step is skipped.
struct StartupHooks {
    // Moves provider passwords still kept in the database into the secure store (step 4). A failure is
    // logged and start-up goes on; the move runs again at the next start.
    std::function<QCoro::Task<>()> migratePasswords;
    // Reads the parental PIN record and attempt count from the secure store, so the lock is right
    // before the first screen (after step 4). A failure is logged; parental control then fails closed.
    std::function<QCoro::Task<>()> loadParentalControl;
    // Services whose state must exist before the first screen (steps 5 and 6), in this order.
    std::function<QCoro::Task<>()> initStealth;
    std::function<void()> initVisualFilters;
    std::function<void()> initCollections;
    // Background services (step 11): whether an account token is stored, the periodic sync, the update check.
    std::function<QCoro::Task<bool>()> isAccountAuthenticated;
    std::function<void()> startPeriodicSync;
    std::function<QCoro::Task<>()> checkForUpdate;
};

// The hooks of this process, filled in by configureDependencies.
StartupHooks& startupHooks();
