#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class ClockTimer;
class PlayerManager;

// Stops the shared player after a chosen time, lowering its volume over the last five minutes and
// giving it back afterwards. Kept for the whole run, so it goes on when the player screen closes.
// UI thread only.
class SleepTimerService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY changed FINAL)
    Q_PROPERTY(QString remainingFormatted READ remainingFormatted NOTIFY changed FINAL)
public:
    // Looked up at each use; none (or a player service that cannot be made) leaves the player alone.
    using PlayerSource = std::function<PlayerManager*()>;

    static constexpr int kFadeSeconds = 300;
    static constexpr int kChoiceMinutes[] = {15, 30, 45, 60, 90, 120};

    SleepTimerService(PlayerSource player, std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~SleepTimerService() override;

    Q_INVOKABLE void start(int seconds);
    void start(std::chrono::seconds duration) { start(static_cast<int>(duration.count())); }
    Q_INVOKABLE void cancel();
    void dispose();

    bool isActive() const;
    int remainingSeconds() const { return remaining_; }
    double baseVolume() const { return baseVolume_; }
    QString remainingFormatted() const;
    static QString format(int seconds);

Q_SIGNALS:
    void changed();

private:
    void tick();
    void expire();
    PlayerManager* playerOrNull() const;

    PlayerSource player_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    int remaining_ = 0;
    double baseVolume_ = 100;
};
