#pragma once

#include "core/services/update_info.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ApiClient;
struct StartupHooks;

// What start-up asks of the account sync and of the update check; start-up never waits for either.
class PeriodicSync {
public:
    virtual ~PeriodicSync() = default;
    virtual void startPeriodicSync() = 0;
};

class UpdateCheck {
public:
    virtual ~UpdateCheck() = default;
    virtual QCoro::Task<std::optional<UpdateInfo>> checkForUpdate() = 0;
};

// Binds start-up step 11: signed in to the account service (an access token is stored) starts the
// periodic sync; the update check starts either way and an offered version is logged.
void bindBackendServices(StartupHooks& hooks, std::function<std::shared_ptr<ApiClient>()> apiClient,
                         std::function<std::shared_ptr<PeriodicSync>()> sync,
                         std::function<std::shared_ptr<UpdateCheck>()> updates);
