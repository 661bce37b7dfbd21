/*
 * Holds the state of the player screen's controls and turns keys, taps and position updates into
 * calls on the player. The controls, the two labels and the double tap mark each have a timer
 * whose timeout hides them and emits changed. Near the end of an episode a countdown starts that
 * leads to the next one unless it is cancelled; this needs the episodes to be set and the position
 * listener to be started. The player and the window may be null, but the clock may not, since the
 * constructor makes its timers from it.
 */
#include "player_controller.h"

#include "core/player/player_manager.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "shared/widgets/key_hold.h"

#include <QKeyEvent>
#include <QWindow>

#include <cmath>

using namespace std::chrono_literals;

namespace {
constexpr auto kHideDelay = 3s;
constexpr auto kFitLabelTime = 1500ms;
constexpr auto kSpeedLabelTime = 2s;
constexpr auto kDoubleTapTime = 600ms;
constexpr double kZoomedScale = 1.05;
constexpr int kAutoplayMinimumSeconds = 10;
constexpr double kAutoplayPoint = 0.95;

// A held arrow speeds up: the press and repeats 1 and 2 move 10 s each, repeats 3 to 7 move 30 s,
// 8 to 14 move 60 s, later ones 120 s. After seven repeats that is 3 x 10 + 5 x 30 = 180 s asked
// for.
double seekStep(int repeats) {
    if (repeats <= 2) return 10;
    if (repeats <= 7) return 30;
    if (repeats <= 14) return 60;
    return 120;
}
} // namespace

// The order here is the order of cycling. cycleFitMode wraps at a literal 6, so a new mode means
// changing that number as well.
const PlayerController::FitMode PlayerController::kFitModes[6] = {
    {"Contain", Fit::Contain, 0},       {"Cover", Fit::Cover, 0},         {"Fill", Fit::Fill, 0},
    {"16:9", Fit::Contain, 16.0 / 9.0}, {"4:3", Fit::Contain, 4.0 / 3.0}, {"fitWidth", Fit::FitWidth, 0},
};

PlayerController::PlayerController(PlayerManager* player, std::shared_ptr<PreferencesStore> preferences,
                                   std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), player_(player), preferences_(std::move(preferences)), clock_(std::move(clock)) {
    hideTimer_ = makeTimer([this] {
        controlsVisible_ = false;
        Q_EMIT changed();
    });
    fitLabelTimer_ = makeTimer([this] {
        fitLabelOpacity_ = 0;
        Q_EMIT changed();
    });
    speedLabelTimer_ = makeTimer([this] {
        speedLabelOpacity_ = 0;
        Q_EMIT changed();
    });
    doubleTapTimer_ = makeTimer([this] {
        doubleTapOpacity_ = 0;
        Q_EMIT changed();
    });
    // Each tick takes one second off the countdown, so a start at 5 reaches 0 on the fifth tick;
    // the view is told of the 0 before the next episode is asked for.
    autoplayTimer_ = makeTimer([this] {
        --autoplayCountdown_;
        Q_EMIT changed();
        if (autoplayCountdown_ <= 0) playNextEpisode();
    });
    // The controls hide 3 s after the player opens unless something shows them again.
    scheduleHide();
}

PlayerController::~PlayerController() { dispose(); }

void PlayerController::setWindow(QWindow* window) { window_ = window; }

// The controller is the context of the connection, so a timeout can no longer reach the callback
// once the controller is destroyed.
std::unique_ptr<ClockTimer> PlayerController::makeTimer(std::function<void()> onTimeout) {
    auto timer = clock_->createTimer();
    connect(timer.get(), &ClockTimer::timeout, this, std::move(onTimeout));
    return timer;
}

void PlayerController::setEpisodes(std::vector<PlayerArgs> episodes, std::optional<int> episodeIndex) {
    episodes_ = std::move(episodes);
    episodeIndex_ = episodeIndex;
}

QString PlayerController::fitLabel() const {
    // This label alone is translated; the others are shown as they stand in the table.
    if (kFitModes[fitModeIndex_].fit == Fit::FitWidth) return S::of()->fitWidth();
    return QString::fromLatin1(kFitModes[fitModeIndex_].label);
}

