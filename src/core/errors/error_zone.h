#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

// The first `count` lines of a stack text (split at line breaks, joined again by line breaks).
QString stackHead(const QString& stackText, int count = 10);

// The stack an error carries (our exceptions capture theirs when made), else `fallback`.
QStringList stackOf(std::exception_ptr error, const QStringList& fallback = {});

// Logs an error that escaped to the top: "[Korvalune ZONE ERROR] <text>" and then the first
// 10 lines of its stack as one more entry. The program carries on.
void reportZoneError(std::exception_ptr error, const QStringList& stackAtCatch = {});

namespace detail {
QCoro::Task<> guardTask(QCoro::Task<> task);

template <typename T>
QCoro::Task<> discardResult(QCoro::Task<T> task) {
    co_await std::move(task);
}
} // namespace detail

// Starts work that nobody awaits. An error escaping it is reported once by reportZoneError instead of
// vanishing with the dropped task.
inline void launchGuarded(QCoro::Task<>&& task) { detail::guardTask(std::move(task)); }

template <typename T>
void launchGuarded(QCoro::Task<T>&& task) {
    detail::guardTask(detail::discardResult(std::move(task)));
}
