#pragma once

// What the sign-in controller needs of the provider cache: drop the cached client (the next catalogue call
// builds the active profile's own, signing in where the kind requires it).
class ProviderSession {
public:
    virtual ~ProviderSession() = default;
    virtual void invalidate() = 0;
};
