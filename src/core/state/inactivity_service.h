#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class ClockTimer;

// Marks the user inactive after 30 minutes without a rebuild of the navigation shell, and then ends
// parental control's unlock for the run (when parental control is enabled) so locked categories ask
// for the PIN again.
class InactivityService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds timeout{1800};

    explicit InactivityService(std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~InactivityService() override;

    // Parental control's part: whether it is enabled, and how to end its unlock for the run.
    // Unbound, parental control counts as disabled.
    void setParentalControl(std::function<bool()> isEnabled, std::function<void()> lockSession);

    // Clears the inactive flag and (re)starts the timer.
    void start();
    // Called on every rebuild of the navigation shell.
    void recordActivity();

    bool isInactive() const { return inactive_; }

Q_SIGNALS:
    void changed();

private:
    void restartTimer();
    void onTimeout();

    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    bool inactive_ = false;
    std::function<bool()> parentalEnabled_;
    std::function<void()> lockParental_;
};
