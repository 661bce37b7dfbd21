#include "features/profile/data/favorite_count_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"

namespace {

template <class T>
QCoro::Task<int> lengthOf(QCoro::Task<QList<T>> pending) {
    const QList<T> list = co_await pending;
    co_return int(list.size());
}

} // namespace

FavoriteCountRepositoryImpl::FavoriteCountRepositoryImpl(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)) {}

QCoro::Task<int> FavoriteCountRepositoryImpl::countFavoriteSeries() {
    return lengthOf(database_->catalogue().watchFavoriteSeriesItems().first());
}

QCoro::Task<int> FavoriteCountRepositoryImpl::countFavoriteChannels() {
    return lengthOf(database_->live().watchFavoriteChannels().first());
}
