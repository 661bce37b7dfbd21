/*
 * Sorts caught errors into a few kinds and picks the translated text for each. failureKind
 * rethrows the error and matches its type, following wrapped causes recursively; failureText turns
 * the kind into words. A refused sign-in takes a shorter path through signInRefusedText, because
 * its reason says more than its kind. shownFailureText also writes the scrubbed detail to the log
 * before returning the text.
 */
#include "core/errors/failure_text.h"

#include "core/catalogue/record_reader.h"
#include "core/database/database_exception.h"
#include "core/errors/exceptions.h"
#include "core/errors/failures.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/errors/sign_in_refused.h"
#include "core/errors/scrubbed_error_text.h"
#include "core/network/http_failure.h"
#include "l10n/s.h"
#include "platform/log.h"

#include <sqlite3.h>

namespace {

FailureKind sqliteKind(int code) {
    // SQLite's extended result codes keep the primary code in the low byte, so 1032, a read-only
    // variant, is reduced to 8, SQLITE_READONLY.
    switch (code & 0xff) {
    case SQLITE_FULL: return FailureKind::diskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return FailureKind::databaseDamaged;
    case SQLITE_READONLY:
    case SQLITE_PERM: return FailureKind::databaseReadOnly;
    default: return FailureKind::unknown;
    }
}

FailureKind httpKind(const HttpFailure& failure) {
    switch (failure.kind) {
    case HttpFailureKind::badResponse: return FailureKind::server;
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
    // A rejected certificate counts as a network failure, as CertificatePinningException does in
    // failureKind.
    case HttpFailureKind::badCertificate:
    case HttpFailureKind::connectionError: return FailureKind::network;
    default: return FailureKind::unknown;
    }
}

} // namespace

// The order of the handlers matters, since the first that fits wins: SignInRefused must come
// before AuthException, and OversizedAnswerException before InvalidAnswerException before
// ServerException. Put the base first and the derived kinds are never reached.
FailureKind failureKind(std::exception_ptr error) {
    if (!error) return FailureKind::unknown;
    try {
        std::rethrow_exception(error);
    } catch (const SignInRefused& refused) {
        switch (refused.reason()) {
        case SignInRefused::Reason::serverError: return FailureKind::server;
        case SignInRefused::Reason::unreachable:
        case SignInRefused::Reason::httpsUnreachable: return FailureKind::network;
        case SignInRefused::Reason::answerRefused: return FailureKind::oversizedAnswer;
        // The remaining reasons, such as a blocked MAC address or a server of another type, share
        // the auth kind; signInRefusedText still tells them apart.
        default: return FailureKind::auth;
        }
    } catch (const HttpFailure& failure) {
        // The data layer's own exception, when the client carries one, says more than the transport's kind.
        if (failure.cause) {
            const FailureKind cause = failureKind(failure.cause);
            // A cause that cannot be classified must not hide what the transport knows: a
            // badResponse with such a cause still ends as server.
            if (cause != FailureKind::unknown) return cause;
        }
        return httpKind(failure);
    } catch (const OversizedAnswerException&) {
        return FailureKind::oversizedAnswer;
    } catch (const InvalidAnswerException&) { return FailureKind::invalidAnswer; } catch (const ServerException& e) {
        // Without a status the server answered, but not with what was asked for.
        return e.statusCode() ? FailureKind::server : FailureKind::invalidAnswer;
    } catch (const AuthException&) { return FailureKind::auth; } catch (const CertificatePinningException&) {
        return FailureKind::network;
    } catch (const NetworkException&) { return FailureKind::network; } catch (const NetworkFailure&) {
        return FailureKind::network;
    } catch (const AuthFailure&) { return FailureKind::auth; } catch (const UnknownFailure& f) {
        // Unwraps what throwAsFailure wrapped: an UnknownFailure made from a SqliteException with
        // SQLITE_FULL gives diskFull, not unknown.
        return f.cause() ? failureKind(f.cause()) : FailureKind::unknown;
    } catch (const SqliteException& e) { return sqliteKind(e.code()); } catch (const TransportException&) {
        return FailureKind::network;
    } catch (const RecordTypeError&) { return FailureKind::invalidAnswer; } catch (...) {
        return FailureKind::unknown;
    }
}

// The switch has no default, so a compiler with switch warnings on can point out a kind added
// without a text; unknown leaves the switch for the general text below.
QString failureText(FailureKind kind) {
    const auto s = S::of();
    switch (kind) {
    case FailureKind::server: return s->failureServer();
    case FailureKind::invalidAnswer: return s->failureInvalidAnswer();
    case FailureKind::oversizedAnswer: return s->failureOversizedAnswer();
    case FailureKind::network: return s->failureNetwork();
    case FailureKind::auth: return s->failureAuth();
    case FailureKind::diskFull: return s->failureDiskFull();
    case FailureKind::databaseDamaged: return s->failureDatabaseDamaged();
    case FailureKind::databaseReadOnly: return s->failureDatabaseReadOnly();
    case FailureKind::unknown: break;
    }
    return s->failureUnknown();
}

// Finer than the kinds: notPortal and macBlocked are both auth in failureKind but have their own
// texts here. A new reason needs a case, or it gets the auth text.
QString signInRefusedText(SignInRefused::Reason reason) {
    const auto s = S::of();
    switch (reason) {
    case SignInRefused::Reason::credentialsRefused: return s->failureAuth();
    case SignInRefused::Reason::serverError: return s->failureServer();
    case SignInRefused::Reason::unreachable: return s->signInUnreachable();
    case SignInRefused::Reason::httpsUnreachable: return s->signInTryHttp();
    case SignInRefused::Reason::notFastOgt: return s->signInNotFastOgt();
    case SignInRefused::Reason::xtreamServer: return s->signInXtreamServer();
    case SignInRefused::Reason::deviceRefused: return s->portalHandshakeRefused();
    case SignInRefused::Reason::macBlocked: return s->portalMacBlocked();
    case SignInRefused::Reason::accessForbidden: return s->portalAccessForbidden();
    case SignInRefused::Reason::notPortal: return s->portalNotFound();
    case SignInRefused::Reason::answerRefused: return s->failureOversizedAnswer();
    }
    return s->failureAuth();
}

QString failureText(std::exception_ptr error) {
    // A provider's refused sign-in says which refusal it was, wherever it shows (sign-in, live, movies).
    try {
        // The rethrow only tests for SignInRefused; other errors are swallowed here and classified
        // below. A null error skips it and ends with the unknown text.
        if (error) std::rethrow_exception(error);
    } catch (const SignInRefused& refused) { return signInRefusedText(refused.reason()); } catch (...) {
    }
    return failureText(failureKind(error));
}

QString shownFailureText(const QString& where, std::exception_ptr error) {
    klog::line(where + QStringLiteral(": ") + scrubbedErrorText(error));
    return failureText(error);
}
