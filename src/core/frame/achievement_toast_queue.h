#pragma once

#include <QObject>
#include <QVariant>

// The queue of achievement unlocks that the root view shows as toasts, oldest first. The achievement
// notifier implements it; `dequeue` gives what the toast element shows.
class AchievementToastQueue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AchievementToastQueue() override = default;

    virtual bool hasPending() const = 0;
    virtual QVariant dequeue() = 0;

Q_SIGNALS:
    // Emitted on every change of the queue (typically an unlock queued).
    void queueChanged();
};
