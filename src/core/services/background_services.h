#pragma once

#include <QCoro/QCoroTask>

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
