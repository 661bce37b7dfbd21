#pragma once

#include "core/state/player_args.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class ClockTimer;
class PlayerManager;
class PreferencesStore;
class QKeyEvent;
class QWindow;

// The interface state of one player screen: controls shown and hidden, keys, accelerated seeking,
// double-tap seeking, fit mode, speed and fit labels, zoom and the end-of-episode autoplay countdown.
// Made by the screen with the shared player, disposed with it. UI thread only.
class PlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player screen")
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY changed FINAL)
    Q_PROPERTY(int fitModeIndex READ fitModeIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString fitLabel READ fitLabel NOTIFY changed FINAL)
    Q_PROPERTY(double fitLabelOpacity READ fitLabelOpacity NOTIFY changed FINAL)
    Q_PROPERTY(double currentSpeed READ currentSpeed NOTIFY changed FINAL)
    Q_PROPERTY(double speedLabelOpacity READ speedLabelOpacity NOTIFY changed FINAL)
    Q_PROPERTY(double doubleTapOpacity READ doubleTapOpacity NOTIFY changed FINAL)
    Q_PROPERTY(bool doubleTapForward READ doubleTapForward NOTIFY changed FINAL)
    Q_PROPERTY(bool isZoomed READ isZoomed NOTIFY changed FINAL)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY changed FINAL)
    Q_PROPERTY(bool showAutoplayOverlay READ showAutoplayOverlay NOTIFY changed FINAL)
    Q_PROPERTY(int autoplayCountdown READ autoplayCountdown NOTIFY changed FINAL)
public:
    enum class Fit { Contain, Cover, Fill, FitWidth };
    struct FitMode {
        const char* label;
        Fit fit;
        double aspectRatio; // 0: the video's own
    };
    static const FitMode kFitModes[6];

    PlayerController(PlayerManager* player, std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<Clock> clock,
                     QObject* parent = nullptr);
    ~PlayerController() override;

    // The season being played and the screen's way to move to another episode.
    void setEpisodes(std::vector<PlayerArgs> episodes, std::optional<int> episodeIndex);
    void setOnNextEpisode(std::function<void(int)> callback) { onNextEpisode_ = std::move(callback); }
    // The window whose full screen F and F11 toggle; none leaves only the flag.
    void setWindow(QWindow* window);

    bool controlsVisible() const { return controlsVisible_; }
    int fitModeIndex() const { return fitModeIndex_; }
    QString fitLabel() const;
    double fitLabelOpacity() const { return fitLabelOpacity_; }
    double currentSpeed() const { return currentSpeed_; }
    double speedLabelOpacity() const { return speedLabelOpacity_; }
    double doubleTapOpacity() const { return doubleTapOpacity_; }
    bool doubleTapForward() const { return doubleTapForward_; }
    bool isZoomed() const { return isZoomed_; }
    bool isFullscreen() const { return isFullscreen_; }
    bool showAutoplayOverlay() const { return showAutoplayOverlay_; }
    int autoplayCountdown() const { return autoplayCountdown_; }
    bool autoplayTriggered() const { return autoplayTriggered_; }
    int seekRepeatCount() const { return seekRepeatCount_; }

    Q_INVOKABLE void showControls();
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void scheduleHide();
    Q_INVOKABLE void cancelHideTimer();
    // True when the screen is to be left (Escape).
    bool handleKeyEvent(const QKeyEvent& event);
    void handleSeekKey(bool forward, bool isRepeat);
    void resetSeekRepeat() { seekRepeatCount_ = 0; }
    Q_INVOKABLE void cyclePlaybackSpeed();
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void cycleFitMode();
    Q_INVOKABLE void handleDoubleTapSeek(bool isLive, double viewWidth, double tapX);
    // The largest scale of the video's pan-and-zoom transformation along each axis.
    Q_INVOKABLE void updateZoom(double scaleX, double scaleY);
    Q_INVOKABLE void resetZoom();
    void startAutoplayListener();
    Q_INVOKABLE void playNextEpisode();
    Q_INVOKABLE void cancelAutoplay();
    Q_INVOKABLE QString getNextEpisodeTitle() const;
    void dispose();

Q_SIGNALS:
    void changed();
    // The screen puts the transformation back to identity.
    void zoomResetRequested();

private:
    void onPosition(double seconds);
    void completeAutoplay();
    void flash(double& opacity, ClockTimer& timer, std::chrono::milliseconds duration);
    std::unique_ptr<ClockTimer> makeTimer(std::function<void()> onTimeout);

    QPointer<PlayerManager> player_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    QPointer<QWindow> window_;
    std::function<void(int)> onNextEpisode_;
    std::vector<PlayerArgs> episodes_;
    std::optional<int> episodeIndex_;

    bool controlsVisible_ = true;
    int fitModeIndex_ = 0;
    double fitLabelOpacity_ = 0;
    double currentSpeed_ = 1.0;
    double speedLabelOpacity_ = 0;
    double doubleTapOpacity_ = 0;
    bool doubleTapForward_ = true;
    bool isZoomed_ = false;
    int seekRepeatCount_ = 0;
    bool isFullscreen_ = false;
    bool showAutoplayOverlay_ = false;
    int autoplayCountdown_ = 5;
    bool autoplayTriggered_ = false;
    QMetaObject::Connection positionSubscription_;

    std::unique_ptr<ClockTimer> hideTimer_;
    std::unique_ptr<ClockTimer> fitLabelTimer_;
    std::unique_ptr<ClockTimer> speedLabelTimer_;
    std::unique_ptr<ClockTimer> doubleTapTimer_;
    std::unique_ptr<ClockTimer> autoplayTimer_;
};
