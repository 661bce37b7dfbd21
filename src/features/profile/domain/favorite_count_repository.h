#pragma once

#include <QCoro/QCoroTask>

// How many series and channels are favourites, over every category.
class FavoriteCountRepository {
public:
    virtual ~FavoriteCountRepository() = default;

    // Each read starts when called, so several can be under way together.
    virtual QCoro::Task<int> countFavoriteSeries() = 0;
    virtual QCoro::Task<int> countFavoriteChannels() = 0;
};
