#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace krv_test_detail {
// QCoro's waitFor never returns when the task throws: catch inside, rethrow outside.
template <typename T>
QCoro::Task<std::optional<T>> captured(QCoro::Task<T> task, std::exception_ptr& error) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}
inline QCoro::Task<> capturedVoid(QCoro::Task<> task, std::exception_ptr& error) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}
} // namespace krv_test_detail

// Runs the event loop until the task finishes and returns its result (exceptions are rethrown).
template <typename T>
T runTask(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    auto result = QCoro::waitFor(krv_test_detail::captured<T>(std::move(task), error));
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<>&& task) {
    std::exception_ptr error;
    QCoro::waitFor(krv_test_detail::capturedVoid(std::move(task), error));
    if (error) std::rethrow_exception(error);
}

// Spins the event loop until `done` is true or `timeout` passes; returns whether it became true.
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets already queued events (and coroutines resumed by them) run.
inline void drainEvents(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