void PlayerController::showControls() {
    if (!controlsVisible_) {
        controlsVisible_ = true;
        Q_EMIT changed();
    }
    // The delay starts again even when the controls were already visible, so continued use keeps
    // them on screen.
    scheduleHide();
}

void PlayerController::toggleControls() {
    controlsVisible_ = !controlsVisible_;
    Q_EMIT changed();
    // On hiding, a running timer is left alone: its timeout merely sets the same hidden state and
    // emits changed once more.
    if (controlsVisible_) scheduleHide();
}

void PlayerController::scheduleHide() {
    if (hideTimer_) hideTimer_->start(kHideDelay, false);
}

void PlayerController::cancelHideTimer() {
    if (hideTimer_) hideTimer_->stop();
}

// True comes back for the press of Escape alone. Keys that are acted on here return false too, so
// the result does not tell whether a key was used.
bool PlayerController::handleKeyEvent(const QKeyEvent& event) {
    const bool release = event.type() == QEvent::KeyRelease;
    if (!release && event.type() != QEvent::KeyPress) return false;
    const int key = event.key();
    // The arrows come before the general check for releases, because letting go of one has to
    // reset the repeat count.
    if (KeyHold::isSeekArrow(key)) {
        const auto step = KeyHold::classifyArrow(key, release, event.isAutoRepeat());
        if (step == KeyHold::ArrowStep::Release) {
            resetSeekRepeat();
        } else if (step != KeyHold::ArrowStep::None) {
            showControls();
            handleSeekKey(key == Qt::Key_Right, step == KeyHold::ArrowStep::Repeat);
        }
        return false;
    }
    if (release) return false;
    // Any other key press brings the controls up, including keys that have no action below.
    showControls();
    if (!player_) return key == Qt::Key_Escape;
    if (key == Qt::Key_Space || KeyHold::isSelectKey(key)) {
        player_->togglePlayPause();
    } else if (key == Qt::Key_Up) {
        player_->volumeUp();
    } else if (key == Qt::Key_Down) {
        player_->volumeDown();
    } else if (key == Qt::Key_M) {
        player_->toggleMute();
    } else if (key == Qt::Key_Escape) {
        return true;
    } else if (key == Qt::Key_F || key == Qt::Key_F11) {
        toggleFullscreen();
    } else if (key == Qt::Key_S) {
        cyclePlaybackSpeed();
    }
    return false;
}

void PlayerController::handleSeekKey(bool forward, bool isRepeat) {
    // A fresh press starts again at 0, and therefore at the 10 s step, even if no release was seen
    // before it.
    seekRepeatCount_ = isRepeat ? seekRepeatCount_ + 1 : 0;
    const double step = seekStep(seekRepeatCount_);
    if (!player_) return;
    if (forward) {
        player_->seekForward(step);
    } else {
        player_->seekBackward(step);
    }
}

void PlayerController::flash(double& opacity, ClockTimer& timer, std::chrono::milliseconds duration) {
    // The timer's timeout sets the opacity back to 0. Emitting changed for the 1 is left to the
    // caller, which does so once its other values are set.
    opacity = 1;
    timer.start(duration, false);
}

void PlayerController::cyclePlaybackSpeed() {
    if (!player_) return;
    currentSpeed_ = player_->cycleSpeed();
    flash(speedLabelOpacity_, *speedLabelTimer_, kSpeedLabelTime);
    Q_EMIT changed();
}

void PlayerController::toggleFullscreen() {
    // The state flips even without a window, so the view can still follow it.
    isFullscreen_ = !isFullscreen_;
    // A desktop window goes to real full screen; there is no orientation to ask for.
    if (window_) {
        if (isFullscreen_) {
            window_->showFullScreen();
        } else {
            window_->showNormal();
        }
    }
    Q_EMIT changed();
}

void PlayerController::cycleFitMode() {
    fitModeIndex_ = (fitModeIndex_ + 1) % 6;
    flash(fitLabelOpacity_, *fitLabelTimer_, kFitLabelTime);
    Q_EMIT changed();
}

