#pragma once

#include "core/catalogue/demo_check.h"
#include "features/profile/domain/favorite_count_repository.h"

#include <memory>

class AppDatabase;
class ParentalControl;
class PreferencesStore;

// Counts what the favourites screen lists, by the same rules: the demo catalogue's stars for the demo
// profile, the database's favourites otherwise, and neither in a category locked while parental control
// is locked.
class FavoriteCountRepositoryImpl final : public FavoriteCountRepository {
public:
    FavoriteCountRepositoryImpl(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                                std::shared_ptr<ParentalControl> parental);

    QCoro::Task<int> countFavoriteSeries() override;
    QCoro::Task<int> countFavoriteChannels() override;

private:
    QSet<QString> excluded() const;

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_;
    DemoCheck demo_;
};
