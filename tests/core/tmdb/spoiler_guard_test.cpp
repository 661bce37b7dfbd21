#include "core/tmdb/spoiler_guard.h"

#include "platform/preferences_store.h"

#include <gtest/gtest.h>

// The switch is the preference: off until written, and what one writer sets every reader sees.
TEST(SpoilerGuard, FollowsTheStoredPreference) {
    EXPECT_FALSE(SpoilerGuard::isEnabled(nullptr));
    EXPECT_FALSE(SpoilerGuard::setEnabled(nullptr, true));

    PreferencesStore prefs;
    EXPECT_FALSE(SpoilerGuard::isEnabled(&prefs));
    EXPECT_TRUE(SpoilerGuard::setEnabled(&prefs, true));
    EXPECT_TRUE(SpoilerGuard::isEnabled(&prefs));
    EXPECT_EQ(prefs.getBool("anti_spoiler_enabled"), true);
    prefs.setBool("anti_spoiler_enabled", false);
    EXPECT_FALSE(SpoilerGuard::isEnabled(&prefs));
}
