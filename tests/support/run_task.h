#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <gtest/gtest.h>

namespace krv_test_detail {
// QCoro's waitFor never returns when the task throws: catch inside, rethrow outside.
template <typename T>
QCoro::Task<std::optional<T>> captured(QCoro::Task<T> task, std::exception_ptr& error) {
    try {
        co_return co_await std::move(task);
    } catch (...) { error = std::current_exception(); }
    co_return std::nullopt;
}
inline QCoro::Task<> capturedVoid(QCoro::Task<> task, std::exception_ptr& error) {
    try {
        co_await std::move(task);
    } catch (...) { error = std::current_exception(); }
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

// What a task started by `startTask` came to. Shared with the running task, so a test that stops early
// leaves nothing dead behind for the task to write to.
template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <>
struct TaskOutcome<void> {
    std::exception_ptr error;
    bool done = false;
};

// Starts a task without waiting for it; its outcome fills in when it ends.
template <typename T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T>&& task) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    // Everything the coroutine uses is a parameter, copied into its frame.
    [](QCoro::Task<T> t, std::shared_ptr<TaskOutcome<T>> o) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
            } else {
                o->value = co_await std::move(t);
            }
        } catch (...) { o->error = std::current_exception(); }
        o->done = true;
    }(std::move(task), outcome);
    return outcome;
}

// The error a finished task threw, when it is an E.
template <class E, class T>
std::optional<E> errorOf(const TaskOutcome<T>& outcome) {
    if (!outcome.error) return std::nullopt;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E& e) { return e; } catch (...) {
    }
    return std::nullopt;
}

// Spins the event loop until `done` is true or `timeout` passes; returns whether it became true. The default
// limit is one only a fault reaches, not a busy machine.
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Whether a popup asked to close is gone within `timeout`: hidden once its closing transition ends, or
// destroyed, as a sheet made on demand destroys itself once closed. The guard sees a destroyed one; a raw
// pointer would be read after it is freed.
inline bool popupGone(QObject* popup, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    if (!popup) return false;
    const QPointer<QObject> guard(popup);
    return spinUntil([&guard] { return guard.isNull() || !guard->property("visible").toBool(); }, timeout);
}

// Runs the task to its end and gives the error it threw, when it is an E.
template <class E, class T>
std::optional<E> errorOf(QCoro::Task<T>&& task) {
    auto outcome = startTask(std::move(task));
    EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
    return errorOf<E>(*outcome);
}

// Lets already queued events (and coroutines resumed by them) run.
inline void drainEvents(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
