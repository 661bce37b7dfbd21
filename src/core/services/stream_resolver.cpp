#include "core/services/stream_resolver.h"

#include "core/auth/active_profile_provider.h"
#include "core/providers/stream_url_builder.h"

StreamResolver::StreamResolver(std::shared_ptr<ActiveProfileProvider> profiles) : profiles_(std::move(profiles)) {}

QCoro::Task<QString> StreamResolver::resolve(QString address) {
    if (!address.contains(StreamUrlBuilder::placeholder)) co_return address;
    const std::optional<ProfileData> profile = co_await profiles_->getActiveProfileOrNull();
    if (!profile) co_return address;
    co_return StreamUrlBuilder::restoreCredentials(address, profile->url, profile->username, profile->password);
}
