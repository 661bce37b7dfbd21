#include "profile_fixture.h"

#include "core/gamification/season_service.h"
#include "features/cosmetics/presentation/cosmetics_page.h"
#include "features/profile/presentation/profile_page.h"

// Both screens over the real database and preferences file: a level frame chosen on the profile, then a
// frame won from the season worn on the cosmetics screen, which takes the one shared slot.
TEST_F(ProfileScreens, ASeasonFrameWornAfterALevelFrameTakesTheSlot) {
    SeasonService season(db);
    runTask(season.addXp(4800));
    ASSERT_TRUE(runTask(season.claimTier(14))); // the tier's reward is frame_fire

    figures->figures.level = 10;
    auto* profile = scene.load("import Korvalune\nProfileScreen {}", 1000, 2000);
    ASSERT_TRUE(profile) << scene.errors.toStdString();
    auto* profilePage = profile->property("page").value<ProfilePage*>();
    ASSERT_TRUE(spinUntil([&] { return profilePage->figuresLoaded(); }));
    click(scene.find("frame_gold"));
    drainEvents();
    EXPECT_EQ(prefs->getString(ProfileManager::kFrameKey), "gold");

    auto* cosmetics = scene.load("import Korvalune\nCosmeticsScreen {}", 1000, 900);
    ASSERT_TRUE(cosmetics) << scene.errors.toStdString();
    auto* page = cosmetics->property("page").value<CosmeticsPage*>();
    ASSERT_TRUE(spinUntil([&] { return !page->loading(); }));
    ASSERT_GT(page->frames()->count(), 0);
    EXPECT_EQ(page->frames()->at(0).item.id, "frame_fire");
    EXPECT_TRUE(page->frames()->at(0).owned);
    EXPECT_FALSE(page->frames()->at(0).equipped);

    page->tap("frame", "frame_fire");
    ASSERT_TRUE(spinUntil([&] { return page->frames()->at(0).equipped; }));
    // Read back from the file, as the next run would.
    PreferencesStore reopened(prefs->filePath());
    EXPECT_EQ(ProfileManager(std::make_shared<PreferencesStore>(prefs->filePath())).getProfile().frameId, "frame_fire");
    EXPECT_EQ(reopened.getString(ProfileManager::kFrameKey), "frame_fire");
}
