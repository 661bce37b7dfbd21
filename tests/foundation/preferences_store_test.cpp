#include "platform/preferences_store.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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

TEST(PreferencesStore, ListingRemovalAndWriteThrough) {
    QTemporaryDir dir;
    const auto path = dir.filePath("prefs.json");
    PreferencesStore store(path);
    EXPECT_TRUE(store.setString("a", "1"));
    EXPECT_TRUE(store.setInt("b", 2));
    EXPECT_EQ(store.keys(), QStringList({"a", "b"}));
    EXPECT_TRUE(store.remove("a"));
    EXPECT_TRUE(store.remove("never-set"));
    EXPECT_FALSE(store.contains("a"));
    // Every change is already on disk, written by an atomic replace (no temporary file left behind).
    EXPECT_EQ(PreferencesStore(path).keys(), QStringList({"b"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"prefs.json"}));
}

TEST(PreferencesStore, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    QTemporaryDir dir;
    const auto path = dir.filePath("prefs.json");
    for (const QByteArray& content :
         {QByteArray("{\"a\": {\"t\":\"int\",\"v\":"), QByteArray("[1,2]"), QByteArray("\xff\xfe")}) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_TRUE(store.keys().isEmpty());
        EXPECT_EQ(log.count("[MAIN] Preferences file is corrupt"), 1);
        EXPECT_TRUE(store.setBool("fresh", true));
        EXPECT_EQ(PreferencesStore(path).getBool("fresh"), true);
    }
    // Each corrupt file was kept, none replaced another.
    EXPECT_EQ(QDir(dir.path()).entryList({"prefs.json.corrupt-*"}, QDir::Files).size(), 3);
}

TEST(PreferencesStore, EntriesOfAnUnknownShapeAreSkipped) {
    QTemporaryDir dir;
    const auto path = dir.filePath("prefs.json");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"ok": {"t":"int","v":3}, "bad": {"t":"int","v":"x"}, "odd": 5})");
    }
    PreferencesStore store(path);
    EXPECT_EQ(store.keys(), QStringList({"ok"}));
    EXPECT_EQ(store.getInt("ok"), 3);
}

TEST(PreferencesStore, MissingFolderIsCreatedOnFirstWrite) {
    QTemporaryDir dir;
    const auto path = dir.filePath("deep/er/prefs.json");
    LogCapture log;
    PreferencesStore store(path);
    EXPECT_TRUE(log.lines().isEmpty()); // a missing file is simply a first start
    EXPECT_TRUE(store.setDouble("d", 0.25));
    EXPECT_EQ(PreferencesStore(path).getDouble("d"), 0.25);
}

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A disk that refuses the save's bytes once the file has been opened: the store used to report that save as
// done and leave an empty file, which the next start took for a corrupt one and set aside with every setting.
TEST(PreferencesStore, ASaveTheDiskRefusesKeepsThePreviousFile) {
    struct Case {
        const char* name;
        std::function<bool(PreferencesStore&)> change;
        std::function<void(const PreferencesStore&)> inMemory;
    };
    const Case cases[] = {
        {"set", [](PreferencesStore& s) { return s.setString("theme_mode", "light"); },
         [](const PreferencesStore& s) { EXPECT_EQ(s.getString("theme_mode"), QString("light")); }},
        {"remove", [](PreferencesStore& s) { return s.remove("active_profile_id"); },
         [](const PreferencesStore& s) { EXPECT_FALSE(s.contains("active_profile_id")); }},
        {"clear", [](PreferencesStore& s) { return s.clear(); },
         [](const PreferencesStore& s) { EXPECT_TRUE(s.keys().isEmpty()); }},
        // Several values go together or not at all, in memory too.
        {"values",
         [](PreferencesStore& s) {
             return s.setValues({{"theme_mode", "light"}, {"extra", 1}});
         },
         [](const PreferencesStore& s) {
             EXPECT_EQ(s.keys(), QStringList({"active_profile_id", "theme_mode"}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto path = dir.filePath("preferences.json");
        PreferencesStore store(path);
        ASSERT_TRUE(store.setValues({{"active_profile_id", 3}, {"theme_mode", "dark"}}));
        const QByteArray before = bytesOf(path);
        LogCapture log;
        {
            const FileSizeLimit full(0);
            EXPECT_FALSE(c.change(store));
        }
        EXPECT_EQ(log.count("[MAIN] Preferences could not be written"), 1);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"preferences.json"}));
        c.inMemory(store);

        // The next start reads what was saved last.
        const PreferencesStore next(path);
        EXPECT_EQ(next.getInt("active_profile_id"), 3);
        EXPECT_EQ(next.getString("theme_mode"), QString("dark"));
        EXPECT_EQ(log.count("[MAIN] Preferences file is corrupt"), 0);

        // With room again, the next save writes what the run holds.
        EXPECT_TRUE(store.setBool("onboarding_seen", true));
        EXPECT_EQ(PreferencesStore(path).keys(), store.keys());
    }
}
