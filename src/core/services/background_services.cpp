#include "core/services/background_services.h"

#include "core/di/startup_hooks.h"
#include "core/network/api_client.h"

void bindBackendServices(StartupHooks& hooks, std::function<std::shared_ptr<ApiClient>()> apiClient,
                         std::shared_ptr<PeriodicSync> sync, std::shared_ptr<UpdateCheck> updates) {
    hooks.isAccountAuthenticated = [apiClient]() -> QCoro::Task<bool> {
        const auto client = apiClient();
        co_return co_await client->isAuthenticated();
    };
    hooks.startPeriodicSync = [sync] { sync->startPeriodicSync(); };
    hooks.checkForUpdate = [updates] { return updates->checkForUpdate(); };
}
