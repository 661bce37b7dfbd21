#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Stored in a challenge row's type column as "daily" or "weekly".
enum class ChallengeType { daily, weekly };

QString challengeTypeName(ChallengeType type);            // "daily", "weekly"
ChallengeType challengeTypeFromName(const QString& name); // anything but "weekly" reads as daily
QString toString(ChallengeType type);                     // "ChallengeType.daily"

struct ChallengeData;

// One drawn challenge, as the screens receive it. A plain value: copy it and change fields for a "copy with".
struct Challenge {
    qint64 id = 0;
    ChallengeType type = ChallengeType::daily;
    QString challengeKey;
    qint64 targetValue = 0;
    qint64 currentValue = 0; // may pass the target
    QString rewardType;      // "xp", "pet", "effect" or "frame"
    QString rewardId;        // empty for "xp"
    qint64 rewardAmount = 0; // season experience granted on claim, for every reward type
    bool isCompleted = false;
    bool isClaimed = false;
    QDateTime createdAt;
    QDateTime expiresAt;

    static Challenge fromRow(const ChallengeData& row);
    static QList<Challenge> listFromRows(const QList<ChallengeData>& rows);

    bool operator==(const Challenge&) const = default;
    QString toString() const;
};
