/*
 * Routes each playback mark to the query group that stores it: channels to the live queries, movie
 * positions to the catalogue queries, history to the viewer queries. The query's own task is
 * returned without being awaited here, so its result or failure reaches the caller unchanged.
 * Whether the profile is the demo one is left to a helper built on the same database.
 */
#include "features/player/data/playback_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/viewer_queries.h"

// The helper is given the member database_, since the parameter has already been moved from and
// would be an empty pointer here.
PlaybackRepositoryImpl::PlaybackRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                               std::shared_ptr<PreferencesStore> preferences)
    : database_(std::move(database)), demo_(database_, std::move(preferences)) {}

QCoro::Task<qint64> PlaybackRepositoryImpl::updateChannelLastWatched(QString channelId) {
    return database_->live().updateChannelLastWatched(std::move(channelId));
}

QCoro::Task<qint64> PlaybackRepositoryImpl::updateVodLastPosition(QString vodId, qint64 positionSecs) {
    return database_->catalogue().updateVodLastPosition(std::move(vodId), positionSecs);
}

QCoro::Task<> PlaybackRepositoryImpl::upsertSubProfileHistory(qint64 subProfileId, QString contentId,
                                                              QString contentType, qint64 watchedSeconds,
                                                              std::optional<QString> contentCover, QString contentName,
                                                              qint64 positionSecs) {
    return database_->viewers().upsertSubProfileHistory(subProfileId, std::move(contentId), std::move(contentType),
                                                        watchedSeconds, std::move(contentCover), std::move(contentName),
                                                        positionSecs);
}

QCoro::Task<bool> PlaybackRepositoryImpl::isDemo() { return demo_.isDemo(); }
