/*
 * Runs the shared life of an effect: the dependencies arrive once, begin() lets the subclass set
 * up its timers through every() and closeAfter(), and close() stops them all. The clock and
 * generator are stored before begin() runs, because the timers are made from that clock.
 */
#include "shared/effects/effect_state.h"

#include "platform/clock.h"
#include "shared/effects/effect_random.h"

EffectState::EffectState(QObject* parent) : QObject(parent) {}

EffectState::~EffectState() = default;

void EffectState::componentComplete() {
    if (started()) return;
    setDependencies(wiredDependencies<EffectState>());
}

void EffectState::setDependencies(Dependencies dependencies) {
    // A missing clock or generator leaves the effect unstarted, so a later call can still start
    // it.
    if (started() || !dependencies.clock || !dependencies.random) return;
    clock_ = std::move(dependencies.clock);
    random_ = std::move(dependencies.random);
    begin();
}

void EffectState::close() {
    if (closed_) return;
    closed_ = true;
    // Stopped, not destroyed: the close may come from one of these timers' own signal.
    for (auto& timer : timers_) timer->stop();
    Q_EMIT done();
}

// Gives 0 before the start, when there is no generator yet; random() has no such fallback.
double EffectState::draw() { return random_ ? random_->real() : 0.0; }

void EffectState::paint(QPainter&, QSizeF) {}

void EffectState::every(std::chrono::milliseconds period, std::function<void()> step) {
    auto timer = clock_->createTimer();
    connect(timer.get(), &ClockTimer::timeout, this, [this, step = std::move(step)] {
        if (closed_) return;
        step();
        Q_EMIT ticked();
    });
    timer->start(period, true);
    timers_.push_back(std::move(timer));
}

void EffectState::closeAfter(std::chrono::milliseconds lifetime) {
    auto timer = clock_->createTimer();
    connect(timer.get(), &ClockTimer::timeout, this, &EffectState::close);
    timer->start(lifetime, false);
    timers_.push_back(std::move(timer));
}
