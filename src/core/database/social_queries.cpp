/*
 * Friends, friend codes, activities and weekly statistics are read and written here through one
 * DatabaseExecutor. Writes are handed to its run and single reads to its read, each as a lambda
 * that is given the connection. Watched queries come back as a QueryStream that carries the set of
 * tables the statement reads, so that set has to match the tables in the SQL.
 */
#include "core/database/social_queries.h"

#include "core/database/query_support.h"

using namespace query_support;

SocialQueries::SocialQueries(DatabaseExecutor& executor) : db_(executor) {}

QCoro::Task<qint64> SocialQueries::insertFriend(FriendsCompanion friendRow) {
    // The row is moved into the lambda, so the job owns its data and does not depend on the
    // lifetime of this function's parameter.
    return db_.run([friendRow = std::move(friendRow)](C& c) { return c.insert(friendRow); });
}

QCoro::Task<QList<FriendData>> SocialQueries::getFriendsList(qint64 subProfileId) {
    return db_.read([subProfileId](C& c) {
        // Instants are stored as whole seconds, so friends added within the same second tie on
        // created_at; the id then puts the higher one first and keeps the order stable.
        return c.selectRows<FriendData>(
            "SELECT * FROM friends WHERE sub_profile_id = ? AND status = 'accepted' ORDER BY created_at DESC, id DESC",
            {subProfileId});
    });
}

// Same order as getFriendsList, but the status is the caller's: "accepted" watches the rows that
// method reads once.
QueryStream<QList<FriendData>> SocialQueries::watchFriends(qint64 subProfileId, QString status) {
    return watchRows<FriendData>(
        db_, bit(tables::friends),
        "SELECT * FROM friends WHERE sub_profile_id = ? AND status = ? ORDER BY created_at DESC, id DESC",
        {subProfileId, status});
}

QCoro::Task<qint64> SocialQueries::updateFriendStatus(qint64 friendId, QString status,
                                                      std::optional<QDateTime> acceptedAt) {
    return db_.run([=](C& c) {
        FriendsCompanion u;
        u.status = status;
        // Only a given time is set on the partial row. Without one the acceptance time is not part
        // of the update, so this method cannot clear it.
        if (acceptedAt) u.acceptedAt = acceptedAt;
        return c.update(u, "id = ?", {friendId});
    });
}

QCoro::Task<qint64> SocialQueries::deleteFriend(qint64 friendId) {
    return db_.run([friendId](C& c) { return c.deleteWhere(FriendData::table(), "id = ?", {friendId}); });
}

QCoro::Task<std::optional<FriendCodeData>> SocialQueries::getFriendCode(qint64 subProfileId) {
    return db_.read([subProfileId](C& c) {
        return c.selectSingleOrNull<FriendCodeData>("SELECT * FROM friend_codes WHERE sub_profile_id = ?",
                                                    {subProfileId});
    });
}

QCoro::Task<qint64> SocialQueries::insertFriendCode(FriendCodesCompanion code) {
    return db_.run([code = std::move(code)](C& c) { return c.insert(code); });
}

QueryStream<QList<FriendActivityData>> SocialQueries::watchFriendActivities(qint64 subProfileId) {
    // An activity is tied to a sub-profile only through its friend row, hence the join. Selecting
    // fa.* alone keeps the friend's own id and created_at out of the result, where the reads by
    // name below could not tell them apart.
    const QByteArray sql = "SELECT fa.* FROM friend_activities fa INNER JOIN friends f ON fa.friend_id = f.id "
                           "WHERE f.sub_profile_id = ? AND f.status = ? ORDER BY fa.created_at DESC LIMIT ?";
    const SqlArgs args{subProfileId, QStringLiteral("accepted"), qint64(50)};
    // Both tables are watched: accepting or deleting a friend changes this list even when no
    // activity row is written. The lambda holds copies of the statement and arguments because it
    // runs after this function has returned.
    return QueryStream<QList<FriendActivityData>>(
        &db_, bit(tables::friendActivities) | bit(tables::friends), [sql, args](C& c) {
            QList<FriendActivityData> out;
            for (const auto& r : c.select(sql, args)) {
                FriendActivityData a;
                // The plain reads throw on NULL; the cover and the message may be NULL and use the
                // optional forms.
                a.id = r.readInt("id");
                a.friendId = r.readInt("friend_id");
                a.activityType = r.readString("activity_type");
                a.contentId = r.readString("content_id");
                a.contentType = r.readString("content_type");
                a.contentName = r.readString("content_name");
                a.contentCover = r.readStringOrNull("content_cover");
                a.message = r.readStringOrNull("message");
                a.createdAt = QDateTime::fromSecsSinceEpoch(r.readInt("created_at"));
                out.append(a);
            }
            return out;
        });
}

// Takes the first result of the watched query, so the single read and the stream share one
// statement and one order.
QCoro::Task<QList<FriendStatsData>> SocialQueries::getAllFriendStats() { return watchAllFriendStats().first(); }

QueryStream<QList<FriendStatsData>> SocialQueries::watchAllFriendStats() {
    return watchRows<FriendStatsData>(db_, bit(tables::friendStats),
                                      "SELECT * FROM friend_stats_table ORDER BY week_minutes DESC");
}
