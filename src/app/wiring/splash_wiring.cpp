/*
 * Gives the splash screen its clock and, where registered, the preferences store.
 */
#include "app/wiring/wiring_support.h"
#include "features/splash/presentation/splash_controller.h"
#include "platform/preferences_store.h"

template <>
SplashController::Dependencies wiredDependencies<SplashController>() {
    auto& locator = serviceLocator();
    return {wiredClock(locator), wiredIfRegistered<PreferencesStore>(locator)};
}
