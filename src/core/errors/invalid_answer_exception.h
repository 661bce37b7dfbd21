#pragma once

#include "core/errors/exceptions.h"

// The server answered with a success status but with something that is not what was asked for (a web
// page, a body cut short, text that is no list): nothing of it may replace what is stored.
class InvalidAnswerException : public ServerException {
public:
    explicit InvalidAnswerException(QString message = QStringLiteral("Réponse invalide du serveur"))
        : ServerException(std::move(message)) {}
    QString toString() const override { return "InvalidAnswerException: " + message(); }
};

// An answer refused past its byte or time ceiling: a server that keeps sending (filler, an endless body).
class OversizedAnswerException : public InvalidAnswerException {
public:
    explicit OversizedAnswerException(QString message) : InvalidAnswerException(std::move(message)) {}
    QString toString() const override { return "OversizedAnswerException: " + message(); }
};
