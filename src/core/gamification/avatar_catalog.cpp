/*
 * Holds the avatar and frame tables as constant data and answers three kinds of request on them: a
 * whole table, one entry by id, or the avatars grouped by category. Both single-entry getters pass
 * their table to lookupOrFirst, so the first row of each table doubles as the answer to an unknown
 * id. Grouping walks categories() and matches its names against the category text of each avatar,
 * which ties those two lists together by spelling. Each table is built on the first call that
 * needs it and shared by later calls, so no set-up call is needed.
 */
#include "core/gamification/avatar_catalog.h"

#include "core/gamification/catalog_lookup.h"

// Built once, on first use; C++ makes that initialisation thread-safe, and the returned reference
// outlives the call. The top row, gaming_controller, is what getAvatar gives for an unknown id, so
// a gated row placed there would become the fallback. Ids must be unique, as a second row with the
// same id could never be looked up, whereas labels may repeat: gaming_moon and space_moon are both
// "Lune". A gated row states its level twice, as a number and in the hint, so for gaming_crown the
// 5 and "Atteindre le niveau 5" have to change together.
const QList<AvatarPreset>& AvatarCatalog::avatars() {
    // Level-gated avatars carry their level and hint; every other one is free (level 0, no hint).
    // clang-format off
    static const QList<AvatarPreset> table = {
        // Gaming
        {"gaming_controller",  "🎮",         {0xFF8B5CF6, 0xFF3B82F6}, "Controller",          "Gaming",   0, "",                        faSolid(0xF11B)},
        {"gaming_sword",       "⚔️",        {0xFFEF4444, 0xFFB91C1C}, "Épée",                "Gaming",   0, "",                        faSolid(0xF66D)},
        {"gaming_shield",      "🛡️",        {0xFF3B82F6, 0xFF1D4ED8}, "Bouclier",            "Gaming",   0, "",                        faSolid(0xF3ED)},
        {"gaming_potion",      "🧪",         {0xFF10B981, 0xFF059669}, "Potion",              "Gaming",   0, "",                        faSolid(0xE4F3)},
        {"gaming_dragon",      "🐉",         {0xFF16A34A, 0xFF15803D}, "Dragon",              "Gaming",   0, "",                        faSolid(0xF6D5)},
        {"gaming_wizard",      "🧙",         {0xFF7C3AED, 0xFF5B21B6}, "Sorcier",             "Gaming",   0, "",                        faSolid(0xF6E8)},
        {"gaming_bow",         "🏹",         {0xFF92400E, 0xFF78350F}, "Arc",                 "Gaming",   0, "",                        faSolid(0xF05B)},
        {"gaming_axe",         "🪓",         {0xFF6B7280, 0xFF374151}, "Hache",               "Gaming",   0, "",                        faSolid(0xF6E3)},
        {"gaming_crown",       "👑",         {0xFFD97706, 0xFFF59E0B}, "Couronne",            "Gaming",   5, "Atteindre le niveau 5",   faSolid(0xF521)},
        {"gaming_gem",         "💎",         {0xFF06B6D4, 0xFF3B82F6}, "Gemme",               "Gaming",   8, "Atteindre le niveau 8",   faRegular(0xF3A5)},
        {"gaming_dice",        "🎲",         {0xFFF43F5E, 0xFFBE123C}, "Dé",                  "Gaming",   0, "",                        faSolid(0xF522)},
        {"gaming_joystick",    "🕹️",        {0xFF6366F1, 0xFF4338CA}, "Joystick",            "Gaming",   0, "",                        faSolid(0xF11B)},
        {"gaming_chess",       "♟️",        {0xFF4B5563, 0xFF111827}, "Cavalier",            "Gaming",   0, "",                        faSolid(0xF441)},
        {"gaming_trophy",      "🏆",         {0xFFB45309, 0xFFF59E0B}, "Trophée",             "Gaming",  10, "Atteindre le niveau 10",  faSolid(0xF091)},
        {"gaming_rocket",      "🚀",         {0xFFF97316, 0xFFEA580C}, "Fusée",               "Gaming",   0, "",                        faSolid(0xF135)},
        {"gaming_lightning",   "⚡",         {0xFFFACC15, 0xFFEAB308}, "Éclair",              "Gaming",   0, "",                        faSolid(0xF0E7)},
        {"gaming_fire",        "🔥",         {0xFFF97316, 0xFFDC2626}, "Flamme",              "Gaming",   0, "",                        faSolid(0xF06D)},
        {"gaming_star",        "⭐",         {0xFFFBBF24, 0xFFF59E0B}, "Étoile",              "Gaming",   0, "",                        faSolid(0xF005)},
        {"gaming_moon",        "🌙",         {0xFF6366F1, 0xFF312E81}, "Lune",                "Gaming",   0, "",                        faSolid(0xF186)},
        {"gaming_skull",       "💀",         {0xFF1F2937, 0xFF374151}, "Crâne",               "Gaming",  15, "Atteindre le niveau 15",  faSolid(0xF54C)},
        {"gaming_ghost",       "👻",         {0xFF9CA3AF, 0xFF6B7280}, "Fantôme",             "Gaming",   0, "",                        faSolid(0xF6E2)},
        {"gaming_bomb",        "💣",         {0xFF111827, 0xFFDC2626}, "Bombe",               "Gaming",  12, "Atteindre le niveau 12",  faSolid(0xF1E2)},
        // Animaux
        {"animal_cat",         "🐱",         {0xFFF59E0B, 0xFFD97706}, "Chat",                "Animaux",  0, "",                        faSolid(0xF6BE)},
        {"animal_dog",         "🐶",         {0xFFA16207, 0xFF854D0E}, "Chien",               "Animaux",  0, "",                        faSolid(0xF6D3)},
        {"animal_wolf",        "🐺",         {0xFF64748B, 0xFF475569}, "Loup",                "Animaux",  0, "",                        faSolid(0xE573)},
        {"animal_lion",        "🦁",         {0xFFF59E0B, 0xFFB45309}, "Lion",                "Animaux",  0, "",                        faSolid(0xF1B0)},
        {"animal_eagle",       "🦅",         {0xFF78350F, 0xFFB45309}, "Aigle",               "Animaux",  0, "",                        faSolid(0xF4BA)},
        {"animal_owl",         "🦉",         {0xFF92400E, 0xFF57534E}, "Hibou",               "Animaux",  0, "",                        faSolid(0xF52D)},
        {"animal_fox",         "🦊",         {0xFFF97316, 0xFFC2410C}, "Renard",              "Animaux",  0, "",                        faSolid(0xF6D3)},
        {"animal_bear",        "🐻",         {0xFF92400E, 0xFF78350F}, "Ours",                "Animaux",  0, "",                        faSolid(0xF1B0)},
        {"animal_dolphin",     "🐬",         {0xFF0EA5E9, 0xFF0369A1}, "Dauphin",             "Animaux",  0, "",                        faSolid(0xF578)},
        {"animal_snake",       "🐍",         {0xFF22C55E, 0xFF15803D}, "Serpent",             "Animaux",  0, "",                        faSolid(0xE599)},
        {"animal_butterfly",   "🦋",         {0xFF38BDF8, 0xFFA855F7}, "Papillon",            "Animaux",  0, "",                        faSolid(0xF1B0)},
        {"animal_unicorn",     "🦄",         {0xFFDB2777, 0xFF9333EA}, "Licorne",             "Animaux", 10, "Atteindre le niveau 10",  faSolid(0xF6F0)},
        {"animal_panda",       "🐼",         {0xFF374151, 0xFF9CA3AF}, "Panda",               "Animaux",  0, "",                        faSolid(0xF1B0)},
        {"animal_penguin",     "🐧",         {0xFF1F2937, 0xFF0EA5E9}, "Pingouin",            "Animaux",  0, "",                        faRegular(0xF2DC)},
        {"animal_octopus",     "🐙",         {0xFF9333EA, 0xFFEC4899}, "Pieuvre",             "Animaux",  8, "Atteindre le niveau 8",   faSolid(0xF773)},
        // Espace
        {"space_astronaut",    "\U0001F468\u200D\U0001F680", {0xFF1E3A8A, 0xFF6366F1}, "Astronaute",          "Espace",   0, "",                        faSolid(0xF4FB)},
        {"space_planet",       "🪐",         {0xFFF59E0B, 0xFF7C3AED}, "Planète",             "Espace",   0, "",                        faSolid(0xF0AC)},
        {"space_ufo",          "🛸",         {0xFF10B981, 0xFF1E1B4B}, "OVNI",                "Espace",   0, "",                        faSolid(0xF135)},
        {"space_satellite",    "🛰️",        {0xFF475569, 0xFF1E3A8A}, "Satellite",           "Espace",   0, "",                        faSolid(0xF7BF)},
        {"space_comet",        "☄️",        {0xFFF97316, 0xFF312E81}, "Comète",              "Espace",   0, "",                        faSolid(0xF753)},
        {"space_galaxy",       "🌌",         {0xFF1E1B4B, 0xFF4C1D95}, "Galaxie",             "Espace",  12, "Atteindre le niveau 12",  faRegular(0xF5C0)},
        {"space_alien",        "👽",         {0xFF22C55E, 0xFF14532D}, "Alien",               "Espace",   0, "",                        faSolid(0xF6E2)},
        {"space_telescope",    "🔭",         {0xFF334155, 0xFF4C1D95}, "Télescope",           "Espace",   0, "",                        faSolid(0xF002)},
        {"space_blackhole",    "🕳️",        {0xFF0F0F0F, 0xFF4C1D95}, "Trou Noir",           "Espace",  20, "Atteindre le niveau 20 — Maître de l'espace", faSolid(0xF1CE)},
        {"space_nebula",       "✨",         {0xFFD946EF, 0xFF4C1D95}, "Nébuleuse",           "Espace",   0, "",                        faSolid(0xE2CA)},
        {"space_moon",         "🌙",         {0xFF94A3B8, 0xFF1E1B4B}, "Lune",                "Espace",   0, "",                        faRegular(0xF186)},
        {"space_sun",          "🌟",         {0xFFFACC15, 0xFFF97316}, "Soleil",              "Espace",   0, "",                        faRegular(0xF185)},
        // Food
        {"food_pizza",         "🍕",         {0xFFF97316, 0xFFDC2626}, "Pizza",               "Food",     0, "",                        faSolid(0xF818)},
        {"food_burger",        "🍔",         {0xFFD97706, 0xFF92400E}, "Burger",              "Food",     0, "",                        faSolid(0xF805)},
        {"food_sushi",         "🍣",         {0xFFF87171, 0xFF1F2937}, "Sushi",               "Food",     0, "",                        faSolid(0xF578)},
        {"food_taco",          "🌮",         {0xFFFBBF24, 0xFF65A30D}, "Taco",                "Food",     0, "",                        faSolid(0xF2E7)},
        {"food_icecream",      "🍦",         {0xFFF9A8D4, 0xFFF472B6}, "Glace",               "Food",     0, "",                        faSolid(0xF810)},
        {"food_donut",         "🍩",         {0xFFF472B6, 0xFFA16207}, "Donut",               "Food",     0, "",                        faSolid(0xF563)},
        {"food_coffee",        "☕",         {0xFF78350F, 0xFF451A03}, "Café",                "Food",     0, "",                        faSolid(0xF0F4)},
        {"food_cookie",        "🍪",         {0xFFB45309, 0xFF78350F}, "Cookie",              "Food",     0, "",                        faSolid(0xF563)},
        {"food_avocado",       "🥑",         {0xFF84CC16, 0xFF3F6212}, "Avocat",              "Food",     0, "",                        faSolid(0xF5D1)},
        {"food_cherry",        "🍒",         {0xFFDC2626, 0xFF991B1B}, "Cerise",              "Food",     0, "",                        faSolid(0xF5D1)},
        {"food_ramen",         "🍜",         {0xFFF59E0B, 0xFFB91C1C}, "Ramen",               "Food",     0, "",                        faSolid(0xE4C6)},
        {"food_popcorn",       "🍿",         {0xFFFDE047, 0xFFDC2626}, "Popcorn",             "Food",     0, "",                        faSolid(0xF2E7)},
        // Sports
        {"sport_football",     "⚽",         {0xFF16A34A, 0xFF14532D}, "Football",            "Sports",   0, "",                        faSolid(0xF1E3)},
        {"sport_basketball",   "🏀",         {0xFFF97316, 0xFFC2410C}, "Basket",              "Sports",   0, "",                        faSolid(0xF434)},
        {"sport_tennis",       "🎾",         {0xFFBEF264, 0xFF65A30D}, "Tennis",              "Sports",   0, "",                        faSolid(0xF45D)},
        {"sport_boxing",       "🥊",         {0xFFDC2626, 0xFF7F1D1D}, "Boxe",                "Sports",   0, "",                        faSolid(0xF6DE)},
        {"sport_medal",        "🥇",         {0xFFB45309, 0xFFF59E0B}, "Médaille",            "Sports",   5, "Atteindre le niveau 5",   faSolid(0xF5A2)},
        {"sport_bike",         "🚴",         {0xFF0EA5E9, 0xFF1D4ED8}, "Vélo",                "Sports",   0, "",                        faSolid(0xF206)},
        {"sport_surfboard",    "🏄",         {0xFF06B6D4, 0xFF0E7490}, "Surf",                "Sports",   0, "",                        faSolid(0xF773)},
        {"sport_skateboard",   "🛹",         {0xFFA855F7, 0xFF6D28D9}, "Skate",               "Sports",   0, "",                        faSolid(0xF70C)},
        {"sport_dumbbell",     "🏋️",        {0xFF475569, 0xFF1E293B}, "Muscu",               "Sports",   0, "",                        faSolid(0xF44B)},
        {"sport_target",       "🎯",         {0xFFEF4444, 0xFFF8FAFC}, "Cible",               "Sports",   0, "",                        faSolid(0xF140)},
        {"sport_baseball",     "⚾",         {0xFFE5E7EB, 0xFFDC2626}, "Baseball",            "Sports",   0, "",                        faSolid(0xF433)},
        // Nature
        {"nature_tree",        "🌲",         {0xFF15803D, 0xFF14532D}, "Arbre",               "Nature",   0, "",                        faSolid(0xF1BB)},
        {"nature_mountain",    "⛰️",        {0xFF64748B, 0xFF334155}, "Montagne",            "Nature",   0, "",                        faSolid(0xF6FC)},
        {"nature_sunset",      "🌅",         {0xFFF97316, 0xFFDB2777}, "Coucher de soleil",   "Nature",   0, "",                        faSolid(0xF185)},
        {"nature_wave",        "🌊",         {0xFF0EA5E9, 0xFF1E40AF}, "Vague",               "Nature",   0, "",                        faSolid(0xF773)},
        {"nature_flower",      "🌸",         {0xFFF9A8D4, 0xFFDB2777}, "Fleur",               "Nature",   0, "",                        faSolid(0xF4D8)},
        {"nature_cactus",      "🌵",         {0xFF65A30D, 0xFF3F6212}, "Cactus",              "Nature",   0, "",                        faSolid(0xF4D8)},
        {"nature_rainbow",     "🌈",         {0xFFEF4444, 0xFF3B82F6}, "Arc-en-ciel",         "Nature",   0, "",                        faSolid(0xF75B)},
        {"nature_snowflake",   "❄️",        {0xFFBAE6FD, 0xFF0EA5E9}, "Flocon",              "Nature",   0, "",                        faRegular(0xF2DC)},
        {"nature_leaf",        "🍃",         {0xFF4ADE80, 0xFF16A34A}, "Feuille",             "Nature",   0, "",                        faSolid(0xF06C)},
        {"nature_volcano",     "🌋",         {0xFF7C2D12, 0xFFDC2626}, "Volcan",              "Nature",   8, "Atteindre le niveau 8",   faSolid(0xF6FC)},
        {"nature_mushroom",    "🍄",         {0xFFDC2626, 0xFFFDE68A}, "Champignon",          "Nature",   0, "",                        faSolid(0xF4D8)},
        // Tech
        {"tech_robot",         "🤖",         {0xFF64748B, 0xFF0EA5E9}, "Robot",               "Tech",     0, "",                        faSolid(0xF544)},
        {"tech_code",          "💻",         {0xFF0F172A, 0xFF22C55E}, "Code",                "Tech",     0, "",                        faSolid(0xF121)},
        {"tech_chip",          "💾",         {0xFF059669, 0xFF064E3B}, "Puce",                "Tech",     0, "",                        faSolid(0xF2DB)},
        {"tech_wifi",          "📡",         {0xFF0EA5E9, 0xFF6366F1}, "Signal",              "Tech",     0, "",                        faSolid(0xF1EB)},
        {"tech_terminal",      "⌨️",        {0xFF111827, 0xFF374151}, "Terminal",            "Tech",     0, "",                        faSolid(0xF120)},
        {"tech_bug",           "🐛",         {0xFF84CC16, 0xFF15803D}, "Bug",                 "Tech",     0, "",                        faSolid(0xF188)},
        {"tech_binary",        "🔢",         {0xFF1E3A5F, 0xFF0EA5E9}, "Binaire",             "Tech",     6, "Atteindre le niveau 6",   faSolid(0x0023)},
        {"tech_server",        "🖥️",        {0xFF334155, 0xFF0F172A}, "Serveur",             "Tech",     0, "",                        faSolid(0xF233)},
        {"tech_cloud",         "☁️",        {0xFF7DD3FC, 0xFF3B82F6}, "Cloud",               "Tech",     0, "",                        faSolid(0xF0C2)},
        {"tech_keyboard",      "🎹",         {0xFF6366F1, 0xFF1E293B}, "Clavier",             "Tech",     0, "",                        faSolid(0xF11C)},
        {"tech_ai",            "🧠",         {0xFF7C3AED, 0xFFEC4899}, "IA",                  "Tech",    18, "Atteindre le niveau 18 — Génie Tech", faSolid(0xF5DC)},
    };
    // clang-format on
    return table;
}

