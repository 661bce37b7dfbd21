#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

// Runs the event loop until the task finishes and returns its result (exceptions are rethrown).
template <typename T>
T runTask(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

inline void runTask(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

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
