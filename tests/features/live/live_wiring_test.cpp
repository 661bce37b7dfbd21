/*
 * Takes the live use cases out of a configured service locator and runs them on a seeded demo
 * profile, so a missing or wrongly connected registration fails here even when each class passes
 * its own tests.
 */
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/services/stream_resolver.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "platform/preferences_store.h"

#include "support/configured_container.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

TEST(LiveWiring, TheContainerServesTheLiveCatalogueOfTheActiveProfile) {
    ConfiguredContainer app;
    ServiceLocator& locator = app.locator();
    // The seeder writes to the locator's own database and preferences, so the use cases below read
    // the same data through the container.
    seedDemoProfile(*locator.get<AppDatabase>(), *locator.get<PreferencesStore>());

    EXPECT_EQ(runTask(locator.get<GetLiveCategoriesUseCase>()->call()).size(), 5);
    const QList<Channel> news = runTask(locator.get<GetLiveChannelsUseCase>()->paginated(QString("news"), 0));
    ASSERT_EQ(news.size(), 2);
    EXPECT_EQ(news[0].id, "bfmtv");
    EXPECT_EQ(runTask(locator.get<SearchChannelsUseCase>()->call("tf")).size(), 2);
    EXPECT_TRUE(locator.get<ToggleFavoriteUseCase>());
    // Two lookups must give the same pointer: the repository is shared, not built anew for each
    // request.
    EXPECT_EQ(locator.get<LiveRepository>(), locator.get<LiveRepository>());
    // Resolving the demo channel's address must give it back unchanged.
    EXPECT_EQ(runTask(locator.get<StreamResolver>()->resolve(news[0].streamUrl)), news[0].streamUrl);
}

} // namespace
