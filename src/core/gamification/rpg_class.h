#pragma once

#include <QString>

#include <array>

// The viewer classes, each standing for a family of genres; the order is the order in which category
// names are matched and in which equal minutes are ranked.
enum class RpgClass { warrior, necromancer, druid, mage, rogue, bard, paladin, summoner, assassin, gladiator };

inline constexpr std::array<RpgClass, 10> kAllRpgClasses{
    RpgClass::warrior, RpgClass::necromancer, RpgClass::druid,    RpgClass::mage,     RpgClass::rogue,
    RpgClass::bard,    RpgClass::paladin,     RpgClass::summoner, RpgClass::assassin, RpgClass::gladiator};

// The value's name ("warrior").
QString rpgClassName(RpgClass rpgClass);
// "RpgClass." followed by the value's name.
QString toString(RpgClass rpgClass);
