#include "features/auth/presentation/provider_service_session.h"

#include "core/providers/provider_service.h"

// Resolved anew at each call; without a service nothing is dropped.
void ProviderServiceSession::invalidate() {
    if (auto service = resolve_()) service->invalidate();
}
