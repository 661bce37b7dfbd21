/*
 * Holds the daily and weekly challenge definitions as two constant tables, handed out by
 * reference. Each entry gives key, target, reward type, reward id and amount. The challenge
 * service shuffles a table with a date seed, so adding, removing or reordering entries changes
 * which challenges a date draws.
 */
#include "core/gamification/challenge_catalog.h"

const QList<ChallengeDef>& ChallengeCatalog::daily() {
    // Built on the first call and kept afterwards, so the returned reference stays valid.
    static const QList<ChallengeDef> defs{
        {"watch_30m", 30, "xp", "", 50},
        {"watch_1h", 60, "xp", "", 75},
        {"watch_2h", 120, "pet", "pet_fox", 100},
        {"discover_channel", 1, "xp", "", 50},
        {"discover_3_channels", 3, "effect", "effect_sparkle", 75},
        {"watch_live", 30, "xp", "", 50},
        {"watch_vod", 1, "xp", "", 50},
        {"watch_series", 1, "xp", "", 50},
        {"night_watch", 30, "effect", "effect_sparkle", 75},
        {"morning_watch", 15, "xp", "", 50},
    };
    return defs;
}

const QList<ChallengeDef>& ChallengeCatalog::weekly() {
    static const QList<ChallengeDef> defs{
        {"watch_5h_week", 300, "pet", "pet_phoenix", 200},
        {"watch_10h_week", 600, "pet", "pet_wolf", 500},
        {"explore_5_categories", 5, "effect", "effect_fire_aura", 200},
        {"streak_5", 5, "frame", "frame_fire", 300},
        {"watch_all_types", 3, "effect", "effect_rainbow", 250},
        {"favorite_3", 3, "xp", "", 200},
    };
    return defs;
}
