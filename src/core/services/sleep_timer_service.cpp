/*
 * Counts down in one-second ticks and derives the player's volume from the seconds left. start
 * notes the base volume and sets up the timer, tick scales that base down near the end, and expire
 * stops playback and puts the base back. The player is looked up anew at each use, so the
 * countdown carries on without one.
 */
#include "core/services/sleep_timer_service.h"

#include "core/player/player_manager.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <optional>

SleepTimerService::SleepTimerService(PlayerSource player, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), player_(std::move(player)), clock_(std::move(clock)) {}

SleepTimerService::~SleepTimerService() = default;

PlayerManager* SleepTimerService::playerOrNull() const {
    if (!player_) return nullptr;
    try {
        PlayerManager* player = player_();
        // A manager whose own player() is empty counts as none, and an exception from the source
        // becomes null, so callers need a single check.
        return player && player->player() ? player : nullptr;
    } catch (const std::exception&) { return nullptr; }
}

bool SleepTimerService::isActive() const { return timer_ && timer_->isActive(); }

void SleepTimerService::start(int seconds) {
    // A run inside its fade gives the volume back first. The engine reports that change later, so the
    // new base is the restored volume itself rather than whatever the engine reports right now.
    const bool restores = isActive() && remaining_ > 0 && remaining_ <= kFadeSeconds;
    const double restored = baseVolume_;
    cancel();
    // A negative time becomes 0, and the run then expires on its first tick.
    remaining_ = std::max(0, seconds);
    if (restores && playerOrNull()) {
        baseVolume_ = restored;
    } else {
        PlayerManager* player = playerOrNull();
        // Without a player to ask, full volume is taken as the base.
        baseVolume_ = player ? player->volume() : 100.0;
    }
    Q_EMIT changed();
    timer_ = clock_->createTimer();
    connect(timer_.get(), &ClockTimer::timeout, this, &SleepTimerService::tick);
    timer_->start(std::chrono::seconds(1), true);
}

void SleepTimerService::cancel() {
    if (timer_) timer_->stop();
    timer_.reset();
    // With more than 300 s left the fade has not touched the volume, so the user's level stays;
    // with 0 left there is no run to undo.
    if (remaining_ > 0 && remaining_ <= kFadeSeconds) {
        if (PlayerManager* player = playerOrNull()) {
            player->setVolume(baseVolume_);
            klog::line(QStringLiteral("[SleepTimer] Cancelled — volume restored to %1").arg(baseVolume_));
        }
    }
    remaining_ = 0;
    Q_EMIT changed();
}

// Unlike cancel, this stops the ticks without touching the volume or remaining_, and emits
// nothing.
void SleepTimerService::dispose() {
    if (timer_) timer_->stop();
    timer_.reset();
}

void SleepTimerService::tick() {
    remaining_ = std::max(0, remaining_ - 1);
    if (remaining_ < 1) {
        expire();
        return;
    }
    if (remaining_ <= kFadeSeconds) {
        if (PlayerManager* player = playerOrNull()) {
            // Linear in the seconds left: base 80 with 150 s left gives 40. The cast keeps the
            // division from truncating to 0.
            const double volume = remaining_ / double(kFadeSeconds) * baseVolume_;
            player->setVolume(volume);
            klog::line(QStringLiteral("[SleepTimer] Volume fade: %1%").arg(volume, 0, 'f', 1));
        }
    }
    Q_EMIT changed();
}

void SleepTimerService::expire() {
    if (timer_) timer_->stop();
    // Deleted later: this runs inside the timer's own signal.
    timer_.release()->deleteLater();
    // The timer is already released and the count is zero before the signal, so listeners see an
    // inactive timer and a cancel from one of them restores nothing.
    remaining_ = 0;
    Q_EMIT changed();
    if (PlayerManager* player = playerOrNull()) {
        // The stop is queued by the engine; the volume goes back for the next stream.
        auto stopping = player->stop();
        Q_UNUSED(stopping);
        player->setVolume(baseVolume_);
    }
    klog::line(QStringLiteral("[SleepTimer] Timer expired — playback stopped"));
}

QString SleepTimerService::remainingFormatted() const { return format(remaining_); }

// Hours appear only when there are some, and without padding: 3725 gives "1:02:05", 300 gives
// "05:00".
QString SleepTimerService::format(int seconds) {
    const int h = seconds / 3600;
    const int m = seconds % 3600 / 60;
    const int s = seconds % 60;
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(two(m), two(s));
    return QStringLiteral("%1:%2").arg(two(m), two(s));
}
