#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancelToken;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Header helpers: names compare without regard to case.
namespace http_headers {
QByteArray value(const HttpHeaders& headers, const QByteArray& name);
bool contains(const HttpHeaders& headers, const QByteArray& name);
void set(HttpHeaders& headers, const QByteArray& name, const QByteArray& value); // replaces every earlier value
void remove(HttpHeaders& headers, const QByteArray& name);
} // namespace http_headers

// Per-request settings; unset time-outs fall back to the client's base options.
struct RequestOptions {
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // Hands the caller the transport failure itself (its kind and cause), without the error handlers.
    // The failure is still scrubbed of secrets.
    bool rawFailure = false;
    std::shared_ptr<CancelToken> cancelToken;
    // Streamed body: each received piece goes here instead of into the response's body.
    std::function<void(const QByteArray&)> onChunk;
    // Bytes of the body received so far and its length (-1 when the server sends none).
    std::function<void(qint64 received, qint64 total)> onProgress;
    // A body of megabytes (a whole catalogue): received on the client's transfer thread when it has one
    // (see HttpClientOptions::transferThread), so the caller's thread only gets the finished response.
    // `onChunk` then runs on that thread; `onProgress` still on the caller's, a few times a second.
    bool offThread = false;
    // Off: the body stays bytes even when the server declares JSON (the caller reads it its own way).
    bool decodeJson = true;
    // A server that keeps sending is not read until memory runs out: past this many bytes of body (0: no
    // ceiling), or this long from the start of the request whatever arrives, the answer is refused. Every
    // request starts with the ceiling of a small answer (an account, a category list, a guide row, a probe);
    // only a whole list raises it.
    static constexpr qint64 kSmallAnswerBytes = qint64(16) << 20;
    static constexpr std::chrono::milliseconds kSmallAnswerTime = std::chrono::minutes(2);
    qint64 maxBodyBytes = kSmallAnswerBytes;
    std::optional<std::chrono::milliseconds> totalTimeout = kSmallAnswerTime;
    // Free-form marks that interceptors put on a request (for example "a replay after a token refresh").
    QVariantMap extra;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    RequestOptions options;

    QByteArray header(const QByteArray& name) const { return http_headers::value(headers, name); }
    void setHeader(const QByteArray& name, const QByteArray& value) { http_headers::set(headers, name, value); }
    void removeHeader(const QByteArray& name) { http_headers::remove(headers, name); }
};

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;
    // The decoded body when the server declared JSON and it parsed; undefined otherwise.
    QJsonValue json = QJsonValue(QJsonValue::Undefined);
    HttpRequest request;

    QByteArray header(const QByteArray& name) const { return http_headers::value(headers, name); }
};
