/*
 * Answers the home dashboard's reads by passing them on to the database's catalogue, live and
 * profile queries.
 */
#include "features/home/data/home_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/demo/demo_data.h"

HomeRepositoryImpl::HomeRepositoryImpl(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QueryStream<QList<VodItemData>> HomeRepositoryImpl::watchContinueWatching(QSet<QString> excluded) {
    return database_->catalogue().watchContinueWatching(std::move(excluded));
}

QueryStream<QList<ChannelData>> HomeRepositoryImpl::watchRecentChannels(qint64 limit, QSet<QString> excluded) {
    return database_->live().watchRecentChannels(limit, std::move(excluded));
}

QCoro::Task<bool> HomeRepositoryImpl::isDemoProfile(qint64 profileId) {
    // The copy in the coroutine's frame keeps the database alive over the wait, even if this
    // repository is destroyed meanwhile.
    auto database = database_;
    const auto profile = co_await database->providerProfiles().getProfileById(profileId);
    // A missing row ends the test here, before its url is read.
    co_return profile&& DemoData::isDemoAddress(profile->url);
}
