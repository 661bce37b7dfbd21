#include "core/di/service_locator.h"

#include <gtest/gtest.h>

namespace {
struct Single { int id = 0; };
struct Made { int id = 0; };
}

TEST(ServiceLocator, LifetimesAndLaziness) {
    ServiceLocator locator;
    int built = 0;
    locator.registerLazySingleton<Single>([&] { ++built; return std::make_shared<Single>(); });
    locator.registerFactory<Made>([] { return std::make_shared<Made>(); });
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(locator.isBuilt<Single>());
    EXPECT_EQ(locator.get<Single>(), locator.get<Single>());
    EXPECT_EQ(built, 1);
    EXPECT_NE(locator.get<Made>(), locator.get<Made>());
    EXPECT_FALSE(locator.isBuilt<Made>());
    EXPECT_THROW(locator.registerFactory<Made>([] { return std::make_shared<Made>(); }), ServiceLocatorException);
}
