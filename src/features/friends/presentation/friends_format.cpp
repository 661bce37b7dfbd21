/*
 * Turns the figures of a friend into short display text and colour strings, working from the
 * arguments alone, so calls may come in any order. Where no colour applies the result is an empty
 * string and the choice falls to the caller.
 */
#include "features/friends/presentation/friends_format.h"

namespace FriendsFormat {

QString formatMinutes(qint64 minutes) {
    if (minutes < 60) return QString::number(minutes) + QLatin1Char('m');
    const qint64 h = minutes / 60;
    const qint64 r = minutes % 60;
    if (r == 0) return QString::number(h) + QLatin1Char('h');
    return QStringLiteral("%1h%2m").arg(h).arg(r);
}

// 125 minutes split into h = 2 and r = 5, and the padding to two digits gives "2h05"; under an
// hour r stands alone, unpadded.
QString weeklyMinutes(qint64 minutes) {
    const qint64 h = minutes / 60;
    const qint64 r = minutes % 60;
    if (h < 1) return QString::number(r) + QLatin1Char('m');
    return QStringLiteral("%1h%2").arg(h).arg(r, 2, 10, QLatin1Char('0'));
}

// Thresholds are tested from the highest down: level 6 fails the first test and stops at the
// second.
QString levelColor(qint64 level) {
    if (level >= 8) return QStringLiteral("#8B5CF6");
    if (level >= 5) return QStringLiteral("#4A9EFF");
    if (level >= 3) return QStringLiteral("#4CAF50");
    return {};
}

// Missing statistics count as offline, and online is not a result of this function.
FriendOnlineStatus presence(const Friend& f, const std::optional<FriendStats>& stats) {
    if (f.status == FriendStatus::accepted && stats && stats->todayMinutes >= 1) return FriendOnlineStatus::watching;
    return FriendOnlineStatus::offline;
}

QString dotColor(FriendOnlineStatus presence) {
    switch (presence) {
    case FriendOnlineStatus::online: return QStringLiteral("#4CAF50");
    case FriendOnlineStatus::watching: return QStringLiteral("#FFC107");
    case FriendOnlineStatus::offline: break;
    }
    return {};
}

QString initial(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("?");
    // A character outside the basic plane is two code units: keep both.
    const int n = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(n).toUpper();
}

} // namespace FriendsFormat
