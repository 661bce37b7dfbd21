#include "app/wiring/wiring_support.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"

template <>
LoginController::Dependencies wiredDependencies<LoginController>() {
    auto& locator = serviceLocator();
    return {wiredIfRegistered<AuthBloc>(locator), wiredIfRegistered<PreferencesStore>(locator), Clock::system()};
}
