/*
 * Answers both favourite counts in the same way: it works out the locked categories, then either
 * counts the starred entries of the demo catalogue or takes the size of the first list that a
 * database watch delivers. The demo check shares this object's database and preferences and picks
 * the source at each call that has preferences. No count is kept between calls.
 */
#include "features/profile/data/favorite_count_repository_impl.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"

// demo_ is declared last, so the members it is built from are already filled; the parameters
// themselves have been moved from by then.
FavoriteCountRepositoryImpl::FavoriteCountRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                                         std::shared_ptr<PreferencesStore> preferences,
                                                         std::shared_ptr<ParentalControl> parental)
    : database_(std::move(database)),
      preferences_(std::move(preferences)),
      parental_(std::move(parental)),
      demo_(database_, preferences_) {}

QSet<QString> FavoriteCountRepositoryImpl::excluded() const {
    if (!preferences_) return {};
    return ExcludedCategories::current(*preferences_, parental_.get()).locked();
}

QCoro::Task<int> FavoriteCountRepositoryImpl::countFavoriteSeries() {
    // Copies: the repository lives for the run, but the count must not lean on it across the waits.
    auto database = database_;
    auto preferences = preferences_;
    // Read before the first wait, so either branch filters by the locks as they stood at the call.
    const QSet<QString> without = excluded();
    if (preferences && co_await demo_.isDemo()) {
        int count = 0;
        for (const Series& s : DemoFavorites(preferences).applied(DemoData::seriesList()))
            if (s.isFavorite && !without.contains(s.categoryId)) ++count;
        co_return count;
    }
    // Only the first list of the watch is used; later changes need another call.
    const auto rows = co_await database->catalogue().watchFavoriteSeriesItems(without).first();
    co_return int(rows.size());
}

QCoro::Task<int> FavoriteCountRepositoryImpl::countFavoriteChannels() {
    auto database = database_;
    auto preferences = preferences_;
    const QSet<QString> without = excluded();
    if (preferences && co_await demo_.isDemo()) {
        int count = 0;
        // The locked set goes into the list call here, so the loop tests the star alone.
        for (const Channel& c : DemoFavorites(preferences).applied(DemoData::liveChannelsOf(std::nullopt, without)))
            if (c.isFavorite) ++count;
        co_return count;
    }
    const auto rows = co_await database->live().watchFavoriteChannels(without).first();
    co_return int(rows.size());
}
