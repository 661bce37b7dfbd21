#pragma once

#include "core/catalogue/activity_log_entry.h"
#include "core/database/tables.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class PreferencesStore;

// What was watched in demo mode. The demo catalogue has no rows in the database, so the times its channels
// were opened and the positions reached in its movies are kept here, in the preferences, and the history
// and activity screens read them while the demo profile is active. They list only what was played, as the
// family dashboard does: the resume points the demo catalogue gives its movies show on the home screen alone.
class DemoHistory {
public:
    static inline const QString kChannelsKey = QStringLiteral("demo_history_channels"); // id -> local time
    static inline const QString kMoviesKey = QStringLiteral("demo_history_movies");     // id -> seconds
    static inline const QString kSeriesKey = QStringLiteral("demo_history_series");     // id -> local time

    explicit DemoHistory(std::shared_ptr<PreferencesStore> preferences);

    // Ids that are not in the demo catalogue are left out.
    void markChannelWatched(const QString& channelId, const QDateTime& at);
    void saveMoviePosition(const QString& vodId, qint64 seconds);
    void markSeriesWatched(const QString& seriesId, const QDateTime& at);
    // Forgets all three lists, as clearing the history does for the database's.
    void clear();

    // The demo channels opened, last opened first, at most `limit`, outside the excluded categories.
    QList<ChannelData> recentChannels(qint64 limit, const QSet<QString>& excluded) const;
    // The demo movies played to a position above `minimumSecs`, furthest first, outside the excluded categories.
    QList<VodItemData> moviesInProgress(qint64 minimumSecs, const QSet<QString>& excluded) const;
    // The demo series opened, last opened first, outside the excluded categories.
    QList<SeriesItemData> recentSeries(const QSet<QString>& excluded) const;
    // All three as the activity log lists them, latest first; movies carry the time `now`.
    QList<ActivityLogEntry> activityLog(const QDateTime& now, const QSet<QString>& excluded) const;

private:
    std::shared_ptr<PreferencesStore> preferences_;
};
