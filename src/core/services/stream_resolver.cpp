/*
 * Portal placeholders are exchanged for a real address by the streaming provider, addresses with
 * credential placeholders are filled in from the active profile, and all others pass through
 * without a profile being read.
 */
#include "core/services/stream_resolver.h"

#include "core/auth/active_profile_provider.h"
#include "core/providers/provider_service.h"
#include "core/providers/provider_type.h"
#include "core/providers/stalker_provider.h"
#include "core/providers/stream_url_builder.h"

StreamResolver::StreamResolver(std::shared_ptr<ActiveProfileProvider> profiles,
                               std::shared_ptr<ProviderService> providers)
    : profiles_(std::move(profiles)), providers_(std::move(providers)) {}

QCoro::Task<QString> StreamResolver::resolve(QString address) {
    // The portal form is tested first and ends inside this branch. Without a provider service it
    // is treated like any other address below.
    if (providers_ && StalkerProvider::isPlaceholder(address)) {
        const std::optional<ProfileData> profile = co_await profiles_->getActiveProfileOrNull();
        // With no profile, or one of another type, the placeholder comes back unchanged and no
        // provider is asked for.
        if (!profile || ProviderType::fromString(profile->profileType) != ProviderType::stalker) co_return address;
        const std::shared_ptr<StreamingProvider> provider = co_await providers_->getProvider();
        co_return co_await provider->resolveStreamUrl(address);
    }
    if (!address.contains(StreamUrlBuilder::placeholder)) co_return address;
    const std::optional<ProfileData> profile = co_await profiles_->getActiveProfileOrNull();
    if (!profile) co_return address;
    co_return StreamUrlBuilder::restoreCredentials(address, profile->url, profile->username, profile->password);
}