// Rows run from level 0 to level 30 in rising order, but getFrame depends only on which row is
// first. That is "none", with level 0 and both colours 0x00000000, so an unknown id falls back to
// a frame that demands no level; putting bronze on top would turn the fallback into a level 3
// frame. The colour list varies in length: legendary has three entries and the others two, so code
// that reads it has to go by its size rather than assume a pair.
const QList<ProfileFrame>& AvatarCatalog::frames() {
    // clang-format off
    static const QList<ProfileFrame> table = {
        {"none",      "Aucun",      {0x00000000, 0x00000000},             0, 0.0},
        {"bronze",    "Bronze",     {0xFFCD7F32, 0xFFB87333},             3, 0.0},
        {"silver",    "Argent",     {0xFFC0C0C0, 0xFFE0E0E0},             6, 0.0},
        {"gold",      "Or",         {0xFFFFD700, 0xFFFFC107},            10, 0.3},
        {"platinum",  "Platine",    {0xFF80DEEA, 0xFFE0E0E0},            15, 0.5},
        {"diamond",   "Diamant",    {0xFF00E5FF, 0xFF8B5CF6},            20, 0.7},
        {"legendary", "Légendaire", {0xFFFFD700, 0xFFE53935, 0xFF8B5CF6}, 25, 1.0},
        {"master",    "Maître",     {0xFF212121, 0xFFFFD700},            30, 1.0},
    };
    // clang-format on
    return table;
}

