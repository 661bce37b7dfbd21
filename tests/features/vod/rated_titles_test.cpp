/*
 * Checks that rating keys from the preferences split into a content type and an id, and that
 * reading a whole store sorts its integers into one map per type. The first test calls parseKey()
 * alone; the second fills a store, reads it and looks at both maps and the log.
 */
#include "core/catalogue/rated_titles.h"
#include "platform/preferences_store.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

TEST(RatedTitles, KeysParseIntoTypeAndIdWithUnderscores) {
    struct Case {
        const char* key;
        std::optional<std::pair<QString, QString>> expected;
    };
    // Only the underscore after the type separates, so "12_3" stays whole. An unknown type, a
    // missing id or an empty one gives no key.
    const Case cases[] = {
        {"user_rating_vod_12_3", std::pair{QStringLiteral("vod"), QStringLiteral("12_3")}},
        {"user_rating_series_a_b_c", std::pair{QStringLiteral("series"), QStringLiteral("a_b_c")}},
        {"user_rating_vod", std::nullopt},
        {"user_rating_vod_", std::nullopt},
        {"user_rating_episode_5", std::nullopt},
        {"other_rating_vod_1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto key = RatedTitles::parseKey(QString::fromLatin1(c.key));
        ASSERT_EQ(key.has_value(), c.expected.has_value());
        if (key) {
            EXPECT_EQ(key->type, c.expected->first);
            EXPECT_EQ(key->id, c.expected->second);
        }
    }
}

TEST(RatedTitles, ReadSkipsOnlyTheValuesThatAreNotIntegers) {
    PreferencesStore preferences;
    preferences.setInt("user_rating_vod_12_3", 2);
    preferences.setInt("user_rating_series_7", -1);
    preferences.setInt("user_rating_series_8", 3); // kept as stored: the screens show odd values as they are
    preferences.setString("user_rating_vod_9", "top");
    preferences.setInt("user_rating_episode_5", 1);
    // Has to exist before read(), which logs the skipped value while it runs.
    LogCapture log;

    const RatedTitles rated = RatedTitles::read(preferences);

    EXPECT_EQ(rated.vod, (QHash<QString, int>{{"12_3", 2}}));
    EXPECT_EQ(rated.series, (QHash<QString, int>{{"7", -1}, {"8", 3}}));
    EXPECT_EQ(log.count("[Ratings] Rating that is not a whole number skipped: user_rating_vod_9"), 1);
}
