#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class ApiClient;
struct StartupHooks;

// What start-up asks of the account sync and of the update check. Until those services exist the idle
// forms stand in: start-up binds to these and never waits for either.
class PeriodicSync {
public:
    virtual ~PeriodicSync() = default;
    virtual void startPeriodicSync() = 0;
};

class UpdateCheck {
public:
    virtual ~UpdateCheck() = default;
    virtual QCoro::Task<> checkForUpdate() = 0;
};

class IdlePeriodicSync final : public PeriodicSync {
public:
    void startPeriodicSync() override {}
};

class IdleUpdateCheck final : public UpdateCheck {
public:
    QCoro::Task<> checkForUpdate() override { co_return; }
};

// Binds start-up step 11: signed in to the account service (an access token is stored) starts the
// periodic sync; the update check starts either way.
void bindBackendServices(StartupHooks& hooks, std::function<std::shared_ptr<ApiClient>()> apiClient,
                         std::shared_ptr<PeriodicSync> sync, std::shared_ptr<UpdateCheck> updates);
