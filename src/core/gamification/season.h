#pragma once

#include "core/gamification/season_tier.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A season and its tiers in ascending order of XP needed. The dates are shown, never enforced.
struct Season {
    QString id;
    QString name;
    QString theme;
    QList<SeasonTier> tiers;
    QDateTime startDate;
    QDateTime endDate;

    bool operator==(const Season&) const = default;
    QString toString() const;
};
