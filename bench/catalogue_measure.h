#pragma once

// What the catalogue benches measure of a refresh: the process's CPU time (all threads), the UI thread's
// own CPU time, the longest gap a 10 ms timer on the UI thread saw, and the process's peak resident size.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace bench {

inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// VmHWM of /proc/self/status in megabytes (0 when it cannot be read).
inline double peakRssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// VmRSS of /proc/self/status in megabytes (0 when it cannot be read).
inline double rssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak resident size (peakRssMb) again from the current size, so a later step's peak is its own.
inline void resetPeakRss() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The largest gap between the ticks of a 10 ms timer on the thread that runs it.
class StallWatch {
public:
    StallWatch() {
        timer_.setInterval(10);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, clock_.restart()); });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 stopMs() {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// One measured run: wall, process CPU, UI-thread CPU and the longest stall.
struct Round {
    double wallMs = 0;
    double cpuMs = 0;
    double uiCpuMs = 0;
    qint64 stallMs = 0;
};

template <class F>
Round measure(F&& run) {
    StallWatch watch;
    QElapsedTimer wall;
    const double cpu = processCpuMs();
    const double ui = threadCpuMs();
    watch.start();
    wall.start();
    run();
    Round r;
    r.stallMs = watch.stopMs();
    r.wallMs = double(wall.nsecsElapsed()) / 1e6;
    r.cpuMs = processCpuMs() - cpu;
    r.uiCpuMs = threadCpuMs() - ui;
    return r;
}

// A server object living on a thread of its own, so that its writes never count as the client's stalls
// (its CPU still counts in the process's).
template <class Server>
class ServerThread {
public:
    template <class... Args>
    explicit ServerThread(Args... args) {
        thread_.start();
        anchor_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &anchor_, [&] { server_ = std::make_unique<Server>(args...); }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            &anchor_, [&] { server_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    // Runs `fn` with the server on its thread and waits for it.
    template <class F>
    void run(F fn) {
        QMetaObject::invokeMethod(
            &anchor_, [&] { fn(*server_); }, Qt::BlockingQueuedConnection);
    }
    Server& operator*() { return *server_; }
    Server* operator->() { return server_.get(); }

private:
    QThread thread_;
    QObject anchor_;
    std::unique_ptr<Server> server_;
};

} // namespace bench
