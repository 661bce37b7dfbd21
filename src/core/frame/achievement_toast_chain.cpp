/*
 * Paces toasts with one timer that serves two waits, told apart by due_: set during the delay
 * before a toast, empty during the pause after it.
 */
#include "core/frame/achievement_toast_chain.h"

#include "core/frame/achievement_toast_queue.h"
#include "platform/clock.h"

#include <utility>

AchievementToastChain::AchievementToastChain(std::shared_ptr<AchievementToastQueue> queue, std::shared_ptr<Clock> clock,
                                             QObject* parent)
    : QObject(parent), queue_(std::move(queue)), clock_(std::move(clock)), timer_(clock_->createTimer()) {
    connect(queue_.get(), &AchievementToastQueue::queueChanged, this, &AchievementToastChain::onQueueChanged);
    connect(timer_.get(), &ClockTimer::timeout, this, &AchievementToastChain::onTimeout);
}

AchievementToastChain::~AchievementToastChain() = default;

void AchievementToastChain::setShown(bool shown) {
    shown_ = shown;
    // Picks up what was queued while hidden.
    if (shown_) onQueueChanged();
}

void AchievementToastChain::onQueueChanged() {
    // A running chain reaches new entries by itself; a second step would overwrite due_ and lose a
    // toast.
    if (!running_ && queue_->hasPending()) step();
}

void AchievementToastChain::step() {
    // Entries stay queued while hidden.
    if (!shown_ || !queue_->hasPending()) {
        running_ = false;
        return;
    }
    running_ = true;
    due_ = queue_->dequeue();
    timer_->start(kShowDelay, false);
}

void AchievementToastChain::onTimeout() {
    if (!due_) {
        step();
        return;
    }
    // Emptied first, so the next timeout counts as the end of the pause.
    const QVariant achievement = *std::exchange(due_, std::nullopt);
    if (!shown_) {
        running_ = false;
        return;
    }
    timer_->start(kNextDelay, false);
    Q_EMIT showToast(achievement);
}
