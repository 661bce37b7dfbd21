#include "core/di/service_locator.h"
#include "core/errors/guarded_application.h"

#include <gtest/gtest.h>

// Every test binary runs with the app's application object (offscreen) so timers, sockets and
// coroutines work, and errors escaping event handlers behave as in the app.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    GuardedApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // The last test's services go now, as the app's do when its event loop ends.
    serviceLocator().reset();
    return failed;
}
