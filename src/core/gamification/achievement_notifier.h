#pragma once

#include "core/frame/achievement_toast_queue.h"
#include "core/gamification/achievement.h"

#include <QList>

#include <deque>

// The unlocks waiting to be shown, oldest first, held in memory only. The root view's overlay drains
// it one notice at a time; `queueChanged` is its change notice.
class AchievementNotifier : public AchievementToastQueue {
    Q_OBJECT
public:
    using AchievementToastQueue::AchievementToastQueue;

    void enqueue(const Achievement& achievement);
    // Appends all in order and notifies once; an empty list changes nothing and notifies nobody.
    void enqueueAll(const QList<Achievement>& achievements);

    bool hasPending() const override { return !queue_.empty(); }
    // The oldest achievement (an `Achievement` in the variant), or an invalid variant when none is
    // waiting. Does not notify.
    QVariant dequeue() override;

private:
    std::deque<Achievement> queue_;
};
