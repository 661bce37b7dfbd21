#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <functional>

// Runs the event loop until the task finishes and returns its result (exceptions are rethrown).
// (QCoro 0.8's waitFor alone never returns when the task throws, so the error is carried out by hand.)
template <typename T>
T runTask(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<T> t, std::exception_ptr& e) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        co_return std::nullopt;
    };
    auto result = QCoro::waitFor(guarded(std::move(task), error));
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<>&& task) {
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<> t, std::exception_ptr& e) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
    };
    QCoro::waitFor(guarded(std::move(task), error));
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
