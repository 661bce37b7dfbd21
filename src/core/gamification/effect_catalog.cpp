/*
 * Keeps the effect presets in one constant table and finds them by id. Lookups return references
 * into that table, so nothing is copied and the references stay valid while the program runs
 * normally. Names and descriptions are French literals stored here, unlike challenge labels, which
 * go through S.
 */
#include "core/gamification/effect_catalog.h"

#include "core/gamification/catalog_lookup.h"

// The inner braces fill the CosmeticItem base and the outer ones the EffectPreset, in the order
// id, icon, colours, name, rarity, description. Colours are opaque ARGB, two to four per entry.
// The challenge catalogue refers to "effect_sparkle" and "effect_rainbow" by these ids, so a
// rename must be made in both places.
const QList<EffectPreset>& EffectCatalog::effects() {
    // clang-format off
    static const QList<EffectPreset> table = {
        {{"effect_sparkle",     faSolid(0xE2CA),   {0xFFFFD700, 0xFFFFF8E1}, "Etincelles",       "common",    "De petites etoiles dansent autour de votre avatar."}},
        {{"effect_bubbles",     faSolid(0xF043),   {0xFF42A5F5, 0xFFBBDEFB}, "Bulles",           "common",    "Des bulles irisees flottent paresseusement."}},
        {{"effect_leaves",      faSolid(0xF06C),   {0xFF4CAF50, 0xFF81C784}, "Feuilles",         "common",    "Des feuilles automnales virevoltent doucement."}},
        {{"effect_hearts",      faRegular(0xF004), {0xFFE91E63, 0xFFF48FB1}, "Coeurs",           "common",    "De petits coeurs roses flottent autour de vous."}},
        {{"effect_confetti",    faSolid(0xF79F),   {0xFFFF9800, 0xFFFFEB3B}, "Confettis",        "common",    "Une pluie de confettis festifs en continu."}},
        {{"effect_fire",        faSolid(0xF06D),   {0xFFFF5722, 0xFFFF9800}, "Aura de Feu",      "rare",      "Des flammes ardentes leche votre profil."}},
        {{"effect_ice",         faRegular(0xF2DC), {0xFF00BCD4, 0xFFE0F7FA}, "Givre",            "rare",      "Des cristaux de glace scintillent autour de vous."}},
        {{"effect_stars",       faRegular(0xF005), {0xFFFFD600, 0xFFFFF9C4}, "Etoiles",          "rare",      "Un ciel etoile miniature entoure votre avatar."}},
        {{"effect_music_notes", faSolid(0xF001),   {0xFF8B5CF6, 0xFFD1C4E9}, "Notes de Musique", "rare",      "Des notes melodies flottent melodieusement."}},
        {{"effect_rainbow",     faSolid(0xF75B),   {0xFFE91E63, 0xFFFF9800, 0xFF4CAF50, 0xFF2196F3}, "Arc-en-ciel", "epic", "Un arc-en-ciel lumineux orbite autour de vous."}},
        {{"effect_lightning",   faSolid(0xF0E7),   {0xFFFFEB3B, 0xFFFF6F00}, "Foudre",           "epic",      "Des eclairs craquelent tout autour de votre profil."}},
        {{"effect_shadow",      faRegular(0xF186), {0xFF1A1A2E, 0xFF16213E}, "Ombre",            "epic",      "Une aura sombre et mysterieuse vous enveloppe."}},
        {{"effect_dark_aura",   faSolid(0xF54C),   {0xFF4A148C, 0xFF880E4F}, "Aura Sombre",      "epic",      "Des tenebres vivantes ondulent a vos pieds."}},
        {{"effect_cosmic",      faSolid(0xF753),   {0xFF311B92, 0xFFD500F9, 0xFF00E5FF}, "Cosmique", "legendary", "Des nebuleuses et galaxies tournent autour de vous."}},
        {{"effect_inferno",     faSolid(0xF46A),   {0xFFFF1744, 0xFFFF6F00, 0xFFFFD600}, "Inferno",  "legendary", "Un brasier legendaire consume tout autour de vous."}},
    };
    // clang-format on
    return table;
}

// The fallback is tied to position, not to an id: putting another entry first changes what unknown
// ids show. The table must keep at least one entry for it to refer to.
const EffectPreset& EffectCatalog::getEffect(const QString& id) { return lookupOrFirst(effects(), id); }
