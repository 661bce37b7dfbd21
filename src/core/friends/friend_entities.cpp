/*
 * Turns the friend records and their enums into text and hashes, and reads stored texts back into
 * enum values. An enum value is the index of its text in a constant table, so writing is a lookup
 * and reading is a search whose position is cast back. For the records, f pairs a field with its
 * label, form picks a text overload by the field's type, and the parts are joined in the order
 * given. No call keeps state for the next.
 */
#include "core/friends/friend_entities.h"

#include <QHashFunctions>

#include <array>

namespace {

// The order must match the enumerators of FriendStatus, since the index is cast both ways. These
// are the stored spellings: changing one makes values already stored under the old spelling read
// as pendingSent.
constexpr std::array<const char*, 4> kStatusTexts{"pending_sent", "pending_received", "accepted", "blocked"};
// Used for printing only, and spelled like the enumerators: pendingSent is stored as
// "pending_sent" but printed as "FriendStatus.pendingSent".
constexpr std::array<const char*, 4> kStatusNames{"pendingSent", "pendingReceived", "accepted", "blocked"};
// Serves both the stored and the printed form, so a change for display also changes what is
// stored.
constexpr std::array<const char*, 3> kActivityTexts{"watching", "watched", "recommended"};

QString text(const QDateTime& t) { return t.toString(Qt::ISODateWithMs); }
// An absent value prints as null without quotes, so an optional string that holds the word "null"
// looks the same in the output.
QString text(const std::optional<QDateTime>& t) { return t ? text(*t) : QStringLiteral("null"); }
QString text(const std::optional<QString>& s) { return s ? *s : QStringLiteral("null"); }
QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(qint64 n) { return QString::number(n); }
QString text(int n) { return QString::number(n); }
QString text(const QString& s) { return s; }
QString text(FriendStatus s) { return toString(s); }
QString text(ActivityType t) { return toString(t); }

// "Name(field: value, field: value)"
template <class... Pairs>
QString form(const char* name, const Pairs&... pairs) {
    // The fold over the comma operator runs from left to right, which keeps the fields in argument
    // order. A FriendCode with subProfileId 3 and code "AB" starts as "FriendCode(subProfileId: 3,
    // code: AB, ".
    QStringList parts;
    (parts.append(QString::fromLatin1(pairs.first) + QStringLiteral(": ") + text(pairs.second)), ...);
    return QString::fromLatin1(name) + '(' + parts.join(QStringLiteral(", ")) + ')';
}
// The pair holds a reference to the value, not a copy, so it must be used while that value lives.
// Passing fields of the current object straight to form within one expression meets this.
template <class T>
std::pair<const char*, const T&> f(const char* n, const T& v) {
    return {n, v};
}

// Absent values share one fixed hash. A present value that happens to hash the same only costs an
// extra comparison, because operator== still tells the two apart.
size_t hashOf(const std::optional<QString>& s) { return s ? qHash(*s) : 0x9e37; }
size_t hashOf(const std::optional<QDateTime>& t) { return t ? qHash(*t) : 0x9e37; }

} // namespace

// The index is not checked against the table, so the status must be one of the declared
// enumerators.
QString storedText(FriendStatus status) { return QString::fromLatin1(kStatusTexts[size_t(status)]); }
QString storedText(ActivityType type) { return QString::fromLatin1(kActivityTexts[size_t(type)]); }

// Reverses storedText for every enumerator: "accepted" is found at index 2 and becomes
// FriendStatus(2). The comparison is case-sensitive, so "Accepted" matches nothing and takes the
// fallback.
FriendStatus friendStatusFromText(const QString& text) {
    for (size_t i = 0; i < kStatusTexts.size(); ++i)
        if (text == QLatin1String(kStatusTexts[i])) return FriendStatus(i);
    return FriendStatus::pendingSent;
}

ActivityType activityTypeFromText(const QString& text) {
    for (size_t i = 0; i < kActivityTexts.size(); ++i)
        if (text == QLatin1String(kActivityTexts[i])) return ActivityType(i);
    return ActivityType::watched;
}

QString toString(FriendStatus status) {
    return QStringLiteral("FriendStatus.") + QLatin1String(kStatusNames[size_t(status)]);
}
QString toString(ActivityType type) {
    return QStringLiteral("ActivityType.") + QLatin1String(kActivityTexts[size_t(type)]);
}
QString toString(FriendOnlineStatus status) {
    static constexpr std::array<const char*, 3> names{"online", "watching", "offline"};
    return QStringLiteral("FriendOnlineStatus.") + QLatin1String(names[size_t(status)]);
}