// These names serve two purposes: their order is the order of the groups in categorizedAvatars,
// and their spelling is the key that decides which avatars land in each group. They are compared
// with the category text exactly, including case, so "gaming" would match none of the "Gaming"
// rows. Renaming a category therefore means changing it here and in every avatar row that uses it.
const QStringList& AvatarCatalog::categories() {
    // A category added to the avatar table but not here would vanish from the grouped result
    // without an error, though getAvatar would still find its rows by id. The opposite case, a
    // name here with no matching row, yields a group with an empty list.
    static const QStringList names = {"Gaming", "Animaux", "Espace", "Food", "Sports", "Nature", "Tech"};
    return names;
}

// Scans the table from the top and returns on the first match. "food_taco" gives the Taco row,
// while "Food_Taco" reaches the end and gives gaming_controller. The caller can tell that fallback
// from a real request only by comparing the returned id with the one it asked for. The unlock
// level is not examined: asking for gaming_skull returns it whatever level the user has, so gating
// is up to the caller. The result refers to the static table itself, so it stays valid after the
// call.
const AvatarPreset& AvatarCatalog::getAvatar(const QString& id) { return lookupOrFirst(avatars(), id); }

// Works as getAvatar does, over the frames: "gold" gives the level 10 row, and "Gold" gives "none"
// because the match is case-sensitive. The frames table must never be empty, since lookupOrFirst
// ends in QList::first, which requires at least one element; the same holds for the avatars.
// Choosing a frame from a user's level isn't done here, as the lookup knows only the id.
const ProfileFrame& AvatarCatalog::getFrame(const QString& id) { return lookupOrFirst(frames(), id); }

