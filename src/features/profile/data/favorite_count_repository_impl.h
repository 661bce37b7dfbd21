#pragma once

#include "features/profile/domain/favorite_count_repository.h"

#include <memory>

class AppDatabase;

class FavoriteCountRepositoryImpl final : public FavoriteCountRepository {
public:
    explicit FavoriteCountRepositoryImpl(std::shared_ptr<AppDatabase> database);

    QCoro::Task<int> countFavoriteSeries() override;
    QCoro::Task<int> countFavoriteChannels() override;

private:
    std::shared_ptr<AppDatabase> database_;
};
