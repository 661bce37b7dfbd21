/*
 * Checks the start-up step for the account services: a stored token starts periodic sync, the
 * update check runs beside start-up, and an exception is logged rather than passed on. The tests
 * take their hooks from bindBackendServices and run initBackendServices against the local server.
 */
#include "sync_fixture.h"

#include "core/di/startup_hooks.h"
#include "core/di/startup_sequence.h"
#include "core/services/update_service.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;

namespace {

class BackendServicesTest : public SyncTest {
protected:
    StartupHooks hooks() {
        StartupHooks h;
        // The lambdas hold their own shared pointers, so the hooks don't depend on the fixture
        // object.
        auto client = api;
        auto s = sync;
        auto u = updates;
        bindBackendServices(
            h, [client] { return client; }, [s] { return s; }, [u] { return u; });
        return h;
    }
    void SetUp() override {
        // The base creates api, which UpdateService takes, so it goes first.
        SyncTest::SetUp();
        updates = std::make_shared<UpdateService>(api, preferences, clock);
    }
    std::shared_ptr<UpdateService> updates;
};

} // namespace

TEST_F(BackendServicesTest, AStoredTokenStartsTheTimerAndNothingWaitsForTheServer) {
    server.route("GET", "/api/updates/check", TestResponse::silent());
    signIn();

    LogCapture log;
    auto startup = startTask(initBackendServices(hooks()));
    // Start-up goes on while the update check still waits for its answer.
    ASSERT_TRUE(spinUntil([&] { return startup->done && server.requestCount("/api/updates/check") == 1; }));
    EXPECT_EQ(log.lines(), QStringList{"[MAIN] SyncService started (user authenticated)"});
    EXPECT_TRUE(sync->isPeriodicSyncActive());
    EXPECT_EQ(clock->pendingDelays().back(), 300s);
}

TEST_F(BackendServicesTest, AnOfferIsLoggedAndAThrowingStepIsDeferred) {
    server.route("GET", "/api/updates/check",
                 TestResponse::json(R"({"data":{"updateAvailable":true,"latestVersion":"9.1.0","forceUpdate":true}})"));
    LogCapture log;
    runTask(initBackendServices(hooks()));
    ASSERT_TRUE(spinUntil([&] { return log.count("[MAIN] Update available: ") == 1; }));
    EXPECT_EQ(log.lines(), QStringList{"[MAIN] Update available: 9.1.0 (required)"});
    // No signIn in this test: the update check works without a token, while the timer stays off.
    EXPECT_FALSE(sync->isPeriodicSyncActive());

    StartupHooks throwing = hooks();
    throwing.isAccountAuthenticated = []() -> QCoro::Task<bool> {
        throw NetworkException("down");
        // The co_return after it makes this lambda a coroutine, so the exception travels in the
        // task and surfaces where that is awaited.
        co_return false;
    };
    runTask(initBackendServices(throwing));
    EXPECT_EQ(log.count("[MAIN] Backend services init deferred: "), 1);
}
