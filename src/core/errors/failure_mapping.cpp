/*
 * Translates data-layer exceptions into domain failures by rethrowing the given error, which must
 * not be null, and inspecting its type.
 */
#include "core/errors/failure_mapping.h"

#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/errors/failures.h"

#include <typeinfo>

void throwAsFailure(std::exception_ptr error, OtherErrors others) {
    try {
        std::rethrow_exception(error);
    } catch (const KrvException& e) {
        // The exact type is compared so that a subclass such as ServiceNotConfiguredException is
        // not reduced to a plain NetworkFailure.
        if (typeid(e) == typeid(NetworkException))
            throw NetworkFailure(static_cast<const NetworkException&>(e).message());
        if (typeid(e) == typeid(AuthException)) throw AuthFailure(static_cast<const AuthException&>(e).message());
        if (others == OtherErrors::Rethrow) throw;
        // Passing the error as cause lets failureKind look behind the wrapper.
        throw UnknownFailure(e.toString(), error);
    } catch (const Failure&) {
        if (others == OtherErrors::Rethrow) throw;
        throw UnknownFailure(errorText(error), error);
    } catch (...) {
        if (others == OtherErrors::Rethrow) throw;
        throw UnknownFailure(errorText(error), error);
    }
}

QString errorStateText(std::exception_ptr error) { return failureText(error); }
