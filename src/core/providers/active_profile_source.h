#pragma once

#include "core/providers/provider_profile_source.h"

#include <memory>

class ActiveProfileProvider;

// The provider service's view of the active profile, read through the app's ActiveProfileProvider
// (the "__SECURED__" marker resolved from the secure store).
class ActiveProfileSource final : public ProviderProfileSource {
public:
    explicit ActiveProfileSource(std::shared_ptr<ActiveProfileProvider> provider);
    QCoro::Task<ProviderProfile> requireActiveProfile() override;

private:
    std::shared_ptr<ActiveProfileProvider> provider_;
};
