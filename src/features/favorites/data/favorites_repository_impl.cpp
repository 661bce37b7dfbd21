/*
 * Answers the favourites reads by handing each one on: channels to the database's live queries,
 * movies and series to its catalogue queries, ratings to RatedContent::load, the demo question to
 * the demo check. No filtering happens here; the excluded categories travel with each call.
 */
#include "features/favorites/data/favorites_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"

// demo_ is built from the members, not the parameters, which are already moved from and null by
// then.
FavoritesRepositoryImpl::FavoritesRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<PreferencesStore> preferences)
    : database_(std::move(database)), preferences_(std::move(preferences)), demo_(database_, preferences_) {}

QueryStream<QList<ChannelData>> FavoritesRepositoryImpl::watchFavoriteChannels(QSet<QString> excluded) {
    return database_->live().watchFavoriteChannels(std::move(excluded));
}

QueryStream<QList<VodItemData>> FavoritesRepositoryImpl::watchFavoriteVodItems(QSet<QString> excluded) {
    return database_->catalogue().watchFavoriteVodItems(std::move(excluded));
}

QueryStream<QList<SeriesItemData>> FavoritesRepositoryImpl::watchFavoriteSeriesItems(QSet<QString> excluded) {
    return database_->catalogue().watchFavoriteSeriesItems(std::move(excluded));
}

QCoro::Task<QList<RatedContent>> FavoritesRepositoryImpl::getRatedContents(QSet<QString> excluded) {
    return RatedContent::load(database_, preferences_, std::move(excluded));
}

QCoro::Task<bool> FavoritesRepositoryImpl::isDemo() { return demo_.isDemo(); }
