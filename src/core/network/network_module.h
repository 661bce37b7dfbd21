#pragma once

#include "core/network/interceptor.h"

#include <QSet>
#include <QString>

#include <memory>

class CertificatePinner;
class HttpClient;
struct DeploymentConfig;
struct HttpClientOptions;

// Builds the shared provider HTTP client: JSON headers, connect 30 s, receive 60 s, then the security,
// log and error steps. Pins of the deployment are checked on every verified TLS connection.
class NetworkModule {
public:
    static std::shared_ptr<HttpClient> buildHttpClient();
    // Same, from a given deployment and base options (tests add their CA and clock here).
    static std::shared_ptr<HttpClient> buildHttpClient(const DeploymentConfig& config, HttpClientOptions options);

    // Hosts never reached over plain http: the configured list plus the account, TMDB and primary
    // geolocation hosts.
    static QSet<QString> httpsOnlyHosts(const DeploymentConfig& config);

    static const QByteArray kUserAgent;
};

// Refuses plain http towards the HTTPS-only hosts, sets the browser user agent, drops "Referer", turns TLS
// failures of pinned hosts into CertificatePinningException and scrubs every failure of its secrets.
class _SecurityInterceptor final : public Interceptor {
public:
    _SecurityInterceptor(QSet<QString> httpsOnlyHosts, std::shared_ptr<const CertificatePinner> pinner);
    QCoro::Task<InterceptorDecision> onRequest(HttpRequest& request) override;
    QCoro::Task<InterceptorDecision> onError(HttpFailure& failure) override;

    static void _sanitizeError(HttpFailure& failure);

private:
    QSet<QString> httpsOnlyHosts_;
    std::shared_ptr<const CertificatePinner> pinner_;
};

// Passes everything on and writes nothing: request addresses and bodies are never logged.
class _LogInterceptor final : public Interceptor {};

// Turns every failure into the data layer's exception with its French message; always raises.
class _ErrorInterceptor final : public Interceptor {
public:
    explicit _ErrorInterceptor(std::shared_ptr<const CertificatePinner> pinner);
    QCoro::Task<InterceptorDecision> onError(HttpFailure& failure) override;

    // The exception for a failure (thrown by onError).
    std::exception_ptr exceptionFor(const HttpFailure& failure) const;

private:
    std::shared_ptr<const CertificatePinner> pinner_;
};
