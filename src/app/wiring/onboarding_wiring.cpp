/*
 * Hands the onboarding controller the preferences store, which is empty when it has no row.
 */
#include "app/wiring/wiring_support.h"
#include "features/onboarding/presentation/onboarding_controller.h"
#include "platform/preferences_store.h"

template <>
OnboardingController::Dependencies wiredDependencies<OnboardingController>() {
    return {wiredIfRegistered<PreferencesStore>(serviceLocator())};
}
