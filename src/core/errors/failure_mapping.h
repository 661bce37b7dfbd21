#pragma once

#include <QString>

#include <exception>

// What the repositories that map errors do with an error other than the two mapped exceptions.
enum class OtherErrors { Rethrow, ToUnknownFailure };

// Throws the failure an error maps to: a NetworkException (exactly that type) becomes a NetworkFailure
// and an AuthException an AuthFailure, both with the same message; any other error is thrown again
// unchanged or, with ToUnknownFailure, becomes an UnknownFailure carrying its text form.
[[noreturn]] void throwAsFailure(std::exception_ptr error, OtherErrors others);

// The text a screen controller puts into its error state: the user's-language text for the kind of
// failure (failureText); the error's own text belongs in the log.
QString errorStateText(std::exception_ptr error);
