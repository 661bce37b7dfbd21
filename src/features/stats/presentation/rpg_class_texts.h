#pragma once

#include "core/gamification/rpg_rank.h"

#include <QString>

class S;

// The viewer-class texts by key. A key the card does not know is shown as it is, so a class added to the
// data before its texts still reads as something.
QString resolveRpgClassName(const S& s, const QString& key);
QString resolveRpgDescription(const S& s, const QString& key);
// The card's own labels: rpgYourClass, rpgHybridClass, rpgNextRank, rpgMaxRank, rpgClassDistribution, rpgWatched.
QString resolveRpgText(const S& s, const QString& key);
QString resolveRpgRankName(const S& s, RpgRank rank);