// Rebuilds the grouping on every call by scanning the whole avatar table once per category, seven
// passes over 94 rows, so a caller that needs it repeatedly does better to keep the result.
// Because the outer loop follows categories() and the inner one follows avatars(), Gaming comes
// first with gaming_controller at its head and Tech comes last, ending with tech_ai. The avatars
// are copied into the result, which the caller owns and may alter without touching the static
// tables.
std::vector<std::pair<QString, QList<AvatarPreset>>> AvatarCatalog::categorizedAvatars() {
    // A vector of pairs keeps the groups in insertion order. A QMap keyed by name would sort them
    // alphabetically, putting Animaux ahead of Gaming.
    std::vector<std::pair<QString, QList<AvatarPreset>>> groups;
    for (const QString& category : categories()) {
        // Declared inside the loop so that each category starts from an empty list; the move below
        // leaves the old one in an unspecified state, which must not be carried into the next
        // pass.
        QList<AvatarPreset> members;
        // The table doesn't have to be sorted by category: the full scan picks up matching rows
        // wherever they sit and keeps their relative order.
        for (const AvatarPreset& avatar : avatars()) {
            // A row ends up in at most one group as long as categories() holds no duplicate;
            // listing "Food" twice would produce two full Food groups. Level-gated avatars are
            // kept alongside the free ones, so Nature includes nature_volcano, which needs level
            // 8.
            if (avatar.category == category) members.append(avatar);
        }
        // The name is copied because it belongs to the static categories() list, while the member
        // list is moved since this pass is finished with it. The pair is added even when nothing
        // matched, so the result has one group per name in categories().
        groups.emplace_back(category, std::move(members));
    }
    return groups;
}