void PlayerController::handleDoubleTapSeek(bool isLive, double viewWidth, double tapX) {
    if (isLive || !player_) return;
    // In a view 1000 wide a tap at 501 seeks forward, while one at exactly 500 counts as the left
    // half and seeks backward.
    const bool forward = tapX > viewWidth / 2;
    if (forward) {
        player_->seekForward();
    } else {
        player_->seekBackward();
    }
    doubleTapForward_ = forward;
    flash(doubleTapOpacity_, *doubleTapTimer_, kDoubleTapTime);
    Q_EMIT changed();
}

void PlayerController::updateZoom(double scaleX, double scaleY) {
    // The larger scale decides, by magnitude, so a negative scale counts as well. A scale of 1.04
    // or exactly 1.05 is not zoomed, 1.06 is.
    const bool zoomed = std::max(std::abs(scaleX), std::abs(scaleY)) > kZoomedScale;
    if (zoomed == isZoomed_) return;
    isZoomed_ = zoomed;
    Q_EMIT changed();
}

void PlayerController::resetZoom() {
    Q_EMIT zoomResetRequested();
    // The state returns to unzoomed at once, without waiting for the view to report its new scale.
    updateZoom(1, 1);
}

void PlayerController::startAutoplayListener() {
    // The stored connection keeps a second call from subscribing twice, which would run onPosition
    // two times per update.
    if (!player_ || positionSubscription_) return;
    positionSubscription_ = connect(player_, &PlayerManager::positionChanged, this, &PlayerController::onPosition);
}

void PlayerController::onPosition(double seconds) {
    if (autoplayTriggered_ || !player_) return;
    const double duration = player_->duration();
    // Very short or still unknown durations are ignored: 9.9 s is floored to 9 and stays under the
    // limit, as does 0.
    if (std::floor(duration) < kAutoplayMinimumSeconds) return;
    const auto positionMs = static_cast<qint64>(std::floor(seconds * 1000));
    const auto durationMs = static_cast<qint64>(std::floor(duration * 1000));
    // For an episode of 1200 s the point is reached at 1140 s, since 1140000 / 1200000 = 0.95.
    if (durationMs <= 0 || static_cast<double>(positionMs) / static_cast<double>(durationMs) < kAutoplayPoint) return;
    // Set before the conditions for autoplay are checked, so the point is acted on once. After a
    // cancel, or with autoplay turned off, later position updates do not bring the countdown back.
    autoplayTriggered_ = true;
    completeAutoplay();
}

void PlayerController::completeAutoplay() {
    if (episodes_.empty() || !episodeIndex_) return;
    // A preference that was never stored counts as on.
    if (!preferences_->getBool(QStringLiteral("autoplay_episode")).value_or(true)) return;
    // The last episode has nothing to follow it: with 8 episodes, index 7 gives 8 >= 8 and no
    // countdown starts.
    if (*episodeIndex_ + 1 >= static_cast<int>(episodes_.size())) return;
    showAutoplayOverlay_ = true;
    autoplayCountdown_ = 5;
    Q_EMIT changed();
    autoplayTimer_->start(1s, true);
}

void PlayerController::playNextEpisode() {
    // The countdown timer repeats, so it has to be stopped here; otherwise it would go on below
    // zero and ask for the next episode again every second.
    autoplayTimer_->stop();
    if (episodes_.empty() || !episodeIndex_) return;
    const int next = *episodeIndex_ + 1;
    if (next < static_cast<int>(episodes_.size()) && onNextEpisode_) onNextEpisode_(next);
}

void PlayerController::cancelAutoplay() {
    autoplayTimer_->stop();
    showAutoplayOverlay_ = false;
    Q_EMIT changed();
}

QString PlayerController::getNextEpisodeTitle() const {
    if (!episodeIndex_) return {};
    const int next = *episodeIndex_ + 1;
    if (next < 0 || next >= static_cast<int>(episodes_.size())) return {};
    return episodes_[next].title;
}

// Can be called more than once, as the destructor does after an explicit call: stopping a timer
// again changes nothing, and the cleared connection is skipped.
void PlayerController::dispose() {
    for (auto* timer : {hideTimer_.get(), fitLabelTimer_.get(), speedLabelTimer_.get(), doubleTapTimer_.get(),
                        autoplayTimer_.get()}) {
        if (timer) timer->stop();
    }
    if (positionSubscription_) disconnect(positionSubscription_);
    positionSubscription_ = {};
}
