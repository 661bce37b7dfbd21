#pragma once

#include "core/gamification/challenge_def.h"

#include <QList>

// The two fixed catalogues the draws pick from; their order is the input of the draw.
class ChallengeCatalog {
public:
    static const QList<ChallengeDef>& daily();  // ten definitions, three drawn a day
    static const QList<ChallengeDef>& weekly(); // six definitions, two drawn a week
};
