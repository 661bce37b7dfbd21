/*
 * Converts season data to and from text. fromRow() turns a database row into a SeasonProgress,
 * decoding the claimed tiers from the JSON text they are stored as, and encodeClaimedTiers()
 * produces that text again for a claim. The toString() methods give a readable one-line form,
 * sharing the small helpers for flags, dates and lists.
 */
#include "core/gamification/season.h"
#include "core/gamification/season_progress.h"

#include "core/database/tables.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// An invalid date, such as a default-constructed one, prints as "null".
QString instant(const QDateTime& t) { return t.isValid() ? t.toString(Qt::ISODateWithMs) : QStringLiteral("null"); }

// The caller supplies the text of one item, so tiers and plain integers share this; an empty list
// gives "[]".
template <class T, class F>
QString listText(const QList<T>& items, F text) {
    QStringList parts;
    parts.reserve(items.size());
    for (const T& item : items) parts << text(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QString SeasonTier::toString() const {
    return QStringLiteral("SeasonTier(tier: ") + QString::number(tier) + QStringLiteral(", xpRequired: ") +
           QString::number(xpRequired) + QStringLiteral(", rewardType: ") + rewardType +
           QStringLiteral(", rewardId: ") + rewardId + QStringLiteral(", rewardName: ") + rewardName +
           QStringLiteral(", isFree: ") + flag(isFree) + QLatin1Char(')');
}

QString Season::toString() const {
    return QStringLiteral("Season(id: ") + id + QStringLiteral(", name: ") + name + QStringLiteral(", theme: ") +
           theme + QStringLiteral(", tiers: ") + listText(tiers, [](const SeasonTier& t) { return t.toString(); }) +
           QStringLiteral(", startDate: ") + instant(startDate) + QStringLiteral(", endDate: ") + instant(endDate) +
           QLatin1Char(')');
}

SeasonProgress SeasonProgress::fromRow(const SeasonProgressData& row) {
    return SeasonProgress{
        .seasonId = row.seasonId,
        .currentXp = row.currentXp,
        .currentTier = int(row.currentTier),
        .claimedTiers = decodeClaimedTiers(row.claimedTiers),
        .startedAt = row.startedAt,
    };
}

// Claim order and duplicates are kept as stored. Empty text is answered before parsing.
QList<int> SeasonProgress::decodeClaimedTiers(const QString& text) {
    if (text.isEmpty()) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray()) return {};
    QList<int> tiers;
    for (const QJsonValue& v : doc.array()) {
        const double d = v.toDouble(std::nan(""));
        // One bad element discards the entire list: [2,"x"] and [2,1.5] both give no tiers. The
        // size limit keeps the conversion to int in range, and the NaN default marks values that
        // are not numbers.
        if (!v.isDouble() || d != std::floor(d) || std::abs(d) > 1e9) return {};
        tiers.append(int(d));
    }
    return tiers;
}

// The compact form has no spaces or line breaks; no tiers gives "[]", which decodes back to an
// empty list.
QString SeasonProgress::encodeClaimedTiers(const QList<int>& tiers) {
    QJsonArray array;
    for (int t : tiers) array.append(t);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString SeasonProgress::toString() const {
    return QStringLiteral("SeasonProgress(seasonId: ") + seasonId + QStringLiteral(", currentXp: ") +
           QString::number(currentXp) + QStringLiteral(", currentTier: ") + QString::number(currentTier) +
           QStringLiteral(", claimedTiers: ") + listText(claimedTiers, [](int t) { return QString::number(t); }) +
           QStringLiteral(", startedAt: ") + instant(startedAt) + QLatin1Char(')');
}
