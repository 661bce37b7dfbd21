/*
 * Gathers what the speed test page needs, with the active profile's address passed as a callback.
 */
#include "app/wiring/wiring_support.h"
#include "core/gamification/achievement_tracker.h"
#include "core/services/speed_test_service.h"
#include "features/auth/domain/profile_repository.h"
#include "features/speedtest/presentation/speed_test_page.h"
#include "platform/preferences_store.h"

template <>
SpeedTestPage::Dependencies wiredDependencies<SpeedTestPage>() {
    auto& locator = serviceLocator();
    SpeedTestPage::Dependencies dependencies;
    dependencies.service = wiredIfRegistered<SpeedTestService>(locator);
    dependencies.preferences = wiredIfRegistered<PreferencesStore>(locator);
    // The address is asked for when the callback runs, so it follows a change of active profile.
    // Without a ProfileRepository the callback stays empty.
    if (auto profiles = wiredIfRegistered<ProfileRepository>(locator))
        dependencies.activeAddress = [profiles] { return profiles->getActiveProfileAddress(); };
    dependencies.achievements = achievementTrackerOf(locator);
    return dependencies;
}
