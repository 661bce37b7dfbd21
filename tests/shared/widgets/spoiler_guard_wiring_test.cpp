#include "core/di/service_locator.h"
#include "platform/preferences_store.h"
#include "shared/widgets/spoiler_guard_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

// QML reads the switch through the store registered at the time of each call; a store that cannot be opened
// reads as off.
TEST(SpoilerGuardView, ReadsTheStoreRegisteredAtEachCall) {
    serviceLocator().reset();
    SpoilerGuardView view;
    EXPECT_FALSE(view.isEnabled());

    auto prefs = std::make_shared<PreferencesStore>();
    prefs->setBool(SpoilerGuard::kEnabledKey, true);
    serviceLocator().registerSingleton<PreferencesStore>(prefs);
    EXPECT_TRUE(view.isEnabled());

    serviceLocator().reset();
    serviceLocator().registerLazySingleton<PreferencesStore>(
        []() -> std::shared_ptr<PreferencesStore> { throw std::runtime_error("store closed"); });
    EXPECT_FALSE(view.isEnabled());
    serviceLocator().reset();
}
