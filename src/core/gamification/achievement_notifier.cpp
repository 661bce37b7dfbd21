/*
 * Appends unlocks at the back of the queue and hands them out from the front, signalling additions
 * but not removals.
 */
#include "core/gamification/achievement_notifier.h"

void AchievementNotifier::enqueue(const Achievement& achievement) {
    queue_.push_back(achievement);
    Q_EMIT queueChanged();
}

void AchievementNotifier::enqueueAll(const QList<Achievement>& achievements) {
    if (achievements.isEmpty()) return;
    queue_.insert(queue_.end(), achievements.begin(), achievements.end());
    Q_EMIT queueChanged();
}

QVariant AchievementNotifier::dequeue() {
    if (queue_.empty()) return {};
    // Copied into the variant first, since pop_front destroys the front element.
    QVariant first = QVariant::fromValue(queue_.front());
    queue_.pop_front();
    return first;
}
