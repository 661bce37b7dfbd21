/*
 * Gathers the login screen's services, where the sign-in controller, the store and the database
 * may each be absent.
 */
#include "app/wiring/wiring_support.h"
#include "core/database/app_database.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

template <>
LoginController::Dependencies wiredDependencies<LoginController>() {
    auto& locator = serviceLocator();
    // Stays empty without a database, so it must be tested before it is called.
    std::function<QCoro::Task<bool>()> diskFull;
    if (auto database = wiredIfRegistered<AppDatabase>(locator))
        diskFull = [database]() { return database->openedShortOfRoom(); };
    return {wiredIfRegistered<AuthBloc>(locator), wiredIfRegistered<PreferencesStore>(locator), Clock::system(),
            std::move(diskFull)};
}
