#include "features/auth/presentation/provider_service_session.h"

#include "core/providers/provider_service.h"

void ProviderServiceSession::invalidate() {
    if (auto service = resolve_()) service->invalidate();
}

QCoro::Task<> ProviderServiceSession::connect() {
    auto service = resolve_();
    if (!service) throw std::runtime_error("provider service unavailable");
    co_await service->getProvider();
}
