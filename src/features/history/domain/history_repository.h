#pragma once

#include "core/catalogue/activity_log_entry.h"
#include "core/database/query_stream.h"
#include "core/database/tables.h"

#include <QList>
#include <QSet>

#include <QCoro/QCoroTask>

// What the history screens read and clear: the watched channels, movies and series, the merged activity log,
// and whether the active profile is the demo one (whose catalogue has no rows, so its history is kept apart).
// Every list leaves out the rows of the `excluded` categories.
class HistoryRepository {
public:
    virtual ~HistoryRepository() = default;

    virtual QueryStream<QList<ChannelData>> watchRecentChannels(qint64 limit, QSet<QString> excluded) = 0;
    virtual QueryStream<QList<VodItemData>> watchRecentVod(QSet<QString> excluded) = 0;
    virtual QueryStream<QList<SeriesItemData>> watchRecentSeries(QSet<QString> excluded) = 0;
    // Newest first.
    virtual QCoro::Task<QList<ActivityLogEntry>> getActivityLog(QSet<QString> excluded) = 0;

    // Each write starts when called, so writes called one after the other reach the worker in that order.
    virtual QCoro::Task<qint64> clearChannelHistory() = 0;
    virtual QCoro::Task<qint64> clearVodHistory() = 0;
    virtual QCoro::Task<qint64> clearSeriesHistory() = 0;

    // False without an active profile; the answer is kept for the profile it was found for.
    virtual QCoro::Task<bool> isDemo() = 0;
};
