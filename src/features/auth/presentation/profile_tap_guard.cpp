#include "features/auth/presentation/profile_tap_guard.h"

#include "platform/clock.h"

ProfileTapGuard::ProfileTapGuard(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

bool ProfileTapGuard::accept() {
    const QDateTime now = clock_->now();
    const qint64 elapsed = lastAccepted_.msecsTo(now);
    // A clock set back must not lock the strip until it catches up again.
    if (elapsed >= 0 && elapsed < kMinimumGapMs) return false;
    lastAccepted_ = now;
    return true;
}
