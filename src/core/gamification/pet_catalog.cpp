/*
 * Holds the whole pet collection as one constant table and answers two requests: the full list in
 * display data form, or one entry by its id. Both go through pets(), so a lookup refers to the
 * same storage that a listing shows. Nothing here records which pets a user owns; the table
 * carries only look, French text and rarity. The rows run by rarity from common through rare and
 * epic to legendary, and the first row doubles as the answer for an id that is not found.
 */
#include "core/gamification/pet_catalog.h"

#include "core/gamification/catalog_lookup.h"

// The table is built on the first call and then stays in place until the program ends, so
// references to it or its entries can be kept. Colours are ARGB with full opacity; the legendary
// rows give three gradient colours and the others two, so code that draws them must not assume a
// fixed count. Keep pet_fox first, because the position of that row decides the fallback.
const QList<PetPreset>& PetCatalog::pets() {
    // clang-format off
    static const QList<PetPreset> table = {
        {{"pet_fox",               faSolid(0xF6D3),   {0xFFFF6B35, 0xFFFF9A56}, "Renard",                "common",    "Un compagnon rusé qui fouine partout dans vos playlists."}},
        {{"pet_cat",               faSolid(0xF6BE),   {0xFF9E9E9E, 0xFFBDBDBD}, "Chat",                  "common",    "Ronronne doucement pendant vos sessions ciné."}},
        {{"pet_owl",               faSolid(0xF52D),   {0xFF795548, 0xFFA1887F}, "Hibou",                 "common",    "Gardien sage de vos marathons nocturnes."}},
        {{"pet_penguin",           faRegular(0xF2DC), {0xFF263238, 0xFF546E7A}, "Pingouin",              "common",    "Se dandine joyeusement sur votre profil."}},
        {{"pet_slime",             faSolid(0xF043),   {0xFF66BB6A, 0xFFA5D6A7}, "Slime",                 "common",    "Blob adorable qui rebondit sans fin."}},
        {{"pet_bunny",             faSolid(0xF787),   {0xFFFFCDD2, 0xFFF8BBD0}, "Lapin",                 "common",    "Petit lapin curieux aux longues oreilles."}},
        {{"pet_phoenix",           faSolid(0xF06D),   {0xFFFF5722, 0xFFFFEB3B}, "Phenix",                "rare",      "Renaissant de ses cendres, il illumine vos soirees."}},
        {{"pet_wolf",              faSolid(0xE573),   {0xFF607D8B, 0xFF90A4AE}, "Loup",                  "rare",      "Protecteur alpha qui hurle a la lune."}},
        {{"pet_dragon_baby",       faSolid(0xF6D5),   {0xFF4CAF50, 0xFF81C784}, "Bebe Dragon",           "rare",      "Petit dragon maladroit qui crache des etincelles."}},
        {{"pet_panda",             faSolid(0xF1B0),   {0xFF212121, 0xFFE0E0E0}, "Panda",                 "rare",      "Gros nounours zen qui adore le bambou."}},
        {{"pet_cat_wizard",        faSolid(0xF6E8),   {0xFF7B1FA2, 0xFFCE93D8}, "Chat Sorcier",          "rare",      "Felidé magique qui lance des sorts de confort."}},
        {{"pet_fairy",             faSolid(0xE2CA),   {0xFFE91E63, 0xFFF8BBD0}, "Fee",                   "rare",      "Petite fee lumineuse qui saupoudre la magie."}},
        {{"pet_unicorn",           faSolid(0xF6F0),   {0xFFE040FB, 0xFF7C4DFF}, "Licorne",               "epic",      "Creature majestueuse a la criniere arc-en-ciel."}},
        {{"pet_robot",             faSolid(0xF544),   {0xFF00BCD4, 0xFF18FFFF}, "Chien Robot",           "epic",      "Compagnon cybernetique avec IA integree."}},
        {{"pet_crystal_bat",       faSolid(0xF6E2),   {0xFF9C27B0, 0xFFCE93D8}, "Chauve-souris Cristal", "epic",      "Gardienne nocturne aux ailes de cristal pur."}},
        {{"pet_baby_kraken",       faSolid(0xF773),   {0xFF0D47A1, 0xFF42A5F5}, "Bebe Kraken",           "epic",      "Petit monstre marin aux tentacules curieux."}},
        {{"pet_ghost",             faSolid(0xF6E2),   {0xFF546E7A, 0xFFB0BEC5}, "Fantome",               "epic",      "Esprit facetieux qui traverse les ecrans."}},
        {{"pet_cosmic_dragon",     faSolid(0xF6D5),   {0xFF1A237E, 0xFFFF6F00, 0xFFFFD600}, "Dragon Cosmique", "legendary", "Seigneur des nebuleuses, son souffle cree des etoiles."}},
        {{"pet_celestial_phoenix", faRegular(0xF185), {0xFFFFD600, 0xFFFF6F00, 0xFFFF1744}, "Phenix Celeste",  "legendary", "Oiseau divin dont les plumes sont faites de lumiere pure."}},
        {{"pet_void_wolf",         faSolid(0xE573),   {0xFF1A1A2E, 0xFF6A1B9A, 0xFFE040FB}, "Loup du Neant",   "legendary", "Predateur interdimensionnel qui marche entre les mondes."}},
    };
    // clang-format on
    return table;
}

// A miss is silent: an empty id, or one absent from the table, gives the same Renard entry as
// "pet_fox" does, so a caller that must tell them apart has to compare ids itself. The season
// table uses ids such as "pet_cat" for its rewards, so renaming one only here would turn that
// reward into the fallback.
const PetPreset& PetCatalog::getPet(const QString& id) { return lookupOrFirst(pets(), id); }
