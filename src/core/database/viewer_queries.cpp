/*
 * Keeps the sub-profiles that belong to a provider profile, their favourites and viewing history,
 * and builds the activity log from channels, movies and series. The query methods hand a lambda to
 * the executor, which runs it with a connection and gives the result back as a task, so the
 * lambdas capture their arguments by value. Changes made of several statements sit in one
 * transaction. History rows carry only a sub-profile's id, so questions about a whole provider
 * profile first collect its sub-profile ids and then query by that list. The credential stripper
 * and the clock are shared state used when viewing is recorded; the clock also dates movies in the
 * log.
 */
#include "core/database/viewer_queries.h"

#include "core/database/query_support.h"

#include "platform/clock.h"

#include <algorithm>

using namespace query_support;

namespace {

// Oldest first; empty when the profile has no sub-profiles, which both callers handle before they
// build an IN list.
QList<qint64> subProfileIds(C& c, qint64 profileId) {
    QList<qint64> ids;
    for (const auto& s : c.selectRows<SubProfileData>(
             "SELECT * FROM sub_profiles WHERE profile_id = ? ORDER BY created_at ASC", {profileId}))
        ids.append(s.id);
    return ids;
}

} // namespace

ViewerQueries::ViewerQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock)
    : db_(executor), clock_(std::move(clock)) {}

// Set this before the first recording: history rows are found again by the stripped id, so a row
// stored under the unstripped one would not match later and the content would get a second row.
void ViewerQueries::setCredentialStripper(std::function<QString(const QString&)> strip) { strip_ = std::move(strip); }

QCoro::Task<QList<SubProfileData>> ViewerQueries::getSubProfiles(qint64 profileId) {
    return db_.read([profileId](C& c) {
        return c.selectRows<SubProfileData>("SELECT * FROM sub_profiles WHERE profile_id = ? ORDER BY created_at ASC",
                                            {profileId});
    });
}

// Gives nothing when no sub-profile is active. That at most one row matches rests on
// setActiveSubProfile, which clears the others before it sets one.
QCoro::Task<std::optional<SubProfileData>> ViewerQueries::getActiveSubProfile(qint64 profileId) {
    return db_.read([profileId](C& c) {
        return c.selectSingleOrNull<SubProfileData>("SELECT * FROM sub_profiles WHERE profile_id = ? AND is_active = 1",
                                                    {profileId});
    });
}

QCoro::Task<qint64> ViewerQueries::insertSubProfile(SubProfilesCompanion subProfile) {
    return db_.run([subProfile = std::move(subProfile)](C& c) { return c.insert(subProfile); });
}

QCoro::Task<qint64> ViewerQueries::updateSubProfile(SubProfilesCompanion subProfile) {
    return db_.run([subProfile = std::move(subProfile)](C& c) {
        // The id is what picks the row; without it there is no condition to update by, so the call
        // fails before anything is written.
        if (!subProfile.id.present())
            throw InvalidDataException(QStringLiteral("updateSubProfile needs the sub-profile's id: ") +
                                       subProfile.toString());
        const qint64 id = subProfile.id.value();
        SubProfilesCompanion values = subProfile;
        // The id moves into the condition and is made absent here, so it is not among the values
        // to write.
        values.id = Value<qint64>();
        return c.update(values, "id = ?", {id});
    });
}

QCoro::Task<bool> ViewerQueries::setActiveSubProfile(qint64 profileId, qint64 subProfileId) {
    return db_.run([profileId, subProfileId](C& c) {
        return c.transaction([&] {
            const auto found =
                c.select("SELECT id FROM sub_profiles WHERE id = ? AND profile_id = ?", {subProfileId, profileId});
            if (found.empty()) return false; // not a sub-profile of this provider profile: nothing changes
            // Clearing comes first, since it covers the whole profile and would undo the new
            // choice if it ran second. With 3 active and 5 asked for, both are 0 after this
            // statement and only 5 is 1 after the next; the transaction keeps the state between
            // them from being stored.
            c.execute("UPDATE sub_profiles SET is_active = 0 WHERE profile_id = ?", {profileId},
                      bit(tables::subProfiles));
            const qint64 changed = c.execute("UPDATE sub_profiles SET is_active = 1 WHERE id = ? AND profile_id = ?",
                                             {subProfileId, profileId}, bit(tables::subProfiles));
            return changed == 1;
        });
    });
}

QCoro::Task<> ViewerQueries::deleteSubProfileData(qint64 subProfileId) {
    return db_.run([subProfileId](C& c) {
        // Favourites and history go before the sub-profile they refer to, and all three deletions
        // hold or none does, so no rows are left behind under a removed id.
        c.transaction([&] {
            c.deleteWhere(SubProfileFavoriteData::table(), "sub_profile_id = ?", {subProfileId});
            c.deleteWhere(SubProfileHistoryData::table(), "sub_profile_id = ?", {subProfileId});
            c.deleteWhere(SubProfileData::table(), "id = ?", {subProfileId});
        });
    });
}

QCoro::Task<QList<SubProfileFavoriteData>> ViewerQueries::getSubProfileFavorites(qint64 subProfileId) {
    return db_.read([subProfileId](C& c) {
        return c.selectRows<SubProfileFavoriteData>(
            "SELECT * FROM sub_profile_favorites WHERE sub_profile_id = ? ORDER BY created_at DESC", {subProfileId});
    });
}

