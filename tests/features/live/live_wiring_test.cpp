#include "app/configure_dependencies.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/services/stream_resolver.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LiveWiring, TheContainerServesTheLiveCatalogueOfTheActiveProfile) {
    QTemporaryDir root;
    Folders::setRoot(root.path());
    {
        ServiceLocator locator;
        StartupHooks hooks;
        runTask(configureDependencies(locator, hooks));
        auto database = locator.get<AppDatabase>();
        const qint64 id = runTask(database->providerProfiles().insertProfile(
            ProfilesCompanion::insert("Démo", "demo://localhost", "demo", "demo")));
        locator.get<PreferencesStore>()->setInt("active_profile_id", int(id));

        EXPECT_EQ(runTask(locator.get<GetLiveCategoriesUseCase>()->call()).size(), 5);
        const QList<Channel> news = runTask(locator.get<GetLiveChannelsUseCase>()->paginated(QString("news"), 0));
        ASSERT_EQ(news.size(), 2);
        EXPECT_EQ(news[0].id, "bfmtv");
        EXPECT_EQ(runTask(locator.get<SearchChannelsUseCase>()->call("tf")).size(), 2);
        EXPECT_TRUE(locator.get<ToggleFavoriteUseCase>());
        EXPECT_EQ(locator.get<LiveRepository>(), locator.get<LiveRepository>());
        EXPECT_EQ(runTask(locator.get<StreamResolver>()->resolve(news[0].streamUrl)), news[0].streamUrl);
    }
    Folders::setRoot({});
}

} // namespace
