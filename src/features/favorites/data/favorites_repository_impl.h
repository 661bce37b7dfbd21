/*
 * Declares the favourites repository that reads from the app database and the preferences store,
 * sharing ownership of both.
 */
#pragma once

#include "core/catalogue/demo_check.h"
#include "features/favorites/domain/favorites_repository.h"

#include <memory>

class AppDatabase;
class PreferencesStore;

class FavoritesRepositoryImpl final : public FavoritesRepository {
public:
    FavoritesRepositoryImpl(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QueryStream<QList<ChannelData>> watchFavoriteChannels(QSet<QString> excluded) override;
    QueryStream<QList<VodItemData>> watchFavoriteVodItems(QSet<QString> excluded) override;
    QueryStream<QList<SeriesItemData>> watchFavoriteSeriesItems(QSet<QString> excluded) override;
    QCoro::Task<QList<RatedContent>> getRatedContents(QSet<QString> excluded) override;
    QCoro::Task<bool> isDemo() override;

private:
    /* Members are initialised in this order whatever the constructor lists, so database_ and
       preferences_ have to stay above demo_, which is built from them. */
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    DemoCheck demo_;
};