QString Friend::toString() const {
    return form("Friend", f("id", id), f("subProfileId", subProfileId), f("friendCode", friendCode),
                f("friendName", friendName), f("friendAvatarId", friendAvatarId), f("status", status),
                f("createdAt", createdAt), f("acceptedAt", acceptedAt), f("remoteUserId", remoteUserId));
}

QString FriendCode::toString() const {
    return form("FriendCode", f("subProfileId", subProfileId), f("code", code), f("createdAt", createdAt));
}

QString FriendActivity::toString() const {
    return form("FriendActivity", f("id", id), f("friendId", friendId), f("activityType", activityType),
                f("contentId", contentId), f("contentType", contentType), f("contentName", contentName),
                f("contentCover", contentCover), f("message", message), f("createdAt", createdAt));
}

QString FriendStats::toString() const {
    return form("FriendStats", f("id", id), f("friendId", friendId), f("totalMinutes", totalMinutes),
                f("weekMinutes", weekMinutes), f("todayMinutes", todayMinutes), f("currentStreak", currentStreak),
                f("longestStreak", longestStreak), f("contentCount", contentCount), f("level", level),
                f("title", title), f("avatarId", avatarId), f("frameId", frameId), f("petId", petId),
                f("effectId", effectId), f("lastUpdated", lastUpdated), f("isDemo", isDemo));
}

QString LeaderboardEntry::toString() const {
    return form("LeaderboardEntry", f("rank", rank), f("name", name), f("weekMinutes", weekMinutes), f("level", level),
                f("avatarId", avatarId), f("frameId", frameId), f("petId", petId), f("isCurrentUser", isCurrentUser),
                f("isDemo", isDemo));
}

LeaderboardEntry LeaderboardEntry::copyWith(std::optional<int> rank_, std::optional<QString> name_,
                                            std::optional<qint64> weekMinutes_, std::optional<int> level_,
                                            std::optional<QString> avatarId_, std::optional<QString> frameId_,
                                            std::optional<QString> petId_, std::optional<bool> isCurrentUser_,
                                            std::optional<bool> isDemo_) const {
    // Works on a copy, so the entry it is called on stays as it was.
    LeaderboardEntry e = *this;
    if (rank_) e.rank = *rank_;
    if (name_) e.name = *name_;
    if (weekMinutes_) e.weekMinutes = *weekMinutes_;
    if (level_) e.level = *level_;
    if (avatarId_) e.avatarId = *avatarId_;
    // The field is itself optional, so the argument is assigned whole. As an empty argument means
    // "keep", this call can set a frame or a pet but cannot clear one.
    if (frameId_) e.frameId = frameId_;
    if (petId_) e.petId = petId_;
    if (isCurrentUser_) e.isCurrentUser = *isCurrentUser_;
    if (isDemo_) e.isDemo = *isDemo_;
    return e;
}

// Each hash covers the same fields as the defaulted operator==, so equal records hash equally, as
// QHash requires. Enums go in as int and optionals through hashOf.
size_t qHash(const Friend& v, size_t seed) {
    return qHashMulti(seed, v.id, v.subProfileId, v.friendCode, v.friendName, v.friendAvatarId, int(v.status),
                      v.createdAt, hashOf(v.acceptedAt), hashOf(v.remoteUserId));
}
size_t qHash(const FriendCode& v, size_t seed) { return qHashMulti(seed, v.subProfileId, v.code, v.createdAt); }
size_t qHash(const FriendActivity& v, size_t seed) {
    return qHashMulti(seed, v.id, v.friendId, int(v.activityType), v.contentId, v.contentType, v.contentName,
                      hashOf(v.contentCover), hashOf(v.message), v.createdAt);
}
size_t qHash(const FriendStats& v, size_t seed) {
    return qHashMulti(seed, v.id, v.friendId, v.totalMinutes, v.weekMinutes, v.todayMinutes, v.currentStreak,
                      v.longestStreak, v.contentCount, v.level, v.title, v.avatarId, v.frameId, hashOf(v.petId),
                      hashOf(v.effectId), v.lastUpdated, v.isDemo);
}
size_t qHash(const LeaderboardEntry& v, size_t seed) {
    return qHashMulti(seed, v.rank, v.name, v.weekMinutes, v.level, v.avatarId, hashOf(v.frameId), hashOf(v.petId),
                      v.isCurrentUser, v.isDemo);
}
