/*
 * Checks the container's rules for building, sharing and destroying services, first with small
 * local types and then with the application's own registrations. The type is the key: a
 * registration fixes when an instance is made, get() makes or returns it, and buildOrder() records
 * what the locator built on demand as a singleton. Destruction follows that record backwards, so
 * several assertions depend on which get() ran first.
 */
#include "core/di/service_locator.h"
#include "core/state/inactivity_service.h"
#include "core/state/playback_state.h"
#include "platform/preferences_store.h"
#include "support/configured_container.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
struct Single {
    int id = 0;
};
struct Made {
    int id = 0;
};
struct Repository {
    virtual ~Repository() = default;
    virtual int answer() const = 0;
};
struct RepositoryImpl final : Repository {
    explicit RepositoryImpl(std::shared_ptr<Single> s) : single(std::move(s)) {}
    int answer() const override { return 42; }
    std::shared_ptr<Single> single;
};
} // namespace

TEST(ServiceLocator, LifetimesAndLaziness) {
    ServiceLocator locator;
    int built = 0;
    locator.registerLazySingleton<Single>([&] {
        ++built;
        return std::make_shared<Single>();
    });
    locator.registerFactory<Made>([] { return std::make_shared<Made>(); });
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(locator.isBuilt<Single>());
    EXPECT_EQ(locator.get<Single>(), locator.get<Single>());
    EXPECT_EQ(built, 1);
    // Both pointers live until the comparison ends, so two separate objects cannot show the same
    // address by reuse.
    EXPECT_NE(locator.get<Made>(), locator.get<Made>());
    // A factory hands its instance over and keeps none, so two calls to get() still leave nothing
    // built.
    EXPECT_FALSE(locator.isBuilt<Made>());
    EXPECT_THROW(locator.registerFactory<Made>([] { return std::make_shared<Made>(); }), ServiceLocatorException);
    EXPECT_THROW(locator.get<int>(), ServiceLocatorException);
}

TEST(ServiceLocator, InterfacesResolveToImplementationsBuildingCollaboratorsFirst) {
    ServiceLocator locator;
    auto pre = std::make_shared<Made>();
    locator.registerSingleton<Made>(pre);
    locator.registerLazySingleton<Single>([] { return std::make_shared<Single>(); });
    // The factory asks the locator again while Repository is being built, so Single is finished
    // and recorded first.
    locator.registerLazySingleton<Repository>(
        [&locator] { return std::make_shared<RepositoryImpl>(locator.get<Single>()); });
    EXPECT_TRUE(locator.isBuilt<Made>());
    EXPECT_EQ(locator.get<Made>(), pre);
    EXPECT_EQ(locator.get<Repository>()->answer(), 42);
    // Made was handed in ready, so it is absent from the record; the ASSERT also guards the
    // indexing below.
    ASSERT_EQ(locator.buildOrder().size(), 2u);
    EXPECT_TRUE(locator.buildOrder()[0].contains("Single"));
    EXPECT_TRUE(locator.buildOrder()[1].contains("Repository"));
}

// A service may use in its destructor what it was built with, so the last built goes first, whatever the
// order of registration; the container is then empty.
namespace {
template <int N>
struct Noted {
    // Must still be alive when the instance is destroyed; the test calls reset() while the vector
    // exists.
    std::vector<int>* gone;
    ~Noted() { gone->push_back(N); }
};
} // namespace

TEST(ServiceLocator, ResetDestroysTheLastBuiltFirst) {
    ServiceLocator locator;
    std::vector<int> gone;
    locator.registerLazySingleton<Noted<1>>([&] { return std::make_shared<Noted<1>>(&gone); });
    locator.registerLazySingleton<Noted<2>>([&] { return std::make_shared<Noted<2>>(&gone); });
    locator.registerLazySingleton<Noted<3>>([&] {
        locator.get<Noted<2>>();
        return std::make_shared<Noted<3>>(&gone);
    });
    locator.get<Noted<3>>(); // builds 2, then 3
    locator.get<Noted<1>>();
    locator.reset();
    // Built 2, 3, 1, so destroyed 1, 3, 2; undoing the registration order would have given 3, 2,
    // 1.
    EXPECT_EQ(gone, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(locator.isRegistered<Noted<1>>());
    EXPECT_TRUE(locator.buildOrder().empty());
}

TEST(ConfigureDependencies, OnlyThePreferencesStoreExistsAfterRegistration) {
    ConfiguredContainer app;
    ServiceLocator& locator = app.locator();
    EXPECT_TRUE(locator.isBuilt<PreferencesStore>());
    EXPECT_EQ(locator.buildOrder().size(), 0u); // nothing lazy was built
    EXPECT_EQ(locator.lifetimeOf<PreferencesStore>(), ServiceLocator::Lifetime::Singleton);
    EXPECT_FALSE(locator.isBuilt<InactivityService>());
    EXPECT_FALSE(locator.isBuilt<PlaybackState>());
    // Stays after the checks above, because this first get() builds the service.
    EXPECT_EQ(locator.get<InactivityService>(), locator.get<InactivityService>());
    EXPECT_EQ(locator.get<PreferencesStore>()->filePath(), QDir(app.rootPath()).filePath("AppData/preferences.json"));
}
