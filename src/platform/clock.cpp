/*
 * Implements real-time timers on QTimer and builds one-shot waiting on any clock's createTimer, so
 * delay and singleShot follow whatever time source the derived clock supplies. A SystemTimer
 * repeats its QTimer's timeout as the ClockTimer signal, which is what both helpers listen to.
 */
#include "platform/clock.h"

#include <QCoroSignal>
#include <QTimer>

namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer() {
        connect(&timer_, &QTimer::timeout, this, &ClockTimer::timeout);
        timer_.setTimerType(Qt::PreciseTimer);
    }
    void start(std::chrono::milliseconds interval, bool repeating) override {
        timer_.setSingleShot(!repeating);
        timer_.start(interval);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

QCoro::Task<> Clock::delay(std::chrono::milliseconds duration) {
    auto timer = createTimer();
    timer->start(duration, false);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

void Clock::singleShot(std::chrono::milliseconds duration, QObject* context, std::function<void()> callback) {
    auto* timer = createTimer().release();
    timer->setParent(context);
    QObject::connect(timer, &ClockTimer::timeout, context, [timer, callback = std::move(callback)] {
        // Deletion is queued before the callback runs, because the callback may destroy context
        // and the timer, its child, with it.
        timer->deleteLater();
        callback();
    });
    timer->start(duration, false);
}

std::shared_ptr<Clock> Clock::system() {
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::unique_ptr<ClockTimer> SystemClock::createTimer() { return std::make_unique<SystemTimer>(); }
