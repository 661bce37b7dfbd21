/*
 * Turns database rows into Challenge values and gives both the challenge and its type a text form.
 * A row holds the type as a name, so challengeTypeName and challengeTypeFromName must agree on the
 * spelling for a type to survive the round trip. fromRow carries the other fields over without
 * checking them against each other.
 */
#include "core/gamification/challenge.h"

#include "core/database/tables.h"

QString challengeTypeName(ChallengeType type) {
    return type == ChallengeType::weekly ? QStringLiteral("weekly") : QStringLiteral("daily");
}

// A name other than exactly "weekly" reads as daily, so an unknown value or "Weekly" gives daily
// rather than an error.
ChallengeType challengeTypeFromName(const QString& name) {
    return name == QLatin1String("weekly") ? ChallengeType::weekly : ChallengeType::daily;
}

QString toString(ChallengeType type) { return QStringLiteral("ChallengeType.") + challengeTypeName(type); }

Challenge Challenge::fromRow(const ChallengeData& row) {
    return Challenge{
        .id = row.id,
        .type = challengeTypeFromName(row.type),
        .challengeKey = row.challengeKey,
        .targetValue = row.targetValue,
        .currentValue = row.currentValue,
        .rewardType = row.rewardType,
        .rewardId = row.rewardId,
        .rewardAmount = row.rewardAmount,
        .isCompleted = row.isCompleted,
        .isClaimed = row.isClaimed,
        .createdAt = row.createdAt,
        .expiresAt = row.expiresAt,
    };
}

QList<Challenge> Challenge::listFromRows(const QList<ChallengeData>& rows) {
    QList<Challenge> out;
    out.reserve(rows.size());
    for (const ChallengeData& row : rows) out.append(fromRow(row));
    return out;
}

namespace {
QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// Tested first because toString on an invalid QDateTime gives an empty string, which would leave a
// gap in the text.
QString instant(const QDateTime& t) { return t.isValid() ? t.toString(Qt::ISODateWithMs) : QStringLiteral("null"); }
} // namespace

// The leading :: on toString(type) picks the free function; inside this member the plain name
// would find Challenge::toString, which takes no argument, and fail to compile.
QString Challenge::toString() const {
    return QStringLiteral("Challenge(id: ") + QString::number(id) + QStringLiteral(", type: ") + ::toString(type) +
           QStringLiteral(", challengeKey: ") + challengeKey + QStringLiteral(", targetValue: ") +
           QString::number(targetValue) + QStringLiteral(", currentValue: ") + QString::number(currentValue) +
           QStringLiteral(", rewardType: ") + rewardType + QStringLiteral(", rewardId: ") + rewardId +
           QStringLiteral(", rewardAmount: ") + QString::number(rewardAmount) + QStringLiteral(", isCompleted: ") +
           flag(isCompleted) + QStringLiteral(", isClaimed: ") + flag(isClaimed) + QStringLiteral(", createdAt: ") +
           instant(createdAt) + QStringLiteral(", expiresAt: ") + instant(expiresAt) + QLatin1Char(')');
}
