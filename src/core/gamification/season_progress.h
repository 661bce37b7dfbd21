#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct SeasonProgressData;

// The user's progress in one season: total XP, the highest tier reached (0 before the first) and the tiers
// claimed so far, in claim order.
struct SeasonProgress {
    QString seasonId;
    qint64 currentXp = 0;
    int currentTier = 0;
    QList<int> claimedTiers;
    QDateTime startedAt;

    // A claimed-tier text that is not a JSON array of integers reads as no claimed tier.
    static SeasonProgress fromRow(const SeasonProgressData& row);
    static QList<int> decodeClaimedTiers(const QString& text);
    static QString encodeClaimedTiers(const QList<int>& tiers); // "[2,1]"

    bool operator==(const SeasonProgress&) const = default;
    QString toString() const;
};
