#pragma once

#include "core/player/stream_info.h"
#include "core/state/player_args.h"
#include "shared/wiring.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ParentalControl;
class Clock;
class ClockTimer;
class DisplayAwake;
class PlaybackRecorder;
class PlaybackState;
class PlayerController;
class PlayerManager;
class PreferencesStore;
class QWindow;

// The player screen's logic: set-up (parental gate, address resolution, opening, resume point, last
// watched, category name), the figures the controls and overlays show, the next-up card, the move to
// the next episode and, at the end, the session recording. The screen's QML holds layout only.
// UI thread only.
class PlayerScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant args READ args WRITE setArgs NOTIFY argsChanged FINAL)
    Q_PROPERTY(PlayerController* controller READ controller NOTIFY startedChanged FINAL)
    Q_PROPERTY(QObject* manager READ manager NOTIFY startedChanged FINAL)
    Q_PROPERTY(QObject* engine READ engine NOTIFY startedChanged FINAL)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged FINAL)
    // Each figure notifies on its own, so a position update redraws only what shows the position.
    Q_PROPERTY(double position READ position NOTIFY positionChanged FINAL)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged FINAL)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged FINAL)
    Q_PROPERTY(double rate READ rate NOTIFY rateChanged FINAL)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged FINAL)
    // This screen's file has not yet shown a picture (nor failed, nor ended): the screen says it is loading.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    // How many times the player reopened this screen's stream after 15 s without a picture moving.
    Q_PROPERTY(int stalledReopens READ stalledReopens NOTIFY loadingChanged FINAL)
    // 0 good, 1 warning (buffering for more than 2 s), 2 critical (more than 5 s).
    Q_PROPERTY(int healthLevel READ healthLevel NOTIFY healthChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY failedChanged FINAL)
    // The engine's own words for the failure (scrubbed of credentials), for the stream information.
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY failedChanged FINAL)
    // The file played to its end: it stays on its last frame with the controls up.
    Q_PROPERTY(bool ended READ ended NOTIFY endedChanged FINAL)
    Q_PROPERTY(bool posterVisible READ posterVisible NOTIFY posterChanged FINAL)
    Q_PROPERTY(bool nextUpShown READ nextUpShown NOTIFY nextUpChanged FINAL)
    Q_PROPERTY(QString nextUpTitle READ nextUpTitle NOTIFY nextUpChanged FINAL)
    Q_PROPERTY(int nextUpCountdown READ nextUpCountdown NOTIFY nextUpChanged FINAL)
    Q_PROPERTY(bool pipActive READ pipActive NOTIFY pipChanged FINAL)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY categoryNameChanged FINAL)
    // The stream information chip: hidden while it has neither a bit rate nor a width.
    Q_PROPERTY(bool infoShown READ infoShown NOTIFY streamInfoChanged FINAL)
    Q_PROPERTY(QString bitrateLabel READ bitrateLabel NOTIFY streamInfoChanged FINAL)
    Q_PROPERTY(QString resolutionLabel READ resolutionLabel NOTIFY streamInfoChanged FINAL)
    Q_PROPERTY(bool hasResolution READ hasResolution NOTIFY streamInfoChanged FINAL)
    Q_PROPERTY(QString fpsLabel READ fpsLabel NOTIFY streamInfoChanged FINAL)
    // StreamInfo::Signal as a number: 0 off, 1 no bars, 2 one bar, 3 two bars, 4 full.
    Q_PROPERTY(int signalLevel READ signalLevel NOTIFY streamInfoChanged FINAL)
    // The video's box: a forced ratio (16:9, 4:3) centres a box of that ratio, "fitWidth" one as wide as
    // the screen at the video's own ratio; 0 fills the screen.
    Q_PROPERTY(double boxAspectRatio READ boxAspectRatio NOTIFY fitChanged FINAL)
