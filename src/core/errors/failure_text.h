#pragma once

#include "core/errors/sign_in_refused.h"

#include <QString>

#include <exception>

// The kinds of failure a screen tells apart; the exception's own text (SQL, status lines, addresses) stays
// in the log.
enum class FailureKind {
    server,
    invalidAnswer,
    oversizedAnswer,
    network,
    auth,
    diskFull,
    databaseDamaged,
    databaseReadOnly,
    unknown
};

FailureKind failureKind(std::exception_ptr error);

// The user's-language text for the kind of `error`, for every screen that shows a failure.
QString failureText(std::exception_ptr error);
QString failureText(FailureKind kind);
// The user's-language text of a provider's refused sign-in.
QString signInRefusedText(SignInRefused::Reason reason);

// For a screen that shows `error`: logs "<where>: " and its detail with addresses scrubbed, and gives the
// user's-language text for its kind.
QString shownFailureText(const QString& where, std::exception_ptr error);
