#include "core/tmdb/spoiler_guard.h"

#include "core/di/service_locator.h"
#include "platform/preferences_store.h"

#include <gtest/gtest.h>

// The switch is the preference: off until written, and what one writer sets every reader sees.
TEST(SpoilerGuard, FollowsTheStoredPreference) {
    serviceLocator().reset();
    EXPECT_FALSE(SpoilerGuard::isEnabled());
    EXPECT_FALSE(SpoilerGuard::setEnabled(true));

    auto prefs = std::make_shared<PreferencesStore>();
    serviceLocator().registerSingleton<PreferencesStore>(prefs);
    EXPECT_FALSE(SpoilerGuard::isEnabled());
    EXPECT_TRUE(SpoilerGuard::setEnabled(true));
    EXPECT_TRUE(SpoilerGuard::isEnabled());
    EXPECT_EQ(prefs->getBool("anti_spoiler_enabled"), true);
    prefs->setBool("anti_spoiler_enabled", false);
    EXPECT_FALSE(SpoilerGuard::isEnabled());
    serviceLocator().reset();
}

// A store that cannot be opened reads as off and takes no write.
TEST(SpoilerGuard, AnUnusableStoreReadsAsOff) {
    serviceLocator().reset();
    serviceLocator().registerLazySingleton<PreferencesStore>(
        []() -> std::shared_ptr<PreferencesStore> { throw std::runtime_error("store closed"); });
    EXPECT_FALSE(SpoilerGuard::isEnabled());
    EXPECT_FALSE(SpoilerGuard::setEnabled(true));
    serviceLocator().reset();
}
