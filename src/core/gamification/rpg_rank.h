#pragma once

#include <QString>

// How many hours the user has spent in their leading class, lowest first.
enum class RpgRank { novice, apprentice, master, legendary };

// The value's name ("novice").
QString rpgRankName(RpgRank rank);
// "RpgRank." followed by the value's name.
QString toString(RpgRank rank);
