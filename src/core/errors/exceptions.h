#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// Captures the stack where it is made, since C++ exceptions carry none.
QStringList captureStack(int skipFrames = 1);

// Base of the data layer's typed exceptions. `message()` is the French text shown to the user,
// `toString()` the text form with the type's prefix.
class KrvException : public std::exception {
public:
    KrvException();
    virtual QString toString() const = 0;
    const QStringList& stack() const { return stack_; }
    const char* what() const noexcept override;

private:
    QStringList stack_;
    mutable QByteArray what_;
};

class NetworkException : public KrvException {
public:
    explicit NetworkException(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    QString toString() const override { return "NetworkException: " + message_; }

private:
    QString message_;
};

// The account service has no usable host in this installation: nothing was sent, so neither the
// connection nor a VPN is to blame.
class ServiceNotConfiguredException : public NetworkException {
public:
    using NetworkException::NetworkException;
    QString toString() const override { return "ServiceNotConfiguredException: " + message(); }
};

class ServerException : public KrvException {
public:
    explicit ServerException(QString message, std::optional<int> statusCode = std::nullopt)
        : message_(std::move(message)), statusCode_(statusCode) {}
    const QString& message() const { return message_; }
    std::optional<int> statusCode() const { return statusCode_; }
    QString toString() const override {
        return "ServerException[" + (statusCode_ ? QString::number(*statusCode_) : QStringLiteral("null")) +
               "]: " + message_;
    }

private:
    QString message_;
    std::optional<int> statusCode_;
};

class AuthException : public KrvException {
public:
    explicit AuthException(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    QString toString() const override { return "AuthException: " + message_; }

private:
    QString message_;
};

class CertificatePinningException : public KrvException {
public:
    explicit CertificatePinningException(QString host) : host_(std::move(host)) {}
    const QString& host() const { return host_; }
    QString toString() const override {
        return "CertificatePinningException: Le certificat de " + host_ +
               " ne correspond pas au pin attendu. Connexion refusée (possible attaque MITM).";
    }

private:
    QString host_;
};

// The text form of any caught error: a KrvException's own form, else what() of a std::exception.
QString errorText(const std::exception& error);
QString errorText(std::exception_ptr error);