QCoro::Task<> ViewerQueries::upsertSubProfileHistory(qint64 subProfileId, QString contentId, QString contentType,
                                                     qint64 watchedSeconds, std::optional<QString> contentCover,
                                                     QString contentName, qint64 positionSecs) {
    // Worked out once, before the work is queued, and used for both the lookup and the insert, so
    // that a later recording finds the row an earlier one made.
    const QString storedId = strip_ ? strip_(contentId) : contentId;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(clock_->nowSecs());
    // The lookup and the write are one unit on the worker: two recordings of the same content that overlap
    // cannot both find no row and insert two.
    return db_.run([=](C& c) {
        c.transaction([&] {
            const auto existing = c.selectSingleOrNull<SubProfileHistoryData>(
                "SELECT * FROM sub_profile_history WHERE sub_profile_id = ? AND content_id = ?",
                {subProfileId, storedId});
            if (!existing) {
                c.insert(SubProfileHistoryTableCompanion::insert(subProfileId, storedId, contentType, contentName,
                                                                 contentCover, positionSecs, watchedSeconds));
                return;
            }
            SubProfileHistoryTableCompanion u;
            u.lastPosition = positionSecs;
            u.lastWatched = now;
            // The watched time is an amount to add, while the position replaces the old one: a row
            // with 600 seconds given 120 more holds 720, even if the viewer jumped back to the
            // start.
            u.totalWatchedSeconds = existing->totalWatchedSeconds + watchedSeconds;
            // An empty name or a missing cover leaves its field absent, so a recording that lacks
            // them keeps what the row already has.
            if (!contentName.isEmpty()) u.contentName = contentName;
            if (contentCover) u.contentCover = contentCover;
            c.update(u, "id = ?", {existing->id});
        });
    });
}

QCoro::Task<QList<SubProfileHistoryData>> ViewerQueries::getAllHistoryForProfile(qint64 profileId) {
    return db_.read([profileId](C& c) -> QList<SubProfileHistoryData> {
        const QList<qint64> ids = subProfileIds(c, profileId);
        if (ids.isEmpty()) return {};
        SqlArgs args;
        // The limit covers the sub-profiles together, not one by one: a busy one can fill all 200
        // places with its newer rows. The call to placeholders also fills args, so it must run
        // before the select.
        const QByteArray sql = "SELECT * FROM sub_profile_history WHERE sub_profile_id IN (" + placeholders(ids, args) +
                               ") ORDER BY last_watched DESC LIMIT 200";
        return c.selectRows<SubProfileHistoryData>(sql, args);
    });
}

QCoro::Task<QMap<qint64, SubProfileStats>> ViewerQueries::getStatsPerSubProfile(qint64 profileId) {
    return db_.run([profileId](C& c) {
        QMap<qint64, SubProfileStats> stats;
        const QList<qint64> ids = subProfileIds(c, profileId);
        if (ids.isEmpty()) return stats;
        // Seeded with zeros so that a sub-profile without history still appears in the result.
        for (qint64 id : ids) stats.insert(id, {});
        SqlArgs args;
        const QByteArray sql =
            "SELECT * FROM sub_profile_history WHERE sub_profile_id IN (" + placeholders(ids, args) + ')';
        for (const auto& h : c.selectRows<SubProfileHistoryData>(sql, args)) {
            // Rows of 600 and 120 seconds for one sub-profile give an itemCount of 2 and a
            // totalSeconds of 720.
            auto& s = stats[h.subProfileId];
            s.itemCount += 1;
            s.totalSeconds += h.totalWatchedSeconds;
        }
        return stats;
    });
}

// ---- activity log ----

QCoro::Task<QList<ActivityLogEntry>> ViewerQueries::getActivityLog() { return getActivityLog(QSet<QString>()); }

QCoro::Task<QList<ActivityLogEntry>> ViewerQueries::getActivityLog(QSet<QString> excluded) {
    auto clock = clock_;
    // The clock's shared pointer and the id list are captured themselves, so the work does not
    // reach back into this object. The same list is bound to all three queries.
    return db_.read([clock, ids = idList(excluded)](C& c) {
        QList<ActivityLogEntry> entries;
        for (const auto& ch :
             c.selectRows<ChannelData>(QByteArray("SELECT * FROM channels WHERE last_watched IS NOT NULL AND ") +
                                           kShownChannelsOutside + " ORDER BY last_watched DESC",
                                       {ids})) {
            // The prefix keeps entries apart when a channel, a movie and a series have the same
            // id. Reading lastWatched without a check relies on the IS NOT NULL condition above,
            // as it does for series.
            entries.append({QStringLiteral("channel_") + ch.id, ch.name, QStringLiteral("live"), *ch.lastWatched,
                            ch.logoUrl, std::nullopt, std::nullopt, 0});
        }
        // Movies keep no time of viewing: each entry carries the moment the log is read.
        const QDateTime now = clock->now();
        for (const auto& v :
             c.selectRows<VodItemData>(QByteArray("SELECT * FROM vod_items WHERE last_position > 0 AND ") + kOutside +
                                           " ORDER BY last_position DESC",
                                       {ids})) {
            entries.append({QStringLiteral("vod_") + v.id, v.name, QStringLiteral("vod"), now, v.coverUrl,
                            v.lastPosition, v.durationSecs, v.lastPosition});
        }
        for (const auto& s :
             c.selectRows<SeriesItemData>(QByteArray("SELECT * FROM series_items WHERE last_watched IS NOT NULL AND ") +
                                              kOutside + " ORDER BY last_watched DESC",
                                          {ids})) {
            entries.append({QStringLiteral("series_") + s.id, s.name, QStringLiteral("series"), *s.lastWatched,
                            s.coverUrl, std::nullopt, std::nullopt, 0});
        }
        // Stability matters because all movies share one time: those at positions 900 and 300
        // compare equal and stay in the query's order, furthest position first. Entries of
        // different kinds with equal times stay as appended: channels, movies, series.
        std::stable_sort(entries.begin(), entries.end(), [](const ActivityLogEntry& a, const ActivityLogEntry& b) {
            return a.watchedAt > b.watchedAt;
        });
        return entries;
    });
}
