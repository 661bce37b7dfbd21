/*
 * Checks the user's profile and the list of cosmetics the user owns, which live in different
 * places. ProfileManager keeps the profile in preferences: each setter writes or removes a key,
 * and getProfile builds a UserProfile from them, with defaults for what is absent.
 * OwnedCosmeticsService reads granted ids from the database, so its test needs a temporary data
 * root set before the database is made.
 */
#include "core/database/app_database.h"
#include "core/database/game_queries.h"
#include "core/profile/owned_cosmetics_service.h"
#include "core/profile/profile_manager.h"
#include "platform/preferences_store.h"
#include "platform/folders.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

// With no key stored, avatar, frame and name get default texts, while pet and effect stay unset,
// so callers must check those two before use.
TEST(ProfileManager, DefaultsWhenNothingIsStored) {
    ProfileManager manager(std::make_shared<PreferencesStore>());
    const UserProfile profile = manager.getProfile();
    EXPECT_EQ(profile.avatarId, "gaming_controller");
    EXPECT_EQ(profile.frameId, "none");
    EXPECT_EQ(profile.displayName, "Utilisateur");
    EXPECT_FALSE(profile.petId.has_value());
    EXPECT_FALSE(profile.effectId.has_value());
}

TEST(ProfileManager, SettersWriteTheirKeysAndAbsentIdsRemove) {
    auto prefs = std::make_shared<PreferencesStore>();
    ProfileManager manager(prefs);
    runTask(manager.setDisplayName("Léa"));
    runTask(manager.setAvatar("space_alien"));
    runTask(manager.setFrame("gold"));
    runTask(manager.setEffect(QString("effect_fire")));
    runTask(manager.setPet(QString("pet_cat")));
    // The frame slot is shared: a cosmetic frame replaces the level frame.
    runTask(manager.setFrame("frame_fire"));

    UserProfile p = manager.getProfile();
    // The fields are positional, with pet before effect. Both are optional strings, so swapping
    // them would still compile.
    EXPECT_EQ(p, (UserProfile{"space_alien", "frame_fire", "Léa", QString("pet_cat"), QString("effect_fire")}));
    EXPECT_EQ(prefs->getString("user_display_name"), "Léa");

    runTask(manager.setEffect(std::nullopt));
    // Clearing removes the key itself instead of storing an empty text, which reading the profile
    // alone might not reveal.
    EXPECT_FALSE(prefs->contains("user_effect_id"));
    EXPECT_FALSE(manager.getProfile().effectId.has_value());
    // Removing what is not there is fine.
    EXPECT_NO_THROW(runTask(manager.setEffect(std::nullopt)));
    runTask(manager.setPet(std::nullopt));
    EXPECT_FALSE(prefs->contains("user_pet_id"));

    // Ids are stored as given, known to a catalogue or not.
    runTask(manager.setAvatar("cinema_realisateur"));
    EXPECT_EQ(manager.getProfile().avatarId, "cinema_realisateur");
}

TEST(UserProfile, CopyWithKeepsPetAndEffect) {
    const UserProfile base{"a", "none", "n", QString("pet_fox"), QString("effect_ice")};
    // Here nullopt means "keep the old value", the reverse of setPet and setEffect, where it
    // removes. The frame is the third argument although it is the second field.
    const UserProfile copy = base.copyWith(QString("b"), std::nullopt, QString("gold"));
    EXPECT_EQ(copy, (UserProfile{"b", "gold", "n", QString("pet_fox"), QString("effect_ice")}));
}

TEST(OwnedCosmeticsService, ReadsTheGrantedIdsOfOneType) {
    // Declared first so that it is destroyed last: the folder is deleted only after the service
    // and database variables are gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Folders::setRoot(dir.path());
    auto database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>());
    OwnedCosmeticsService service(database);
    EXPECT_TRUE(runTask(service.getOwnedIds("frame")).isEmpty()); // a new user owns nothing

    runTask(database->game().grantCosmetic(OwnedCosmeticsCompanion::insert("frame", "frame_fire", "season")));
    runTask(database->game().grantCosmetic(OwnedCosmeticsCompanion::insert("pet", "pet_cat", "challenge")));
    // Ids no catalogue holds are still owned.
    runTask(database->game().grantCosmetic(OwnedCosmeticsCompanion::insert("frame", "frame_neon", "challenge")));

    const QStringList frames = runTask(service.getOwnedIds("frame"));
    // Compared as sets so that the order of the rows does not matter; the size check below catches
    // a repeated id, which a set would hide.
    EXPECT_EQ(QSet<QString>(frames.begin(), frames.end()), (QSet<QString>{"frame_fire", "frame_neon"}));
    EXPECT_EQ(frames.size(), 2);
    EXPECT_EQ(runTask(service.getOwnedIds("pet")), QStringList{"pet_cat"});
    EXPECT_TRUE(runTask(service.getOwnedIds("effect")).isEmpty());
    database.reset();
    // The root is shared by the whole process, so a later test must not inherit a path to the
    // deleted folder.
    Folders::setRoot({});
}