public:
    static constexpr auto kPosterDelay = std::chrono::seconds(4);
    static constexpr auto kStreamInfoPeriod = std::chrono::seconds(2);
    static constexpr auto kHealthPeriod = std::chrono::milliseconds(500);
    static constexpr int kNextUpSeconds = 10;
    static constexpr qint64 kMinimumSessionSecs = 10;

    // 3725 → "1:02:05", 65 → "01:05".
    Q_INVOKABLE static QString formatTime(double seconds);

    // What a player screen needs from the rest of the app; tests fill it with fakes.
    struct Dependencies {
        PlayerManager* player = nullptr;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<Clock> clock;
        std::shared_ptr<PlaybackRecorder> recorder;
        std::function<QCoro::Task<QString>(QString)> resolve;
        // The category id of the item's stored row (a channel's, a movie's), when the arguments lack one.
        std::function<QCoro::Task<std::optional<QString>>(PlayerArgs)> storedCategoryId;
        // The locked category ids while parental control is locked; empty otherwise.
        std::function<QStringList()> lockedCategories;
        // Shows the parental PIN pad (empty: the app's, over the screen); true once a PIN was accepted.
        std::function<QCoro::Task<bool>()> askParentalPin;
        // What the app's PIN pad checks the entry against.
        std::shared_ptr<ParentalControl> parental;
        // The name of a category id among the movie, then series, then live categories.
        std::function<QCoro::Task<std::optional<QString>>(QString)> categoryName;
        std::function<std::optional<qint64>()> activeSubProfileId;
        std::function<bool()> isInPip;
        std::function<void()> togglePip;
        std::function<void()> exitPip;
        std::shared_ptr<DisplayAwake> displayAwake;
        // Told what shows its first frame, for the pages waiting under the player.
        std::shared_ptr<PlaybackState> playback;
    };

    explicit PlayerScreenController(QObject* parent = nullptr);
    ~PlayerScreenController() override;

    // Tests call this before `start`; a screen made by QML asks for the app's at `start`.
    void setDependencies(Dependencies dependencies);

    QVariant args() const { return args_.toVariant(); }
    void setArgs(const QVariant& value);
    const PlayerArgs& playerArgs() const { return args_; }

    PlayerController* controller() const { return controller_.get(); }
    QObject* manager() const;
    QObject* engine() const;
    bool started() const { return controller_ != nullptr; }
    double position() const { return position_; }
    double duration() const { return duration_; }
    bool playing() const { return playing_; }
    double volume() const { return volume_; }
    double rate() const { return rate_; }
    bool buffering() const { return buffering_; }
    bool loading() const { return started() && !frameShown_ && !failed_ && !ended_; }
    int stalledReopens() const { return stalledReopens_; }
    int healthLevel() const { return healthLevel_; }
    bool failed() const { return failed_; }
    QString errorText() const { return errorText_; }
    QString errorDetail() const { return errorDetail_; }
    bool ended() const { return ended_; }
    // Whole seconds watched so far: from the first frame shown, while playing, until a pause, an error,
    // the end or the move to another episode.
    qint64 watchedSeconds() const;
    bool posterVisible() const { return posterVisible_; }
    bool nextUpShown() const { return nextUpShown_; }
    QString nextUpTitle() const;
    int nextUpCountdown() const { return nextUpCountdown_; }
    bool pipActive() const;
    QString categoryName() const { return categoryName_; }
    bool infoShown() const;
    QString bitrateLabel() const { return info_.bitrateLabel(); }
    QString resolutionLabel() const { return info_.resolutionLabel(); }
    bool hasResolution() const { return info_.width > 0; }
    QString fpsLabel() const;
    int signalLevel() const { return static_cast<int>(info_.signal()); }
    double boxAspectRatio() const;
    bool hasStartTime() const { return startedAt_.has_value(); }

    // The set-up; with `context` (the screen) the PIN pad opens over its window.
    Q_INVOKABLE void start(QObject* context = nullptr);
    // Records the session and lets go of the player; also run by the destructor.
    Q_INVOKABLE void dispose();
    Q_INVOKABLE void setWindow(QObject* window);
    // A key the screen received: true when the player used it, so it goes no further.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat, bool pressed);
    Q_INVOKABLE void retry();

    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekForward(double step);
    Q_INVOKABLE void seekBackward(double step);
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void cycleSpeed();
    Q_INVOKABLE void resetSpeed();
    Q_INVOKABLE void togglePip();

    Q_INVOKABLE void playNextNow();
    Q_INVOKABLE void cancelNextUp();
    // Moves to entry `index` of the season: the outgoing figures are kept for its own recording, then
    // the route is replaced. Nothing when the index is outside the season.
    void moveToEpisode(int index);

