/*
 * Plain value records for friends, their codes, activities, statistics and leaderboard rows, with
 * the enums they use and the text conversions of those enums. The records own their data, compare
 * field by field and have matching hash functions, so they can serve as QHash keys or QSet
 * members. A new field enters operator== by itself, but toString, qHash and, for a leaderboard
 * row, copyWith must be extended by hand.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// Stored texts are compared exactly; an unlisted text reads as the first fallback named below.
enum class FriendStatus { pendingSent, pendingReceived, accepted, blocked };
// The order is the index into the text tables of friend_entities.cpp, so a new enumerator needs
// its text at the same position there.
enum class ActivityType { watching, watched, recommended };
// Derived for display, never stored.
enum class FriendOnlineStatus { online, watching, offline };

QString storedText(FriendStatus status);
QString storedText(ActivityType type);
FriendStatus friendStatusFromText(const QString& text); // else pendingSent
ActivityType activityTypeFromText(const QString& text); // else watched
QString toString(FriendStatus status);
QString toString(ActivityType type);
QString toString(FriendOnlineStatus status);

struct Friend {
    qint64 id = 0;
    qint64 subProfileId = 0;
    QString friendCode;
    QString friendName;
    QString friendAvatarId;
    FriendStatus status = FriendStatus::pendingSent;
    QDateTime createdAt;
    // Empty is distinct from an invalid QDateTime: only the empty optional prints as "null".
    std::optional<QDateTime> acceptedAt;
    std::optional<QString> remoteUserId;

    // Compares every field, not just the id: the same friend before and after a status change is
    // two different values.
    bool operator==(const Friend&) const = default;
    QString toString() const;
};

struct FriendCode {
    qint64 subProfileId = 0;
    QString code;
    QDateTime createdAt;

    bool operator==(const FriendCode&) const = default;
    QString toString() const;
};

struct FriendActivity {
    qint64 id = 0;
    qint64 friendId = 0;
    ActivityType activityType = ActivityType::watched;
    QString contentId;
    QString contentType;
    QString contentName;
    std::optional<QString> contentCover;
    std::optional<QString> message;
    QDateTime createdAt;

    bool operator==(const FriendActivity&) const = default;
    QString toString() const;
};

struct FriendStats {
    qint64 id = 0;
    qint64 friendId = 0;
    qint64 totalMinutes = 0;
    qint64 weekMinutes = 0;
    qint64 todayMinutes = 0;
    qint64 currentStreak = 0;
    qint64 longestStreak = 0;
    qint64 contentCount = 0;
    // Starts at 1, unlike the counters above, so a fresh record is not at level 0.
    qint64 level = 1;
    QString title;
    QString avatarId;
    QString frameId;
    std::optional<QString> petId;
    std::optional<QString> effectId;
    QDateTime lastUpdated;
    bool isDemo = false;

    bool operator==(const FriendStats&) const = default;
    QString toString() const;
};

struct LeaderboardEntry {
    int rank = 0;
    QString name;
    qint64 weekMinutes = 0;
    int level = 1;
    QString avatarId;
    // Optional here but a plain string in FriendStats, so an absent frame and an empty id are
    // different values in this record.
    std::optional<QString> frameId;
    std::optional<QString> petId;
    bool isCurrentUser = false;
    bool isDemo = false;

    bool operator==(const LeaderboardEntry&) const = default;
    QString toString() const;

    // Each argument given replaces its field; the others keep their value.
    LeaderboardEntry copyWith(std::optional<int> rank = {}, std::optional<QString> name = {},
                              std::optional<qint64> weekMinutes = {}, std::optional<int> level = {},
                              std::optional<QString> avatarId = {}, std::optional<QString> frameId = {},
                              std::optional<QString> petId = {}, std::optional<bool> isCurrentUser = {},
                              std::optional<bool> isDemo = {}) const;
};

// The seed defaults to 0 so that the function can also be called directly; QHash passes its own.
size_t qHash(const Friend& v, size_t seed = 0);
size_t qHash(const FriendCode& v, size_t seed = 0);
size_t qHash(const FriendActivity& v, size_t seed = 0);
size_t qHash(const FriendStats& v, size_t seed = 0);
size_t qHash(const LeaderboardEntry& v, size_t seed = 0);
