#pragma once

#include <QString>

#include <exception>

// Failures of the domain layer; a repository makes one from an exception where the product says so.
class Failure : public std::exception {
public:
    explicit Failure(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    virtual QString typeName() const = 0;
    QString toString() const { return typeName() + ": " + message_; }
    const char* what() const noexcept override {
        what_ = toString().toUtf8();
        return what_.constData();
    }

private:
    QString message_;
    mutable QByteArray what_;
};

class NetworkFailure final : public Failure {
public:
    using Failure::Failure;
    QString typeName() const override { return QStringLiteral("NetworkFailure"); }
};

class AuthFailure final : public Failure {
public:
    using Failure::Failure;
    QString typeName() const override { return QStringLiteral("AuthFailure"); }
};

// Carries the error it was made from, so that a screen can still tell what kind of failure it was.
class UnknownFailure final : public Failure {
public:
    explicit UnknownFailure(QString message, std::exception_ptr cause = nullptr)
        : Failure(std::move(message)), cause_(std::move(cause)) {}
    QString typeName() const override { return QStringLiteral("UnknownFailure"); }
    std::exception_ptr cause() const { return cause_; }

private:
    std::exception_ptr cause_;
};
