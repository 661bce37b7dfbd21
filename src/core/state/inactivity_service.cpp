/*
 * A single timer is restarted by each recorded activity; when it runs out, the inactive flag is
 * set, parental control is locked if enabled, and listeners are told.
 */
#include "core/state/inactivity_service.h"

#include "platform/clock.h"

InactivityService::InactivityService(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {}

InactivityService::~InactivityService() = default;

void InactivityService::setParentalControl(std::function<bool()> isEnabled, std::function<void()> lockSession) {
    parentalEnabled_ = std::move(isEnabled);
    lockParental_ = std::move(lockSession);
}

void InactivityService::start() {
    inactive_ = false;
    restartTimer();
}

void InactivityService::recordActivity() {
    if (inactive_) {
        inactive_ = false;
        emit changed();
    }
    restartTimer();
}

void InactivityService::restartTimer() {
    // One timer, restarted in place: a listener may record activity from inside the timeout.
    if (!timer_) {
        timer_ = clock_->createTimer();
        // Connected only when the timer is created; connecting on each restart would run onTimeout
        // several times per timeout.
        connect(timer_.get(), &ClockTimer::timeout, this, &InactivityService::onTimeout);
    }
    timer_->stop();
    timer_->start(timeout, false);
}

void InactivityService::onTimeout() {
    // The flag comes first and the signal last, so a listener that calls recordActivity can clear
    // the flag for good.
    inactive_ = true;
    if (parentalEnabled_ && parentalEnabled_() && lockParental_) lockParental_();
    emit changed();
}
