#include "core/catalogue/category_name_cache.h"
#include "platform/preferences_store.h"

#include <gtest/gtest.h>

// An installation from before the names were a profile's kept the names of whichever profile fetched last, which
// may not be the active one: no profile takes them, each fetches its own, and a profile's own names stay.
TEST(CategoryNameCache, TheInstallationNamesGoToNoProfile) {
    PreferencesStore prefs;
    prefs.setInt("active_profile_id", 2);
    prefs.setString(category_name_cache::kVodKey, R"({"1":"FR | Films"})");
    prefs.setString(category_name_cache::kSeriesKey, R"({"3":"Séries"})");
    category_name_cache::store(prefs, category_name_cache::kSeriesKey, 2, {{"4", "DE Serien"}});
    ASSERT_TRUE(category_name_cache::dropInstallationNames(prefs));
    QStringList left = prefs.keys();
    left.sort();
    EXPECT_EQ(left, QStringList({"active_profile_id", "cached_series_category_names.2"}));
    EXPECT_TRUE(category_name_cache::read(prefs, category_name_cache::kVodKey, 2).isEmpty());
    EXPECT_EQ(category_name_cache::read(prefs, category_name_cache::kSeriesKey, 2),
              (QHash<QString, QString>{{"4", "DE Serien"}}));
}
