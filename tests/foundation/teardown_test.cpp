#include "core/di/service_locator.h"
#include "core/theme/theme_manager.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Stands for every service made for the application's event loop: it must go while the application exists.
struct NeedsTheApplication {
    ~NeedsTheApplication() {
        if (QCoreApplication::instance()) return;
        std::fputs("a service outlived the application\n", stderr);
        std::abort();
    }
};

} // namespace

// A program of its own, so that nothing has read the interface language before the container exists: the
// language is then made after the container and, were the container left to the static destructors, would go
// before the theme manager that gives it back at exit, which would then write a destroyed string (a freed one
// when nothing else shares it: a corrupted heap in an optimised build). The tests' main empties the container
// when the tests end, as the application's does when its event loop ends; the check is what the process does
// after this test.
TEST(Teardown, ServicesLeftInTheContainerGoWhileTheApplicationExists) {
    serviceLocator().reset();
    auto preferences = std::make_shared<PreferencesStore>();
    preferences->setString("app_locale", "ar");
    serviceLocator().registerSingleton<PreferencesStore>(preferences);
    serviceLocator().registerLazySingleton<ThemeManager>(
        [] { return std::make_shared<ThemeManager>(serviceLocator().get<PreferencesStore>()); });
    serviceLocator().registerLazySingleton<NeedsTheApplication>([] { return std::make_shared<NeedsTheApplication>(); });
    serviceLocator().get<NeedsTheApplication>();
    serviceLocator().get<ThemeManager>();
    EXPECT_EQ(S::installedLanguage(), "ar");
}
