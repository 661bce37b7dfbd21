#include "platform/preferences_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PreferencesStore, TypedValuesSurviveReopen) {
    QTemporaryDir dir;
    const auto path = dir.filePath("prefs.json");
    {
        PreferencesStore store(path);
        store.setBool("b", true);
        store.setInt("i", 7);
        store.setDouble("d", 1.5);
        store.setString("s", "é");
        store.setStringList("l", {"a", "b"});
    }
    PreferencesStore store(path);
    EXPECT_EQ(store.getBool("b"), true);
    EXPECT_EQ(store.getInt("i"), 7);
    EXPECT_EQ(store.getDouble("d"), 1.5);
    EXPECT_EQ(store.getString("s"), QString("é"));
    EXPECT_EQ(store.getStringList("l"), QStringList({"a", "b"}));
    EXPECT_EQ(store.getString("i"), std::nullopt); // a value of another type is absent
    EXPECT_EQ(store.keys().size(), 5);
}
