#include "core/frame/achievement_toast_chain.h"

#include "core/frame/achievement_toast_queue.h"
#include "platform/clock.h"

AchievementToastChain::AchievementToastChain(std::shared_ptr<AchievementToastQueue> queue, std::shared_ptr<Clock> clock,
                                             QObject* parent)
    : QObject(parent), queue_(std::move(queue)), clock_(std::move(clock)) {
    connect(queue_.get(), &AchievementToastQueue::queueChanged, this, &AchievementToastChain::onQueueChanged);
}

void AchievementToastChain::setShown(bool shown) {
    shown_ = shown;
    if (shown_) onQueueChanged();
}

void AchievementToastChain::onQueueChanged() {
    if (!running_ && queue_->hasPending()) step();
}

void AchievementToastChain::step() {
    if (!shown_ || !queue_->hasPending()) {
        running_ = false;
        return;
    }
    running_ = true;
    const QVariant achievement = queue_->dequeue();
    clock_->singleShot(kShowDelay, this, [this, achievement] {
        if (!shown_) {
            running_ = false;
            return;
        }
        Q_EMIT showToast(achievement);
        clock_->singleShot(kNextDelay, this, [this] { step(); });
    });
}
