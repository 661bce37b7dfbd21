#pragma once

#include "features/auth/presentation/provider_session.h"

#include <functional>
#include <memory>

class ProviderService;

// The sign-in controller's view of the shared provider service.
class ProviderServiceSession final : public ProviderSession {
public:
    // The service is looked up at first use (it is made after the sign-in controller).
    explicit ProviderServiceSession(std::function<std::shared_ptr<ProviderService>()> resolve)
        : resolve_(std::move(resolve)) {}
    void invalidate() override;

private:
    std::function<std::shared_ptr<ProviderService>()> resolve_;
};
