/*
 * Awaits the app's active profile row and repackages it as the ProviderProfile the provider layer
 * takes. The provider must not be null, and its exceptions reach the caller.
 */
#include "core/providers/active_profile_source.h"

#include "core/auth/active_profile_provider.h"

ActiveProfileSource::ActiveProfileSource(std::shared_ptr<ActiveProfileProvider> provider)
    : provider_(std::move(provider)) {}

QCoro::Task<ProviderProfile> ActiveProfileSource::requireActiveProfile() {
    const ProfileData row = co_await provider_->requireActiveProfile();
    co_return ProviderProfile{static_cast<int>(row.id), row.url,       row.username, row.password,
                              row.profileType,          row.macAddress};
}
