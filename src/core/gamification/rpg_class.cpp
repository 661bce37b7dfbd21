/*
 * Turns the class and rank enums into text, using the enumerator's integer value as the index into
 * a name table.
 */
#include "core/gamification/rpg_class.h"
#include "core/gamification/rpg_rank.h"

QString rpgClassName(RpgClass rpgClass) {
    // Must follow enumerator order: druid is 2 and picks the third name.
    static const char* const names[] = {"warrior", "necromancer", "druid",    "mage",     "rogue",
                                        "bard",    "paladin",     "summoner", "assassin", "gladiator"};
    return QString::fromLatin1(names[int(rpgClass)]);
}

QString toString(RpgClass rpgClass) { return QStringLiteral("RpgClass.") + rpgClassName(rpgClass); }

QString rpgRankName(RpgRank rank) {
    static const char* const names[] = {"novice", "apprentice", "master", "legendary"};
    return QString::fromLatin1(names[int(rank)]);
}

QString toString(RpgRank rank) { return QStringLiteral("RpgRank.") + rpgRankName(rank); }
