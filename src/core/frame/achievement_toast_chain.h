#pragma once

#include <QObject>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

class AchievementToastQueue;
class Clock;
class ClockTimer;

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
    ~AchievementToastChain() override;

    // Whether the overlay is on screen; a toast whose delay ends while it is not is dropped.
    void setShown(bool shown);
    bool running() const { return running_; }

Q_SIGNALS:
    void showToast(const QVariant& achievement);

private:
    void onQueueChanged();
    void step();
    void onTimeout();

    std::shared_ptr<AchievementToastQueue> queue_;
    std::shared_ptr<Clock> clock_;
    // Declared after the clock so it goes first: a timer never outlives the clock that runs it.
    std::unique_ptr<ClockTimer> timer_;
    std::optional<QVariant> due_; // taken from the queue, shown when the timer ends; none: the pause after one
    bool shown_ = false;
    bool running_ = false;
};
