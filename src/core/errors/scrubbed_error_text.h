#pragma once

#include <QString>

#include <exception>

// An error's text form for the log, with every address in it scrubbed: a stream or API address may carry
// the account's user name and password.
QString scrubbedErrorText(std::exception_ptr error);
