#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class ClockTimer;

// Event handling of a screen controller that only cares about the latest event of one kind (typed search):
// an event is handled after `quiet` without a newer one (debounce), and starting a newer handler makes
// every older one stale (switch-to-latest). A handler asks its `Latest` after each wait and stops, without
// emitting anything, once it is stale. Dropping or cancelling the gate makes every handler stale.
class DebouncedLatest {
public:
    // Copied into the handler's frame: it stays valid after the gate is gone.
    class Latest {
    public:
        bool current() const { return generation_ && *generation_ == mine_; }

    private:
        friend class DebouncedLatest;
        Latest(std::shared_ptr<quint64> generation, quint64 mine) : generation_(std::move(generation)), mine_(mine) {}
        std::shared_ptr<quint64> generation_;
        quint64 mine_ = 0;
    };
    // Returns the handler's coroutine; it is called only once the quiet time passed.
    using Handler = std::function<QCoro::Task<>(Latest)>;

    DebouncedLatest(std::shared_ptr<Clock> clock, std::chrono::milliseconds quiet);
    ~DebouncedLatest();
    DebouncedLatest(const DebouncedLatest&) = delete;
    DebouncedLatest& operator=(const DebouncedLatest&) = delete;

    // Replaces the waiting event (if any) and starts the quiet time again.
    void add(Handler handler);
    // Forgets the waiting event and makes the running handler stale.
    void cancel();
    bool isWaiting() const;

private:
    void fire();

    std::shared_ptr<Clock> clock_;
    std::chrono::milliseconds quiet_;
    std::unique_ptr<ClockTimer> timer_; // after the clock: a timer must not outlive it
    Handler pending_;
    std::shared_ptr<quint64> generation_ = std::make_shared<quint64>(0);
};
