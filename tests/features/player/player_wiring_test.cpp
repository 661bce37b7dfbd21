#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/frame/color_filter_source.h"
#include "core/player/external_players.h"
#include "core/services/sleep_timer_service.h"
#include "core/services/stealth_service.h"
#include "core/services/visual_filter_service.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Start-up loads the stored switches through the container's services, and the root view's filter
// source follows the container's visual filters.
TEST(PlayerWiring, StartupLoadsStealthAndFiltersAndTheRootViewSeesThem) {
    QTemporaryDir root;
    Folders::setRoot(root.path());
    {
        ServiceLocator locator;
        StartupHooks hooks;
        runTask(configureDependencies(locator, hooks));
        auto preferences = locator.get<PreferencesStore>();
        preferences->setInt("visual_daltonian_mode", 1);
        preferences->setBool("visual_night_vision", true);
        preferences->setBool("stealth_mode", true);
        ASSERT_TRUE(hooks.initStealth && hooks.initVisualFilters);
        runTask(hooks.initStealth());
        hooks.initVisualFilters();

        auto filters = locator.get<ColorFilterSource>();
        EXPECT_EQ(filters->daltonianFilter(), DaltonianMatrices::deuteranopia());
        EXPECT_TRUE(filters->nightVisionEnabled());
        EXPECT_TRUE(locator.get<StealthService>()->isEnabled());
        EXPECT_FALSE(locator.get<StealthService>()->isSupported());

        EXPECT_EQ(locator.get<SleepTimerService>(), locator.get<SleepTimerService>());
        // Without a player made yet, the timer leaves none behind and starts from full volume.
        locator.get<SleepTimerService>()->start(60);
        EXPECT_EQ(locator.get<SleepTimerService>()->baseVolume(), 100);
        locator.get<SleepTimerService>()->cancel();

        // No active profile: addresses pass unchanged and only the allowed schemes are handed out.
        EXPECT_EQ(runTask(locator.get<ExternalPlayers>()->launchDefault("file:///etc/passwd")),
                  ExternalPlayers::Outcome::cannotOpenStream);
    }
    Folders::setRoot({});
}
