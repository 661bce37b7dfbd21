/*
 * Answers the history screens from the database by passing each request to one of its query
 * groups: channels to live(), movies and series to catalogue(), the activity log to viewers().
 * Only the demo question goes elsewhere, to demo_. Streams and tasks are handed back as they come,
 * without any caching or change here.
 */
#include "features/history/data/history_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/viewer_queries.h"

// demo_ is given the member database_, because the parameter has already been moved from.
HistoryRepositoryImpl::HistoryRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                             std::shared_ptr<PreferencesStore> preferences)
    : database_(std::move(database)), demo_(database_, std::move(preferences)) {}

QueryStream<QList<ChannelData>> HistoryRepositoryImpl::watchRecentChannels(qint64 limit, QSet<QString> excluded) {
    return database_->live().watchRecentChannels(limit, std::move(excluded));
}

QueryStream<QList<VodItemData>> HistoryRepositoryImpl::watchRecentVod(QSet<QString> excluded) {
    return database_->catalogue().watchRecentVod(std::move(excluded));
}

QueryStream<QList<SeriesItemData>> HistoryRepositoryImpl::watchRecentSeries(QSet<QString> excluded) {
    return database_->catalogue().watchRecentSeries(std::move(excluded));
}

QCoro::Task<QList<ActivityLogEntry>> HistoryRepositoryImpl::getActivityLog(QSet<QString> excluded) {
    return database_->viewers().getActivityLog(std::move(excluded));
}

// Not a coroutine itself: the database call is made before this returns, so successive clears
// reach the database in call order.
QCoro::Task<qint64> HistoryRepositoryImpl::clearChannelHistory() { return database_->live().clearChannelHistory(); }

QCoro::Task<qint64> HistoryRepositoryImpl::clearVodHistory() { return database_->catalogue().clearVodHistory(); }

QCoro::Task<qint64> HistoryRepositoryImpl::clearSeriesHistory() { return database_->catalogue().clearSeriesHistory(); }

QCoro::Task<bool> HistoryRepositoryImpl::isDemo() { return demo_.isDemo(); }
