#pragma once

#include "core/network/http_types.h"

#include <QList>
#include <QSslError>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

enum class HttpFailureKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    // The answer went past the request's byte ceiling or its overall time ceiling (RequestOptions).
    tooLarge,
    tooLong,
    unknown,
};

QString toString(HttpFailureKind kind);

// The transport's own error, as the cause of a failure. Its text never holds the request's address.
class TransportException : public std::runtime_error {
public:
    TransportException(const QString& text, int networkError)
        : std::runtime_error(text.toStdString()), networkError_(networkError) {}
    int networkError() const { return networkError_; } // QNetworkReply::NetworkError
    QString text() const { return QString::fromStdString(what()); }

private:
    int networkError_;
};

// A TLS handshake or certificate error (the platform refused the peer's chain or host name).
class TlsException : public TransportException {
public:
    TlsException(const QString& text, int networkError, QList<QSslError> errors = {})
        : TransportException(text, networkError), errors_(std::move(errors)) {}
    const QList<QSslError>& errors() const { return errors_; }

private:
    QList<QSslError> errors_;
};

// What a request that did not succeed delivers: its kind, its cause and the request (scrubbed of secrets
// before it reaches a caller), and the response when the server answered with an error status.
class HttpFailure : public std::exception {
public:
    HttpFailure(HttpFailureKind kind, HttpRequest request, QString message = {}, std::exception_ptr cause = nullptr,
                std::optional<HttpResponse> response = std::nullopt);

    HttpFailureKind kind = HttpFailureKind::unknown;
    HttpRequest request;
    QString message;
    std::exception_ptr cause;
    std::optional<HttpResponse> response;

    // The text form of the cause ("" when there is none).
    QString causeText() const;
    bool isTlsError() const;
    // A copy of the cause when it is of type E.
    template <class E>
    std::optional<E> causeAs() const {
        if (!cause) return std::nullopt;
        try {
            std::rethrow_exception(cause);
        } catch (const E& e) { return e; } catch (...) {
        }
        return std::nullopt;
    }

    // Kind and message only: never the address, a header or a body.
    const char* what() const noexcept override;

private:
    mutable QByteArray what_;
};

// The error a caller reports: the data layer's exception an HttpFailure carries as its cause (what the
// error step of the provider client raised), else the error itself.
inline std::exception_ptr reportedError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        if (failure.cause) return failure.cause;
    } catch (...) {}
    return error;
}
