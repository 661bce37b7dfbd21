#pragma once

#include <QObject>
#include <QVariant>

#include <chrono>
#include <memory>

class AchievementToastQueue;
class Clock;

// Shows queued achievements one after another: each 300 ms after it is taken from the queue, the next
// 5 s after that, so toasts are at least 5.3 s apart, oldest first. A notice that arrives during a
// chain is served by that chain.
class AchievementToastChain : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kShowDelay{300};
    static constexpr std::chrono::milliseconds kNextDelay{5000};

    AchievementToastChain(std::shared_ptr<AchievementToastQueue> queue, std::shared_ptr<Clock> clock,
                          QObject* parent = nullptr);

    // Whether the overlay is on screen; a toast whose delay ends while it is not is dropped.
    void setShown(bool shown);
    bool running() const { return running_; }

Q_SIGNALS:
    void showToast(const QVariant& achievement);

private:
    void onQueueChanged();
    void step();

    std::shared_ptr<AchievementToastQueue> queue_;
    std::shared_ptr<Clock> clock_;
    bool shown_ = false;
    bool running_ = false;
};
