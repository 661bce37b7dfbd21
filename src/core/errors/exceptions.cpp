/*
 * Records the call stack when an exception is made and gives caught errors a text form.
 */
#include "core/errors/exceptions.h"

#include "core/errors/failures.h"

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

QStringList captureStack(int skipFrames) {
    QStringList frames;
#if defined(__GLIBC__)
    void* buffer[64];
    const int count = backtrace(buffer, 64);
    char** symbols = backtrace_symbols(buffer, count);
    // Stays empty if the symbol lookup failed and returned null.
    for (int i = skipFrames; i < count && symbols; ++i) frames << QString::fromLocal8Bit(symbols[i]);
    // The strings lie in the same block as the array, so one free releases both.
    free(symbols);
#else
    Q_UNUSED(skipFrames);
#endif
    return frames;
}

// Skips the frames of captureStack and of this constructor.
KrvException::KrvException() : stack_(captureStack(2)) {}

// The member keeps the bytes alive after the return; another call replaces them.
const char* KrvException::what() const noexcept {
    what_ = toString().toUtf8();
    return what_.constData();
}

QString errorText(const std::exception& error) {
    if (const auto* krv = dynamic_cast<const KrvException*>(&error)) return krv->toString();
    if (const auto* failure = dynamic_cast<const Failure*>(&error)) return failure->toString();
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) { return errorText(e); } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
