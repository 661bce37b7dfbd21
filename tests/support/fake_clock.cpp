/*
 * Timers add themselves to their clock's list when built and leave it when destroyed, so the clock
 * must outlive them. start() only records a due time; nothing fires until advance() walks the due
 * times in order, setting the clock to each before it emits. Queued events are processed between
 * timers, so work resumed by one can arm another within the same advance().
 */
#include "support/fake_clock.h"

#include <QCoreApplication>

#include <algorithm>

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

std::unique_ptr<ClockTimer> FakeClock::createTimer() { return std::make_unique<FakeTimer>(this); }

int FakeClock::activeTimers() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](auto* t) { return t->active_; }));
}

std::vector<std::chrono::milliseconds> FakeClock::pendingDelays() const {
    std::vector<std::chrono::milliseconds> out;
    for (const auto* t : timers_) {
        if (t->active_) out.emplace_back(t->dueMs_ - now_.toMSecsSinceEpoch());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void FakeClock::advance(std::chrono::milliseconds duration) {
    const qint64 end = now_.toMSecsSinceEpoch() + duration.count();
    for (;;) {
        QCoreApplication::processEvents();
        FakeTimer* next = nullptr;
        for (auto* t : timers_) {
            if (t->active_ && t->dueMs_ <= end && (!next || t->dueMs_ < next->dueMs_)) next = t;
        }
        if (!next) break;
        now_ = QDateTime::fromMSecsSinceEpoch(next->dueMs_);
        if (next->repeating_) {
            // At least 1 ms is added, or a repeating timer with interval 0 would stay due and the
            // loop would never end.
            next->dueMs_ += std::max<qint64>(1, next->intervalMs_);
        } else {
            next->active_ = false;
        }
        // The timer's new state is set before the signal, so a slot that restarts or stops it has
        // the last word.
        emit next->timeout();
    }
    now_ = QDateTime::fromMSecsSinceEpoch(end);
    QCoreApplication::processEvents();
}

FakeTimer::FakeTimer(FakeClock* clock) : clock_(clock) { clock_->timers_.push_back(this); }

FakeTimer::~FakeTimer() { std::erase(clock_->timers_, this); }

void FakeTimer::start(std::chrono::milliseconds interval, bool repeating) {
    intervalMs_ = interval.count();
    repeating_ = repeating;
    dueMs_ = clock_->now_.toMSecsSinceEpoch() + intervalMs_;
    active_ = true;
}
