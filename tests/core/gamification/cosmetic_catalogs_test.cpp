/*
 * Pins the fixed tables of avatars, frames, effects and pets: their sizes, the shape of their
 * entries, the category order, the fallback of each lookup and a few exact values. Two unrelated
 * tables are both called frames: the eight in AvatarCatalog use ids like "gold", the seventeen in
 * FrameCatalog ids like "frame_fire", and neither lookup knows the other's ids. The tests only
 * read the tables, so they can run in any order. The avatar total is written out in several tests
 * and split by category in one, so adding an avatar means changing all of them.
 */
#include "core/gamification/avatar_catalog.h"
#include "core/gamification/effect_catalog.h"
#include "core/gamification/frame_catalog.h"
#include "core/gamification/pet_catalog.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// A set drops duplicates, so two entries sharing an id make the result smaller than the table.
// Works for any entry type whose id converts to QString.
template <class T>
QSet<QString> idsOf(const QList<T>& table) {
    QSet<QString> ids;
    for (const auto& e : table) ids.insert(e.id);
    return ids;
}

} // namespace

TEST(CosmeticCatalogs, CountsAndUniqueIds) {
    EXPECT_EQ(AvatarCatalog::avatars().size(), 94);
    EXPECT_EQ(AvatarCatalog::frames().size(), 8);
    EXPECT_EQ(FrameCatalog::frames().size(), 17);
    EXPECT_EQ(EffectCatalog::effects().size(), 15);
    EXPECT_EQ(PetCatalog::pets().size(), 20);
    EXPECT_EQ(idsOf(AvatarCatalog::avatars()).size(), 94);
    EXPECT_EQ(idsOf(FrameCatalog::frames()).size(), 17);
    EXPECT_EQ(idsOf(EffectCatalog::effects()).size(), 15);
    EXPECT_EQ(idsOf(PetCatalog::pets()).size(), 20);
}

TEST(CosmeticCatalogs, EveryEntryIsDrawable) {
    const QSet<QString> rarities = {"common", "rare", "epic", "legendary"};
    for (const auto& a : AvatarCatalog::avatars()) {
        // The id is streamed into each check because all entries pass through the same lines, and
        // the failing entry could not be told otherwise.
        EXPECT_EQ(a.colors.size(), 2) << a.id.toStdString();
        EXPECT_FALSE(a.emoji.isEmpty()) << a.id.toStdString();
        EXPECT_NE(a.icon.codePoint, 0u) << a.id.toStdString();
        EXPECT_TRUE(AvatarCatalog::categories().contains(a.category)) << a.id.toStdString();
        // Compares two booleans, so level and hint must agree in both directions. Level 20 with an
        // empty hint gives false against true and fails, and so does level 0 with a hint.
        EXPECT_EQ(a.requiredLevel == 0, a.unlockHint.isEmpty()) << a.id.toStdString();
    }
    // Generic because the three tables hold different entry types; an entry needs only id, rarity
    // and colors to pass through here.
    auto checkItems = [&](const auto& table) {
        for (const auto& item : table) {
            EXPECT_TRUE(rarities.contains(item.rarity)) << item.id.toStdString();
            EXPECT_GE(item.colors.size(), 2) << item.id.toStdString();
            EXPECT_LE(item.colors.size(), 4) << item.id.toStdString();
        }
    };
    checkItems(FrameCatalog::frames());
    checkItems(EffectCatalog::effects());
    checkItems(PetCatalog::pets());
}

TEST(CosmeticCatalogs, CategoriesInOrderWithTheirSizes) {
    const auto groups = AvatarCatalog::categorizedAvatars();
    const std::vector<std::pair<QString, int>> expected = {
        {"Gaming", 22}, {"Animaux", 15}, {"Espace", 12}, {"Food", 12}, {"Sports", 11}, {"Nature", 11}, {"Tech", 11}};
    // Stops the test on a mismatch, since the loop indexes groups by the length of the expected
    // list.
    ASSERT_EQ(groups.size(), expected.size());
    // Index in the flat list where the current category starts: 0 for Gaming, 22 for Animaux, 37
    // for Espace, and so on up to 83 for Tech.
    int offset = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(groups[i].first, expected[i].first);
        // Also fatal: first() below needs a non-empty group, and a wrong size would shift the
        // offset of every later category.
        ASSERT_EQ(groups[i].second.size(), expected[i].second);
        // The flat list holds the categories one after the other.
        EXPECT_EQ(groups[i].second.first(), AvatarCatalog::avatars().at(offset));
        offset += expected[i].second;
    }
    EXPECT_EQ(offset, 94);
}

