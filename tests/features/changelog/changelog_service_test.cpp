/*
 * Pins down the built-in release table and the rule for when the changelog is shown. The service
 * compares the version stored in the preferences with the newest table entry, and marking as seen
 * stores that entry.
 */
#include "features/changelog/domain/changelog.h"
#include "features/changelog/domain/changelog_service.h"
#include "features/changelog/presentation/changelog_notes.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

TEST(Changelog, TableNewestFirstWithSevenReleases) {
    const auto& entries = Changelog::entries();
    // Adding a release means updating this count, the versions and the item counts below. The
    // assertion also guards the indexing in the loop.
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(Changelog::currentVersion(), "2.5.5");
    EXPECT_EQ(entries.first().title, "Audit & Polish");
    EXPECT_EQ(entries.last().version, "2.3.0");
    const QList<int> itemCounts = {5, 5, 3, 3, 12, 9, 7};
    for (int i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].items.size(), itemCounts[i]) << i;
    // The program's own version is a separate number, the build's (the project's version in CMake); the
    // dialog shows that one, as the sign-in page does.
    EXPECT_NE(QString::fromLatin1(KRV_APP_VERSION), Changelog::currentVersion());
    EXPECT_EQ(ChangelogNotes().currentVersion(), QString::fromLatin1(KRV_APP_VERSION));
}

TEST(ChangelogService, DueUnlessTheNewestVersionWasSeen) {
    // The rule is equality, not order: a missing, empty or older value is due, and so is the later
    // 2.6.0.
    struct Case {
        std::optional<QString> stored;
        bool due;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true},     {QString(""), true},       {QString("2.5.4"), true},
        {QString("2.6.0"), true}, {QString("2.5.5"), false},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps the absent case really absent.
        auto prefs = std::make_shared<PreferencesStore>();
        if (c.stored) prefs->setString("last_seen_version", *c.stored);
        EXPECT_EQ(runTask(ChangelogService::shouldShowChangelog(prefs)), c.due)
            << c.stored.value_or("<absent>").toStdString();
    }
}

TEST(ChangelogService, MarkAsSeenStoresTheNewestVersion) {
    auto prefs = std::make_shared<PreferencesStore>();
    runTask(ChangelogService::markAsSeen(prefs));
    EXPECT_EQ(prefs->getString("last_seen_version"), "2.5.5");
    EXPECT_FALSE(runTask(ChangelogService::shouldShowChangelog(prefs)));
}
