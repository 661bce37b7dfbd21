#pragma once

#include "platform/clock.h"

#include <vector>

// A clock whose time moves only when the test says so; due timers fire in time order.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(12, 0)));

    QDateTime now() const override { return now_; }
    std::unique_ptr<ClockTimer> createTimer() override;

    void setNow(const QDateTime& value) { now_ = value; }
    // Moves time forward, firing every timer that falls due on the way (and resuming its awaiters).
    void advance(std::chrono::milliseconds duration);
    int activeTimers() const;
    // Time left on each running timer, soonest first: lets a test wait until the code under test armed its timers.
    std::vector<std::chrono::milliseconds> pendingDelays() const;

private:
    friend class FakeTimer;
    QDateTime now_;
    std::vector<class FakeTimer*> timers_;
};

class FakeTimer final : public ClockTimer {
public:
    explicit FakeTimer(FakeClock* clock);
    ~FakeTimer() override;

    void start(std::chrono::milliseconds interval, bool repeating) override;
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

private:
    friend class FakeClock;
    FakeClock* clock_;
    qint64 dueMs_ = 0;
    qint64 intervalMs_ = 0;
    bool repeating_ = false;
    bool active_ = false;
};
