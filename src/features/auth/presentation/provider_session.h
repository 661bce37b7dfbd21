#pragma once

#include <QCoro/QCoroTask>

// What the sign-in controller needs of the provider cache: drop the cached client, and build the
// client of the active profile (signing in to its server where the kind requires it).
class ProviderSession {
public:
    virtual ~ProviderSession() = default;
    virtual void invalidate() = 0;
    virtual QCoro::Task<> connect() = 0;
};
