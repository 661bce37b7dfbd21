/*
 * Defines the season's content as constants: a ladder of tiers with their rewards, and the season
 * that wraps it. SeasonService takes its thresholds and rewards from season1Tiers(), while
 * season1() adds the name, theme and dates around the same list.
 */
#include "core/gamification/season_catalog.h"

const QList<SeasonTier>& SeasonCatalog::season1Tiers() {
    // Each threshold is a season total, not a cost per step: tier 2 at 250 needs 150 XP more than
    // tier 1 at 100. Tier numbers must run from 1 without gaps, because progressFraction() finds
    // tier n at index n - 1. A reward id is empty exactly where the type is "xp".
    static const QList<SeasonTier> tiers{
        {1, 100, "xp", "", "100 XP Bonus", true},
        {2, 250, "pet", "pet_cat", "Chat", true},
        {3, 400, "effect", "effect_sparkle", "Étincelles", true},
        {4, 600, "xp", "", "200 XP Bonus", true},
        {5, 850, "pet", "pet_owl", "Hibou", true},
        {6, 1100, "effect", "effect_bubbles", "Bulles", true},
        {7, 1400, "xp", "", "300 XP Bonus", true},
        {8, 1750, "pet", "pet_penguin", "Pingouin", true},
        {9, 2100, "frame", "frame_neon", "Cadre Néon", true},
        {10, 2500, "pet", "pet_fox", "Renard", true},
        {11, 3000, "effect", "effect_fire_aura", "Aura de Feu", true},
        {12, 3500, "pet", "pet_phoenix", "Phoenix", true},
        {13, 4100, "xp", "", "500 XP Bonus", true},
        {14, 4800, "frame", "frame_fire", "Cadre Flamme", true},
        {15, 5500, "pet", "pet_wolf", "Loup", true},
        {16, 6300, "effect", "effect_ice", "Givre", true},
        {17, 7200, "pet", "pet_panda", "Panda", true},
        {18, 8200, "frame", "frame_ice", "Cadre Glace", true},
        {19, 9300, "xp", "", "750 XP Bonus", true},
        {20, 10500, "pet", "pet_dragon", "Bébé Dragon", true},
        {21, 12000, "effect", "effect_rainbow", "Arc-en-ciel", true},
        {22, 13500, "pet", "pet_unicorn", "Licorne", true},
        {23, 15500, "frame", "frame_rainbow", "Cadre Prisme", true},
        {24, 17500, "effect", "effect_lightning", "Éclair", true},
        {25, 20000, "pet", "pet_robot_dog", "Chien Robot", true},
        {26, 23000, "effect", "effect_shadow", "Ombre", true},
        {27, 26500, "pet", "pet_crystal_bat", "Chauve-souris Cristal", true},
        {28, 30000, "frame", "frame_legendary", "Cadre Légendaire", true},
        {29, 35000, "effect", "effect_cosmic", "Poussière Cosmique", true},
        {30, 40000, "pet", "pet_cosmic_dragon", "Dragon Cosmique", true},
    };
    return tiers;
}

const Season& SeasonCatalog::season1() {
    // The dates are midnight in the machine's local time zone, as no zone is given.
    static const Season season{
        .id = "season_1",
        .name = "Premiers Pas",
        .theme = "Découverte",
        .tiers = season1Tiers(),
        .startDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
        .endDate = QDateTime(QDate(2026, 6, 1), QTime(0, 0)),
    };
    return season;
}
