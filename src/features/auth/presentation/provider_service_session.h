#pragma once

#include "features/auth/presentation/provider_session.h"

#include <memory>

class ProviderService;

// The sign-in controller's view of the shared provider service.
class ProviderServiceSession final : public ProviderSession {
public:
    explicit ProviderServiceSession(std::shared_ptr<ProviderService> service) : service_(std::move(service)) {}
    void invalidate() override;
    QCoro::Task<> connect() override;

private:
    std::shared_ptr<ProviderService> service_;
};
