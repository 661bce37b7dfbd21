#include "core/catalogue/category_name_cache.h"
#include "platform/preferences_store.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Names = QHash<QString, QString>;

} // namespace

// An installation from before the names were a profile's: they go to the profile active at the first start (its
// own names, if it has some, stay) and nowhere else; without an active profile they are dropped, as a cache can be.
TEST(CategoryNameCache, TheInstallationNamesGoToTheActiveProfileOnce) {
    const QString vod = category_name_cache::kVodKey;
    const QString series = category_name_cache::kSeriesKey;
    const struct {
        const char* what;
        std::optional<int> active;
        bool ownVod; // profile 2 already has its own movie names
        Names vod;   // profile 2's afterwards
        Names series;
    } cases[] = {
        {"to the active profile", 2, false, {{"1", "FR | Films"}}, {{"3", "Séries"}}},
        {"its own names stay", 2, true, {{"1", "DE Kino"}}, {{"3", "Séries"}}},
        {"no active profile", std::nullopt, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesStore prefs;
        prefs.setString(vod, R"({"1":"FR | Films"})");
        prefs.setString(series, R"({"3":"Séries"})");
        if (c.active) prefs.setInt("active_profile_id", *c.active);
        if (c.ownVod) category_name_cache::store(prefs, vod, 2, {{"1", "DE Kino"}});
        ASSERT_TRUE(category_name_cache::adoptInstallationNames(prefs));
        EXPECT_FALSE(prefs.contains(vod));
        EXPECT_FALSE(prefs.contains(series));
        EXPECT_EQ(category_name_cache::read(prefs, vod, 2), c.vod);
        EXPECT_EQ(category_name_cache::read(prefs, series, 2), c.series);
        EXPECT_TRUE(category_name_cache::read(prefs, vod, 1).isEmpty());
        EXPECT_TRUE(category_name_cache::read(prefs, vod, std::nullopt).isEmpty());
    }
}
