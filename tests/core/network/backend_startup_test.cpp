/*
 * Runs the backend start-up step for a signed-out and a signed-in user and checks what it sets
 * off. The services are reached through factories bound into a StartupHooks, so counting stubs
 * take the place of the real sync and update check, and the log is read for the messages. The
 * stored access token is the one thing that differs between the two passes.
 */
#include "core/di/startup_hooks.h"
#include "core/di/startup_sequence.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "core/services/background_services.h"
#include "platform/deployment_config.h"
#include "platform/secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

struct CountingSync final : PeriodicSync {
    int started = 0;
    void startPeriodicSync() override { ++started; }
};

struct CountingUpdates final : UpdateCheck {
    int checks = 0;
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdate() override {
        ++checks;
        co_return std::nullopt;
    }
};

} // namespace

TEST(BackendStartup, TheSyncStartsOnlyWithAStoredTokenAndTheUpdateCheckAlways) {
    for (const bool signedIn : {false, true}) {
        auto store = std::make_shared<MemorySecureStore>();
        if (signedIn) runTask(store->write(AccountTokens::kAccessToken, "tok"));
        auto client = std::make_shared<ApiClient>(std::make_shared<SecureStorage>(store), DeploymentConfig{},
                                                  HttpClientOptions{});
        auto sync = std::make_shared<CountingSync>();
        auto updates = std::make_shared<CountingUpdates>();
        StartupHooks hooks;
        bindBackendServices(
            hooks, [client] { return client; }, [sync] { return sync; }, [updates] { return updates; });

        LogCapture log;
        runTask(initBackendServices(hooks));
        // Work set off by the start-up may still sit in the event loop when its task ends, so it
        // is let through before anything is counted.
        drainEvents();
        EXPECT_EQ(log.count("[MAIN] SyncService started (user authenticated)"), signedIn ? 1 : 0);
        EXPECT_EQ(sync->started, signedIn ? 1 : 0);
        EXPECT_EQ(updates->checks, 1);
        EXPECT_EQ(log.count("[MAIN] Backend services init deferred"), 0);
    }
}
