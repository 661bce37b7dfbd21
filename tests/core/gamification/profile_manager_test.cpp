#include "core/profile/owned_cosmetics_service.h"
#include "core/profile/profile_manager.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(p, (UserProfile{"space_alien", "frame_fire", "Léa", QString("pet_cat"), QString("effect_fire")}));
    EXPECT_EQ(prefs->getString("user_display_name"), "Léa");

    runTask(manager.setEffect(std::nullopt));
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
    const UserProfile copy = base.copyWith(QString("b"), std::nullopt, QString("gold"));
    EXPECT_EQ(copy, (UserProfile{"b", "gold", "n", QString("pet_fox"), QString("effect_ice")}));
}

namespace {
class FakeOwnedSource : public OwnedCosmeticsSource {
public:
    QStringList asked;
    QCoro::Task<QStringList> cosmeticIdsOfType(QString type) override {
        asked << type;
        if (type == "frame") co_return QStringList{"frame_fire", "frame_neon", "frame_fire"};
        co_return QStringList{};
    }
};
} // namespace

TEST(OwnedCosmeticsService, PassesTheTypeAndKeepsRowsAsReturned) {
    auto source = std::make_shared<FakeOwnedSource>();
    OwnedCosmeticsService service(source);
    EXPECT_EQ(runTask(service.getOwnedIds("frame")), (QStringList{"frame_fire", "frame_neon", "frame_fire"}));
    EXPECT_TRUE(runTask(service.getOwnedIds("pet")).isEmpty());
    EXPECT_EQ(source->asked, (QStringList{"frame", "pet"}));
}
