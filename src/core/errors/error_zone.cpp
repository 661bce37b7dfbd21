/*
 * Logs errors that nothing else caught, preferring the stack taken where the error was made over
 * the one taken where it was caught.
 */
#include "core/errors/error_zone.h"

#include "core/errors/exceptions.h"
#include "platform/log.h"

QString stackHead(const QString& stackText, int count) {
    return stackText.split(QLatin1Char('\n')).mid(0, count).join(QLatin1Char('\n'));
}

// Rethrowing is the way to reach the object behind an exception_ptr; an empty stack counts as
// none.
QStringList stackOf(std::exception_ptr error, const QStringList& fallback) {
    if (!error) return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const KrvException& e) { return e.stack().isEmpty() ? fallback : e.stack(); } catch (...) {
        return fallback;
    }
}

void reportZoneError(std::exception_ptr error, const QStringList& stackAtCatch) {
    klog::line(QStringLiteral("[Korvalune ZONE ERROR] ") + errorText(error));
    const QStringList stack = stackOf(error, stackAtCatch);
    if (!stack.isEmpty()) klog::line(stackHead(stack.join(QLatin1Char('\n'))));
}

namespace detail {

// Taking the task by value keeps it alive in this coroutine's frame until it finishes.
QCoro::Task<> guardTask(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) { reportZoneError(std::current_exception(), captureStack()); }
}

} // namespace detail
