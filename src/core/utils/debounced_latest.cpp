#include "core/utils/debounced_latest.h"

#include "platform/clock.h"

DebouncedLatest::DebouncedLatest(std::shared_ptr<Clock> clock, std::chrono::milliseconds quiet)
    : clock_(std::move(clock)), quiet_(quiet), timer_(clock_->createTimer()) {
    QObject::connect(timer_.get(), &ClockTimer::timeout, timer_.get(), [this] { fire(); });
}

DebouncedLatest::~DebouncedLatest() { ++*generation_; }

void DebouncedLatest::add(Handler handler) {
    pending_ = std::move(handler);
    timer_->start(quiet_, false);
}

void DebouncedLatest::cancel() {
    timer_->stop();
    pending_ = nullptr;
    ++*generation_;
}

bool DebouncedLatest::isWaiting() const { return timer_->isActive(); }

void DebouncedLatest::fire() {
    Handler handler = std::move(pending_);
    pending_ = nullptr;
    if (!handler) return;
    const quint64 mine = ++*generation_;
    // The handler's coroutine runs on by itself; what it needs after its first wait is in its own frame.
    handler(Latest(generation_, mine));
}
