#include "features/auth/presentation/provider_service_session.h"

#include "core/providers/provider_service.h"

void ProviderServiceSession::invalidate() { service_->invalidate(); }

QCoro::Task<> ProviderServiceSession::connect() { co_await service_->getProvider(); }
