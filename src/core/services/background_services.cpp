/*
 * Fills three start-up hooks with callbacks that call the given factories only when a hook runs,
 * so binding itself creates no service.
 */
#include "core/services/background_services.h"

#include "core/di/startup_hooks.h"
#include "core/network/api_client.h"
#include "platform/log.h"

namespace {

// Takes the pointer by value, which keeps the checker alive across the await.
QCoro::Task<> checkAndLog(std::shared_ptr<UpdateCheck> updates) {
    const auto offered = co_await updates->checkForUpdate();
    if (!offered) co_return;
    klog::line(QStringLiteral("[MAIN] Update available: %1%2")
                   .arg(offered->latestVersion, offered->forceUpdate ? QStringLiteral(" (required)") : QString()));
}

} // namespace

void bindBackendServices(StartupHooks& hooks, std::function<std::shared_ptr<ApiClient>()> apiClient,
                         std::function<std::shared_ptr<PeriodicSync>()> sync,
                         std::function<std::shared_ptr<UpdateCheck>()> updates) {
    hooks.isAccountAuthenticated = [apiClient]() -> QCoro::Task<bool> {
        // Captures belong to the lambda object, not the coroutine frame, so the factory is used
        // before the co_await and the client is held in a local.
        const auto client = apiClient();
        co_return co_await client->isAuthenticated();
    };
    hooks.startPeriodicSync = [sync] { sync()->startPeriodicSync(); };
    hooks.checkForUpdate = [updates] { return checkAndLog(updates()); };
}
