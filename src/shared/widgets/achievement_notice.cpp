/*
 * Chains two timers: receiving the clock starts the stay, its timeout dismisses the notice, and
 * the dismissal starts the exit, whose timeout emits the final signal. A tap or swipe enters the
 * same chain early.
 */
#include "shared/widgets/achievement_notice.h"

#include "platform/clock.h"

AchievementNotice::AchievementNotice(QObject* parent) : QObject(parent) {}

// The timers go with the notice, so one removed early never fires.
AchievementNotice::~AchievementNotice() = default;

void AchievementNotice::componentComplete() {
    if (clock_) return;
    setDependencies(wiredDependencies<AchievementNotice>());
}

void AchievementNotice::setDependencies(Dependencies dependencies) {
    clock_ = std::move(dependencies.clock);
    stay_ = clock_->createTimer();
    connect(stay_.get(), &ClockTimer::timeout, this, &AchievementNotice::dismiss);
    stay_->start(kStay, false);
}

void AchievementNotice::dismiss() {
    // Dismissing again during the exit must neither restart its timer nor repeat the signals.
    if (!shown_) return;
    shown_ = false;
    if (stay_) stay_->stop();
    Q_EMIT shownChanged();
    // Without a clock nothing can time the exit, so it ends immediately.
    if (!clock_) {
        Q_EMIT finished();
        return;
    }
    leave_ = clock_->createTimer();
    connect(leave_.get(), &ClockTimer::timeout, this, &AchievementNotice::finished);
    leave_->start(kLeave, false);
}

void AchievementNotice::dragEnded(double verticalSpeed) {
    // The comparison is strict: -150 dismisses, while -100 or a downward drag does not.
    if (verticalSpeed < kSwipeAwaySpeed) dismiss();
}