Q_SIGNALS:
    void argsChanged();
    void startedChanged();
    void positionChanged();
    void durationChanged();
    void playingChanged();
    void volumeChanged();
    void rateChanged();
    void bufferingChanged();
    void loadingChanged();
    void healthChanged();
    void failedChanged();
    void endedChanged();
    void posterChanged();
    void nextUpChanged();
    void pipChanged();
    void categoryNameChanged();
    void streamInfoChanged();
    void fitChanged();
    // The screen is to be left: one pop of the route.
    void leaveRequested();
    // The route is to become "/player" with these arguments.
    void replaceRequested(const QVariant& args);

private:
    QCoro::Task<> setUp(std::shared_ptr<bool> alive, QPointer<QObject> context);
    QCoro::Task<bool> passesParentalGate(std::shared_ptr<bool> alive);
    QCoro::Task<> openStream(std::shared_ptr<bool> alive);
    // The shared player has been asked to open this screen's file: from here on what it reports is this
    // file's, not the one before's.
    void takeOwnFile();
    QCoro::Task<> resolveCategoryName(std::shared_ptr<bool> alive, QString categoryId);
    void connectPlayer();
    void startNextUpListener();
    void onPosition(double seconds);
    void onBuffering(bool buffering);
    void checkHealth();
    void readStreamInfo();
    void updateViewing();
    double startSeconds() const;
    void hidePoster();
    void recordSession(qint64 seconds, qint64 positionSecs);
    void setHealth(int level);
    void applyFit();
    std::unique_ptr<ClockTimer> makeTimer(std::function<void()> onTimeout);

    PlayerArgs args_;
    std::optional<Dependencies> deps_;
    std::unique_ptr<PlayerController> controller_;
    QPointer<PlayerManager> player_;
    QPointer<QWindow> window_;
    quint64 session_ = 0;
    bool disposed_ = false;
    // Until the open is issued the shared player still holds (and may still report) the file before.
    bool ownFile_ = false;
    int stalledReopens_ = 0;
    std::optional<qint64> startedAt_;
    // The outgoing figures of a move to the next episode: when it left and where it was.
    std::optional<qint64> leftAt_;
    std::optional<double> leftPosition_;

    double position_ = 0;
    double duration_ = 0;
    bool playing_ = false;
    double volume_ = 100;
    double rate_ = 1.0;
    bool buffering_ = false;
    int healthLevel_ = 0;
    std::optional<qint64> bufferingSince_;
    double lastHealthPosition_ = 0;
    bool failed_ = false;
    QString errorText_;
    bool posterVisible_ = false;
    bool nextUpShown_ = false;
    int nextUpCountdown_ = kNextUpSeconds;
    QMetaObject::Connection nextUpSubscription_;
    // Viewing time: only from the first frame shown, and only while it plays.
    bool frameShown_ = false;
    bool ended_ = false;
    qint64 watchedMs_ = 0;
    std::optional<qint64> watchingSince_;
    QString errorDetail_;
    QString categoryName_;
    QString resolvedAddress_;
    int appliedFit_ = -1;
    StreamInfo info_;

    std::unique_ptr<ClockTimer> posterTimer_;
    std::unique_ptr<ClockTimer> nextUpTimer_;
    std::unique_ptr<ClockTimer> infoTimer_;
    std::unique_ptr<ClockTimer> healthTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
PlayerScreenController::Dependencies wiredDependencies<PlayerScreenController>();
