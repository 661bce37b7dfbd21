/*
 * Builds an HttpClient whose three interceptors refuse plain http to listed hosts, scrub failures
 * and turn them into exceptions with French messages. The certificate pinner made from the
 * configuration is shared by the client's peer check, the security step and the error step, so
 * they judge a host by the same pins. A request passes the security step, which sets its headers;
 * a failure meets the security step first and the error step last. That order matters, because the
 * error step raises on each failure it is given, so scrubbing has to happen before it.
 */
#include "core/network/network_module.h"

#include "core/errors/exceptions.h"
#include "core/network/certificate_pinner.h"
#include "core/network/http_client.h"
#include "platform/deployment_config.h"

const QByteArray NetworkModule::kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 "
    "Safari/537.36";

namespace {

// The fallback text for failures that have no message of their own in exceptionFor, such as a
// cancelled request.
const QString kUnexpected = QStringLiteral("Erreur réseau inattendue.\nVérifiez votre connexion internet.");

} // namespace

QSet<QString> NetworkModule::httpsOnlyHosts(const DeploymentConfig& config) {
    QSet<QString> hosts;
    for (const auto& h : config.httpsOnlyHosts) hosts.insert(h);
    hosts.insert(config.accountHost);
    hosts.insert(config.tmdbApiHost);
    hosts.insert(config.tmdbImageHost);
    // The configuration holds a whole address here, so only its host goes into the set.
    hosts.insert(QUrl(config.geoPrimaryUrl).host());
    // A host left empty in the configuration, or an address without one, adds an empty string; it
    // is taken out so that it does not count as a listed host.
    hosts.remove(QString());
    return hosts;
}

std::shared_ptr<HttpClient> NetworkModule::buildHttpClient() {
    return buildHttpClient(DeploymentConfig::current(), HttpClientOptions{});
}

// Headers, time-outs, the peer check and the transfer thread setting are overwritten whatever the
// caller put in them; the clock and the extra CA certificates are kept.
std::shared_ptr<HttpClient> NetworkModule::buildHttpClient(const DeploymentConfig& config, HttpClientOptions options) {
    auto pinner = std::make_shared<const CertificatePinner>(config.certificatePins);
    options.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    options.connectTimeout = std::chrono::seconds(30);
    options.sendTimeout = std::chrono::milliseconds(0);
    options.receiveTimeout = std::chrono::seconds(60);
    // The pinner is captured by value as a shared pointer, so it lives as long as the client that
    // calls this check.
    options.peerCheck = [pinner](const QList<QSslCertificate>& chain, const QString& host) {
        return pinner->acceptsChain(chain, host);
    };
    // Time-outs on another clock (tests) keep every request on the client's thread, where that clock runs.
    options.transferThread = !options.clock;
    // The options are moved from here on, so the clock has to be looked at before this line.
    auto client = std::make_shared<HttpClient>(std::move(options));
    client->addInterceptor(std::make_shared<_SecurityInterceptor>(httpsOnlyHosts(config), pinner));
    client->addInterceptor(std::make_shared<_LogInterceptor>());
    client->addInterceptor(std::make_shared<_ErrorInterceptor>(pinner));
    return client;
}

// ---- security ------------------------------------------------------------------------------------------

_SecurityInterceptor::_SecurityInterceptor(QSet<QString> httpsOnlyHosts,
                                           std::shared_ptr<const CertificatePinner> pinner)
    : httpsOnlyHosts_(std::move(httpsOnlyHosts)), pinner_(std::move(pinner)) {}

QCoro::Task<InterceptorDecision> _SecurityInterceptor::onRequest(HttpRequest& request) {
    const QString host = request.url.host();
    if (httpsOnlyHosts_.contains(host) && request.url.scheme() != QLatin1String("https")) {
        co_return InterceptorDecision::refuse(
            HttpFailure(HttpFailureKind::cancel, request, "HTTPS required for " + host));
    }
    // setHeader replaces an earlier value, so a user agent set by the caller does not survive.
    request.setHeader("User-Agent", NetworkModule::kUserAgent);
    request.removeHeader("Referer");
    co_return InterceptorDecision::pass();
}

QCoro::Task<InterceptorDecision> _SecurityInterceptor::onError(HttpFailure& failure) {
    const QString host = failure.request.url.host();
    // The exception carries just the host, so it can leave before the failure is scrubbed.
    if (failure.isTlsError() && pinner_->isPinned(host)) throw CertificatePinningException(host);
    _sanitizeError(failure);
    co_return InterceptorDecision::pass();
}

void _SecurityInterceptor::_sanitizeError(HttpFailure& failure) { scrubFailure(failure); }

// ---- errors --------------------------------------------------------------------------------------------

_ErrorInterceptor::_ErrorInterceptor(std::shared_ptr<const CertificatePinner> pinner) : pinner_(std::move(pinner)) {}

// Looks at certificate causes before the kind, so a pinning error keeps its own exception whatever
// kind the failure was given.
std::exception_ptr _ErrorInterceptor::exceptionFor(const HttpFailure& failure) const {
    if (const auto pinning = failure.causeAs<CertificatePinningException>()) return std::make_exception_ptr(*pinning);
    const QString host = failure.request.url.host();
    if (failure.isTlsError() && pinner_->isPinned(host)) {
        return std::make_exception_ptr(CertificatePinningException(host));
    }
    switch (failure.kind) {
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
        return std::make_exception_ptr(
            NetworkException("Le serveur ne répond pas.\nVérifiez votre connexion ou essayez avec un VPN."));
    case HttpFailureKind::badResponse: {
        // A failure without a response gives no status: 503 reads "Erreur serveur (503)", none
        // reads "Erreur serveur (null)", and the exception's status stays empty.
        const std::optional<int> status =
            failure.response ? std::optional<int>(failure.response->statusCode) : std::nullopt;
        const QString shown = status ? QString::number(*status) : QStringLiteral("null");
        return std::make_exception_ptr(
            ServerException("Erreur serveur (" + shown + ").\nRéessayez ou vérifiez votre connexion.", status));
    }
    case HttpFailureKind::connectionError: {
        const QString cause = failure.causeText();
        if (cause.contains("Failed host lookup") || cause.contains("getaddrinfo")) {
            return std::make_exception_ptr(NetworkException(
                "Serveur introuvable.\nVérifiez l'URL ou activez votre VPN (serveur peut-être bloqué par votre FAI)."));
        }
        return std::make_exception_ptr(
            NetworkException("Connexion impossible au serveur.\nVérifiez votre connexion internet et votre VPN."));
    }
    case HttpFailureKind::tooLarge:
    case HttpFailureKind::tooLong:
        // The refusal itself, which the screens tell in the user's words.
        if (failure.cause) return failure.cause;
        break;
    case HttpFailureKind::badCertificate:
    case HttpFailureKind::cancel:
    case HttpFailureKind::unknown: break;
    }
    return std::make_exception_ptr(NetworkException(kUnexpected));
}

QCoro::Task<InterceptorDecision> _ErrorInterceptor::onError(HttpFailure& failure) {
    std::rethrow_exception(exceptionFor(failure));
    // Not reached, but the co_return makes this function a coroutine, so the exception surfaces
    // when the task is awaited and not at the call.
    co_return InterceptorDecision::pass();
}