TEST(CosmeticCatalogs, LookupsFallBackToTheFirstEntry) {
    struct Case {
        QString got;
        QString expected;
    };
    // A miss raises no error but returns the catalogue's own fallback, so the caller gets a usable
    // entry whose id differs from the one asked for. Ids that belong to the other frame catalogue
    // count as misses too: "gold" gives "frame_silver" in FrameCatalog.
    const std::vector<Case> cases = {
        {AvatarCatalog::getAvatar("space_alien").id, "space_alien"},
        {AvatarCatalog::getAvatar("unknown").id, "gaming_controller"},
        {AvatarCatalog::getAvatar("").id, "gaming_controller"},
        {AvatarCatalog::getAvatar("Space_Alien").id, "gaming_controller"}, // case-sensitive
        {AvatarCatalog::getAvatar("cinema_realisateur").id, "gaming_controller"},
        {AvatarCatalog::getFrame("gold").id, "gold"},
        {AvatarCatalog::getFrame("frame_gold").id, "none"},
        {FrameCatalog::getFrame("frame_fire").id, "frame_fire"},
        {FrameCatalog::getFrame("none").id, "frame_silver"},
        {FrameCatalog::getFrame("gold").id, "frame_silver"},
        {FrameCatalog::getFrame("frame_neon").id, "frame_silver"},
        {FrameCatalog::getFrame("frame_legendary").id, "frame_silver"},
        {EffectCatalog::getEffect("effect_inferno").id, "effect_inferno"},
        {EffectCatalog::getEffect("effect_fire_aura").id, "effect_sparkle"},
        {PetCatalog::getPet("pet_void_wolf").id, "pet_void_wolf"},
        {PetCatalog::getPet("pet_dragon").id, "pet_fox"},
        {PetCatalog::getPet("pet_robot_dog").id, "pet_fox"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(CosmeticCatalogs, GivenEntriesKeepTheirValues) {
    const auto& astronaut = AvatarCatalog::getAvatar("space_astronaut");
    // One visible emoji made of three code points, man, zero-width joiner and rocket. Comparing in
    // UCS-4 shows that the joiner survived; in UTF-16 the same text takes five units.
    EXPECT_EQ(astronaut.emoji.toUcs4(), (QList<uint>{0x1F468, 0x200D, 0x1F680}));

    const auto& blackhole = AvatarCatalog::getAvatar("space_blackhole");
    EXPECT_EQ(blackhole.requiredLevel, 20);
    EXPECT_EQ(blackhole.unlockHint, QString::fromUtf8("Atteindre le niveau 20 — Maître de l'espace"));
    EXPECT_EQ(AvatarCatalog::getAvatar("tech_binary").icon, faSolid(0x0023));
    EXPECT_EQ(AvatarCatalog::getAvatar("gaming_sword").colors, (QList<quint32>{0xFFEF4444, 0xFFB91C1C}));

    int gated = 0;
    for (const auto& a : AvatarCatalog::avatars()) gated += a.requiredLevel > 0 ? 1 : 0;
    EXPECT_EQ(gated, 13);

    // Both moons share an emoji but not an id.
    EXPECT_EQ(AvatarCatalog::getAvatar("gaming_moon").emoji, AvatarCatalog::getAvatar("space_moon").emoji);

    const auto& legendary = AvatarCatalog::getFrame("legendary");
    EXPECT_EQ(legendary.colors.size(), 3);
    EXPECT_DOUBLE_EQ(legendary.glow, 1.0);
    // Even the first frame carries two colours, both zero, rather than an empty list.
    EXPECT_EQ(AvatarCatalog::frames().first().colors, (QList<quint32>{0u, 0u}));
    EXPECT_EQ(EffectCatalog::getEffect("effect_rainbow").colors.size(), 4);
    EXPECT_EQ(PetCatalog::getPet("pet_penguin").icon, faRegular(0xF2DC));
}
