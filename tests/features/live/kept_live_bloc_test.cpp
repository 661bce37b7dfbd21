/*
 * Checks how long a live controller lives once a LiveSession keeps it, and who is handed that
 * controller. The fixture's tests fill the session's slot directly and then through the app's
 * wiring, counting category reads on a fake repository to tell a reused controller from a new one.
 * The last test goes through the container's own registrations and lets the sign-in controller
 * empty the slot. Controllers load through the event loop, so a loaded state is looked at only
 * after drainEvents or spinUntil.
 */
#include "app/ui_registrations.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/di/service_locator.h"
#include "core/services/stream_health_checker.h"
#include "core/services/zapping_service.h"
#include "core/utils/country_detector.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "features/live/presentation/live_screen_controller.h"
#include "features/live/presentation/live_session.h"
#include "features/live/presentation/mosaic_controller.h"
#include "platform/preferences_store.h"

#include "fake_live_repository.h"
#include "support/configured_container.h"
#include "support/gallery_seeder.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

class KeptLiveBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        repo->categories = {{"a", "FR Sport"}};
        // A factory builds a new controller per request, so when two requests give the same one,
        // the session kept it. The lambda captures this and reads repo, prefs and clock when it
        // runs.
        locator.registerFactory<LiveBloc>([this] {
            return std::make_shared<LiveBloc>(LiveBloc::Dependencies{
                std::make_shared<GetLiveCategoriesUseCase>(repo), std::make_shared<GetLiveChannelsUseCase>(repo),
                std::make_shared<StreamHealthChecker>(prefs, clock), std::make_shared<SearchChannelsUseCase>(repo),
                std::make_shared<ToggleFavoriteUseCase>(repo), prefs, nullptr, clock});
        });
    }
    void TearDown() override {
        // The kept controller is closed while the repository and the clock still exist; the drain
        // then lets its queued work end before the members go.
        session->reset();
        drainEvents();
    }

    // Members are initialised in this order, and the repository below is built from the clock.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeLiveRepository> repo = std::make_shared<FakeLiveRepository>(clock);
    ServiceLocator locator;
    std::shared_ptr<LiveSession> session = std::make_shared<LiveSession>();
    std::function<std::shared_ptr<LiveBloc>()> make = [this] { return locator.get<LiveBloc>(); };
};

TEST_F(KeptLiveBlocTest, VisitsShareOneControllerUntilItIsReset) {
    session->reset(); // an empty slot: nothing to do
    EXPECT_FALSE(session->hasBloc());

    // No start event is added here: the success state below shows that take itself starts what it
    // makes.
    const auto first = session->take(make);
    drainEvents();
    ASSERT_TRUE(first->state().isSuccess());
    EXPECT_EQ(session->take(make), first);
    EXPECT_EQ(repo->count("categories"), 1);

    session->reset();
    EXPECT_FALSE(session->hasBloc());
    // The test still holds this controller, so the slot letting go of it would not end it; reset
    // has to close it.
    EXPECT_TRUE(first->isClosed());
    const auto second = session->take(make);
    EXPECT_NE(second, first);
    drainEvents();
    EXPECT_EQ(repo->count("categories"), 2);
}

// What the app hands the screens: the live screen the session's kept controller, the mosaic one of its own;
// both draw flags as the preferences say. Without a session, each visit gets a new started controller.
TEST_F(KeptLiveBlocTest, TheLiveScreenGetsTheKeptControllerAndTheMosaicItsOwn) {
    ServiceLocator& app = serviceLocator();
    // This locator is shared by the whole process. It is emptied first to drop earlier
    // registrations, and again at the end because the factory below captures this fixture.
    app.reset();
    app.registerSingleton<PreferencesStore>(prefs);
    app.registerFactory<LiveBloc>([this] { return locator.get<LiveBloc>(); });
    CountryDetector::setEnabled(*prefs, false);

    const auto unkept = wiredDependencies<LiveScreenController>().bloc;
    ASSERT_TRUE(unkept);
    // The first controller is still held, so a different pointer does mean a different object.
    EXPECT_NE(wiredDependencies<LiveScreenController>().bloc, unkept);
    drainEvents();
    EXPECT_TRUE(unkept->state().isSuccess()) << "started as a kept one is";

    app.registerSingleton<LiveSession>(session);
    const auto screen = wiredDependencies<LiveScreenController>();
    ASSERT_TRUE(screen.bloc);
    // The maker is empty: the wiring has already filled the slot, so take has nothing to make.
    EXPECT_EQ(screen.bloc, session->take({}));
    EXPECT_EQ(wiredDependencies<LiveScreenController>().bloc, screen.bloc);
    EXPECT_FALSE(screen.flagsEnabled);

    const auto mosaic = wiredDependencies<MosaicController>();
    ASSERT_TRUE(mosaic.bloc);
    EXPECT_NE(mosaic.bloc, screen.bloc);
    EXPECT_FALSE(mosaic.flagsEnabled);
    EXPECT_FALSE(mosaic.playback) << "no playback state registered";
    app.reset();
}

// The container's rows: a new controller per request over the real catalogue, and the sign-in controller
// dropping the kept one at sign-out and at a switch of profile.
TEST(KeptLiveBlocWiring, SignOutAndAProfileSwitchDropTheKeptController) {
    ConfiguredContainer app;
    ServiceLocator& locator = app.locator();
    registerUiControllers(locator);
    const qint64 id = seedDemoProfile(*locator.get<AppDatabase>(), *locator.get<PreferencesStore>());
    EXPECT_NE(locator.get<LiveBloc>(), locator.get<LiveBloc>());
    EXPECT_EQ(locator.get<ZappingService>(), locator.get<ZappingService>());

    auto auth = locator.get<AuthBloc>();
    auto session = locator.get<LiveSession>();
    EXPECT_EQ(locator.get<LiveSession>(), session);
    const auto make = [&locator] { return locator.get<LiveBloc>(); };
    // Each row finds the slot empty, the second because the first event emptied it, so take makes
    // a new controller both times.
    const AuthEvent events[] = {AuthLoggedOut{}, AuthProfileSwitched{id}};
    for (const AuthEvent& event : events) {
        SCOPED_TRACE(event.index());
        const auto kept = session->take(make);
        ASSERT_TRUE(spinUntil([&] { return kept->state().isSuccess(); }));
        EXPECT_FALSE(kept->state().fields().channels.isEmpty());
        auth->add(event);
        ASSERT_TRUE(spinUntil([&] { return auth->isIdle(); }));
        EXPECT_FALSE(session->hasBloc());
        EXPECT_TRUE(kept->isClosed());
    }
    drainEvents();
}

} // namespace
