/*
 * Keeps the frame presets granted as owned cosmetics in one constant table and finds them by id.
 * They are separate from ProfileFrame, which depends on the user's level and carries a glow. As
 * with the effects, the table is built on first use and lookups return references into it.
 */
#include "core/gamification/frame_catalog.h"

#include "core/gamification/catalog_lookup.h"

// Entries run from common to legendary, with two opaque colours each, or three for the legendary
// ones. The sapphire, emerald, amethyst and ruby frames share one glyph, so their colours set them
// apart. "frame_fire" is the reward of the "streak_5" challenge, and its id is copied into drawn
// rows and granted cosmetics; after a rename, those stored ids would no longer match.
const QList<FramePreset>& FrameCatalog::frames() {
    // clang-format off
    static const QList<FramePreset> table = {
        {{"frame_silver",       faRegular(0xF111), {0xFF9E9E9E, 0xFFBDBDBD}, "Argent",            "common",    "Bordure simple et elegante en argent poli."}},
        {{"frame_bronze",       faRegular(0xF111), {0xFF8D6E63, 0xFFBCAAA4}, "Bronze",            "common",    "Un cadre forge dans le bronze ancien."}},
        {{"frame_wood",         faSolid(0xF1BB),   {0xFF5D4037, 0xFF8D6E63}, "Bois Ancien",       "common",    "Cadre taille dans un chene millenaire."}},
        {{"frame_iron",         faSolid(0xF132),   {0xFF455A64, 0xFF78909C}, "Fer Forge",         "common",    "Bordure solide en fer forge par un maitre forgeron."}},
        {{"frame_gold",         faSolid(0xF521),   {0xFFFFD700, 0xFFFFF176}, "Or Royal",          "rare",      "Un cadre en or digne de la royaute."}},
        {{"frame_sapphire",     faRegular(0xF3A5), {0xFF1565C0, 0xFF42A5F5}, "Saphir",            "rare",      "Serti de saphirs scintillants comme l ocean."}},
        {{"frame_nature_vines", faSolid(0xF06C),   {0xFF2E7D32, 0xFF81C784}, "Lierre Enchante",   "rare",      "Des lianes magiques entrelacent votre portrait."}},
        {{"frame_ice_crystal",  faRegular(0xF2DC), {0xFF00BCD4, 0xFFE0F7FA}, "Cristal de Glace",  "rare",      "Bordure givre qui ne fond jamais."}},
        {{"frame_emerald",      faRegular(0xF3A5), {0xFF2E7D32, 0xFF66BB6A}, "Emeraude",          "epic",      "Emeraudes enchantees qui brillent dans le noir."}},
        {{"frame_amethyst",     faRegular(0xF3A5), {0xFF7B1FA2, 0xFFBA68C8}, "Amethyste",         "epic",      "Cristaux violets pulses d energie arcanique."}},
        {{"frame_ruby",         faRegular(0xF3A5), {0xFFC62828, 0xFFEF5350}, "Rubis",             "epic",      "Un cadre de rubis forges dans le feu du volcan."}},
        {{"frame_fire",         faSolid(0xF06D),   {0xFFFF5722, 0xFFFF9800}, "Flammes Infernales","epic",      "Des flammes eternelles dansent autour de votre cadre."}},
        {{"frame_skull_chain",  faSolid(0xF54C),   {0xFF37474F, 0xFF78909C}, "Chaines de Cranes", "epic",      "Cadre gothique orne de cranes en os."}},
        {{"frame_dark_shadow",  faRegular(0xF186), {0xFF1A1A2E, 0xFF4A148C}, "Ombre Profonde",    "epic",      "Les tenebres elles-memes encadrent votre visage."}},
        {{"frame_cosmic",       faRegular(0xF005), {0xFF311B92, 0xFFD500F9, 0xFF00E5FF}, "Cosmique",        "legendary", "Forge dans la matiere des etoiles mourantes."}},
        {{"frame_dragon_wings", faSolid(0xF6D5),   {0xFFFF6F00, 0xFFFFD600, 0xFFFF1744}, "Ailes de Dragon", "legendary", "Des ailes de dragon dorees encadrent votre profil."}},
        {{"frame_celestial",    faRegular(0xF185), {0xFFFFD600, 0xFFFFFFFF, 0xFF8B5CF6}, "Celeste",         "legendary", "Un halo divin qui irradie de lumiere pure."}},
    };
    // clang-format on
    return table;
}

// An id that matches nothing gives "frame_silver", because it stands first. A caller that must
// tell an unknown id from a real silver frame has to compare the returned id with the one
// requested.
const FramePreset& FrameCatalog::getFrame(const QString& id) { return lookupOrFirst(frames(), id); }
