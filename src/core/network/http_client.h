#pragma once

#include "core/network/http_failure.h"
#include "core/network/http_types.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class Interceptor;
class QNetworkAccessManager;

// Checks a chain the platform has already accepted for `host`; false refuses the connection.
using PeerCheck = std::function<bool(const QList<QSslCertificate>& chain, const QString& host)>;

struct HttpClientOptions {
    HttpHeaders headers;                             // added to every request that does not set them
    std::chrono::milliseconds connectTimeout{30000}; // 0: none
    std::chrono::milliseconds sendTimeout{0};
    std::chrono::milliseconds receiveTimeout{60000};
    // Further CA certificates trusted besides the system's (tests trust their own CA this way); the
    // platform's chain and host-name verification always runs.
    QList<QSslCertificate> extraCaCertificates;
    // Runs after the platform's verification succeeded; can only refuse (certificate pins).
    PeerCheck peerCheck;
    std::shared_ptr<Clock> clock; // time-outs; the system clock when empty
    // Requests marked `offThread` are received on a thread of this client's own (the app's clients, on the
    // system clock); without it every request is received on the client's thread.
    bool transferThread = false;
};

class TransferThread;

// One QNetworkAccessManager with an interceptor chain, failure kinds, per-request time-outs, streamed
// bodies and cancellation. Statuses outside 200-299 fail with kind badResponse (the response attached).
// Every failure a caller receives is an HttpFailure whose request is scrubbed of secrets.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return interceptors_; }
    const HttpClientOptions& options() const { return options_; }

    // Throws HttpFailure.
    QCoro::Task<HttpResponse> fetch(HttpRequest request);
    QCoro::Task<HttpResponse> get(QUrl url, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, QByteArray contentType = "application/json",
                                   RequestOptions options = {});

    // Sends the request as it stands, without interceptors (an interceptor replaying a request uses it
    // through fetch; this is the transport step only).
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    QCoro::Task<HttpResponse> runErrorChain(HttpFailure failure);

    friend class TransferThread;

    HttpClientOptions options_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<TransferThread> transfer_; // made at the first offThread request
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
};

// Removes secrets from a failure: secret query values and credential path segments become
// "***REDACTED***", user info leaves the address, and the credential headers are dropped from the request
// (and "set-cookie" from the response).
void scrubFailure(HttpFailure& failure);
QUrl scrubUrl(const QUrl& url);
