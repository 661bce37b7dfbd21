#include "core/catalogue/hidden_categories.h"
#include "core/parental/excluded_categories.h"
#include "core/utils/category_sorter.h"
#include "platform/preferences_store.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QSet<QString> hiddenNow(const PreferencesStore& prefs) { return ExcludedCategories::current(prefs, nullptr).hidden(); }

} // namespace

// An installation from before hidden categories were a profile's: one list and one first-run mark for all.
// They go to the profile active at the first start, the one whose screens they were last shown on; every other
// profile starts with nothing hidden and its own first-run filter.
TEST(HiddenCategories, TheInstallationListGoesToTheActiveProfileOnce) {
    struct Case {
        const char* what;
        std::optional<int> active;
        std::optional<QStringList> oldList;
        std::optional<bool> oldMark;
        std::optional<QStringList> ownList; // the active profile's, already there
        QStringList expectedList;           // the active profile's afterwards
        bool expectedMark;
    };
    const Case cases[] = {
        {"list and mark", 2, QStringList{"1", "2", "3"}, true, std::nullopt, {"1", "2", "3"}, true},
        {"mark only", 2, std::nullopt, true, std::nullopt, {}, true},
        {"its own list is kept", 2, QStringList{"1"}, true, QStringList{"7"}, {"7"}, true},
        {"no active profile", std::nullopt, QStringList{"1"}, true, std::nullopt, {}, false},
        {"nothing to move", 2, std::nullopt, std::nullopt, std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesStore prefs;
        if (c.active) prefs.setInt("active_profile_id", *c.active);
        if (c.oldList) prefs.setStringList("hidden_category_ids", *c.oldList);
        if (c.oldMark) prefs.setBool("category_filter_initialized", *c.oldMark);
        if (c.ownList) prefs.setStringList(HiddenCategories::listKey(2), *c.ownList);

        ASSERT_TRUE(HiddenCategories::adoptInstallationList(prefs));
        EXPECT_FALSE(prefs.contains("hidden_category_ids"));
        EXPECT_FALSE(prefs.contains("category_filter_initialized"));
        EXPECT_EQ(HiddenCategories::ids(prefs, 2), c.expectedList);
        EXPECT_EQ(HiddenCategories::filterDone(prefs, 2), c.expectedMark);
        EXPECT_EQ(hiddenNow(prefs), QSet<QString>(c.expectedList.begin(), c.expectedList.end()));
        // The other profile: nothing hidden, its first-run filter still to come.
        EXPECT_TRUE(HiddenCategories::ids(prefs, 1).isEmpty());
        EXPECT_FALSE(HiddenCategories::filterDone(prefs, 1));

        // Once: a later start moves nothing, and the user's later choice stays.
        HiddenCategories::setIds(prefs, 2, {"9"});
        ASSERT_TRUE(HiddenCategories::adoptInstallationList(prefs));
        EXPECT_EQ(HiddenCategories::ids(prefs, 2), QStringList{"9"});
    }
}

// After the move the other profile's first start filters its own categories, and the colliding ids of the two
// profiles never leak into each other's screens.
TEST(HiddenCategories, AfterTheMoveEachProfileFiltersAndHidesItsOwn) {
    PreferencesStore prefs;
    prefs.setInt("active_profile_id", 1);
    prefs.setStringList("hidden_category_ids", {"2", "3"});
    prefs.setBool("category_filter_initialized", true);
    ASSERT_TRUE(HiddenCategories::adoptInstallationList(prefs));

    CategorySorter::autoInitFilter(prefs, {{"1", "FR Info"}, {"2", "DE Kino"}}, 1);
    EXPECT_EQ(HiddenCategories::ids(prefs, 1), QStringList({"2", "3"})) << "done already: the list stays";

    prefs.setInt("active_profile_id", 2);
    EXPECT_TRUE(hiddenNow(prefs).isEmpty());
    CategorySorter::autoInitFilter(prefs, {{"0", "B-News"}, {"1", "FRANCE"}, {"2", "UK Sport"}}, 2);
    EXPECT_EQ(HiddenCategories::ids(prefs, 2), QStringList{"0"});
    EXPECT_EQ(hiddenNow(prefs), QSet<QString>{"0"});

    // The device filter turned off shows its ids again in the active profile only.
    HiddenCategories::setIds(prefs, 1, {"2", "3"});
    prefs.setStringList("device_auto_hidden_ids", {"0", "2"});
    CategorySorter::setDeviceAutoFilter(prefs, false);
    EXPECT_TRUE(HiddenCategories::ids(prefs, 2).isEmpty());
    EXPECT_EQ(HiddenCategories::ids(prefs, 1), QStringList({"2", "3"}));

    // No profile active: nothing is hidden, and nothing can be stored for categories no profile owns.
    prefs.remove("active_profile_id");
    EXPECT_TRUE(hiddenNow(prefs).isEmpty());
    EXPECT_FALSE(HiddenCategories::setIds(prefs, std::nullopt, {"1"}));
    CategorySorter::autoInitFilter(prefs, {{"5", "DE Kino"}}, std::nullopt);
    EXPECT_FALSE(prefs.contains("hidden_category_ids"));
}

TEST(HiddenCategories, ADeletedProfileLeavesNothingBehindOnFileAndTheOthersKeepTheirs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("preferences.json");
    {
        PreferencesStore prefs(path);
        HiddenCategories::setIds(prefs, 1, {"1"});
        HiddenCategories::setFilterDone(prefs, 1, true);
        HiddenCategories::setIds(prefs, 2, {"2"});
        HiddenCategories::setFilterDone(prefs, 2, true);
        ASSERT_TRUE(HiddenCategories::forgetProfile(prefs, 1));
        EXPECT_TRUE(HiddenCategories::forgetProfile(prefs, 5)) << "a profile without a list is no error";
    }
    const PreferencesStore reopened(path);
    EXPECT_FALSE(reopened.contains(HiddenCategories::listKey(1)));
    EXPECT_FALSE(reopened.contains(HiddenCategories::filterDoneKey(1)));
    EXPECT_EQ(HiddenCategories::ids(reopened, 2), QStringList{"2"});
    EXPECT_TRUE(HiddenCategories::filterDone(reopened, 2));
}
