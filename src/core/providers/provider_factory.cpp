#include "core/providers/provider_factory.h"

#include "core/providers/fast_ogt_provider.h"
#include "core/providers/m3u_provider.h"
#include "core/providers/playlist_address.h"
#include "core/providers/stalker_provider.h"
#include "core/providers/xtream_provider.h"

namespace {

// The host with its port and then the address's path, where the port was taken out of it.
QString hostWithPort(const ProviderSettings& s) {
    const QString host = s.value(QStringLiteral("host"));
    const QString port = s.value(QStringLiteral("port"));
    return port.isEmpty() ? host : host + QLatin1Char(':') + port + s.value(QStringLiteral("path"));
}

} // namespace

std::shared_ptr<StreamingProvider> ProviderFactory::create(ProviderType type, const ProviderSettings& s,
                                                           std::shared_ptr<HttpClient> http) {
    switch (type) {
    case ProviderType::fastogt:
        return std::make_shared<FastOgtProvider>(std::move(http), hostWithPort(s), s.value(QStringLiteral("username")),
                                                 s.value(QStringLiteral("password")));
    case ProviderType::m3u:
        // The playlist address is kept with "{cred}" in place of its secret: put back only here, where it is fetched.
        return std::make_shared<M3uProvider>(
            std::move(http),
            PlaylistAddress::rebuild(s.value(QStringLiteral("url")), s.value(QStringLiteral("password"))));
    case ProviderType::stalker:
        return std::make_shared<StalkerProvider>(std::move(http), hostWithPort(s),
                                                 s.value(QStringLiteral("macAddress")));
    case ProviderType::xtream: break;
    }
    return std::make_shared<XtreamProvider>(std::move(http), s.value(QStringLiteral("host")),
                                            s.value(QStringLiteral("port")), s.value(QStringLiteral("username")),
                                            s.value(QStringLiteral("password")));
}
