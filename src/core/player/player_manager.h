#pragma once

#include "core/player/player_engine.h"
#include "core/player/stream_info.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class DohResolver;
class PreferencesStore;
struct SubtitleConfiguration;

// The one shared player of the single-player screen, kept for the whole run. Opens resolved stream
// addresses with their other forms as fallbacks, reopens a stream that buffered for 15 s, and holds
// seeking, volume, speed and the audio filters. UI thread only.
//
// Safety: only addresses of the playable schemes reach the engine (libmpv itself would open local paths,
// edl:// and av://), and a failure's text is scrubbed of credentials before anyone sees it.
class PlayerManager : public QObject {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<PlayerEngine>(const EngineConfig&)>;
    // The DNS-over-HTTPS service is asked for each open; none (or a failing one) leaves addresses unchanged.
    using DohSource = std::function<std::shared_ptr<DohResolver>()>;

    static constexpr double kSpeeds[] = {1.0, 1.5, 2.0, 4.0, 8.0};
    static constexpr double kDefaultSeekStep = 10.0;
    static inline const QString kNormalizationFilter = QStringLiteral("dynaudnorm=g=5:f=250:r=0.9:p=0.5");
    static inline const QString kNightFilter =
        QStringLiteral("acompressor=ratio=4:attack=20:release=250:threshold=-20dB");

    PlayerManager(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<Clock> clock, EngineFactory engines,
                  DohSource doh = {});
    ~PlayerManager() override;

    // The engine creation settings the preferences call for.
    static EngineConfig engineConfig(const PreferencesStore& preferences);
    // The installed yt-dlp that lets the engine play pages of `youtubeHost`; empty when there is none or
    // no host is set. It is only ever looked for, never downloaded.
    static QString youtubeResolver(const QString& youtubeHost);
    // What an engine is created with when no preference applies (a 32 MiB cache, error-level logging,
    // the playable protocols only, no yt-dlp): the multi-screen's players.
    static EngineConfig defaultEngineConfig();
    // What libavformat may open: the playable schemes and the transports under them, never local files
    // or inline data.
    static QStringList protocolWhitelist();
    static qint64 bufferBytes(const std::optional<QString>& size);
    // The other forms of an address, tried in order when it fails to open; empty when it does not parse.
    static QStringList fallbacksFor(const QString& address, const QString& preferredFormat);

    // Completes once the engine has been asked to open the address (after the DNS rewrite). Playback
    // starts at `startSeconds` (0: the beginning), also for the address's other forms.
    QCoro::Task<> play(QString address, double startSeconds = 0);
    QCoro::Task<> stop();

    void seekTo(double seconds);
    void seekForward(double step = kDefaultSeekStep);
    void seekBackward(double step = kDefaultSeekStep);
    void togglePlayPause();
    void setVolume(double volume);
    void volumeUp();
    void volumeDown();
    void toggleMute();
    double cycleSpeed();
    void resetSpeed();
    void setNormalization(bool on);
    void setNightAudioMode(bool on);
    // Gives text subtitles the chosen look; false when the engine refused one of the options.
    bool applySubtitleStyle(const SubtitleConfiguration& configuration);
    StreamInfo getStreamInfo() const;
    std::optional<QString> getMpvProperty(const QString& name) const;

    PlayerEngine* player() const { return engine_.get(); }
    double duration() const { return engine_->duration(); }
    double volume() const { return engine_->volume(); }
    int speedIndex() const { return speedIndex_; }
    std::optional<QString> currentAddress() const { return current_; }
    // Set once every form of the address failed; the screen offers a retry (a new `play`).
    bool hasFailed() const { return failed_; }
    double position() const { return engine_->position(); }
    bool isBuffering() const { return engine_->buffering(); }
    bool isPlaying() const { return engine_->playing(); }

    // The screen that claimed the player last holds it: a screen replaced by the next episode finds that
    // the newer one has claimed it and leaves the shared player playing.
    quint64 claimSession() { return ++session_; }
    bool holdsSession(quint64 token) const { return token == session_; }

Q_SIGNALS:
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void rateChanged(double rate);
    void volumeChanged(double volume);
    void fileLoaded();
    // The first frame of what `play` opened is shown.
    void firstFrame();
    // What `play` opened played to its end (and stays on its last frame).
    void endReached();
    // The stream buffered for 15 s without a break and is being opened again.
    void stalledReopen();
    // Every form failed, the address was refused, or a stream that played broke off; the text holds no
    // credentials.
    void playbackFailed(const QString& text);

private:
    void applyOptions();
    void rebuildAudioFilters();
    void onBuffering(bool buffering);
    void onLoadFailed(const QString& text);
    void fail(const QString& text);
    void cancelWatchdog();
    QCoro::Task<> reopen(QString address, double startSeconds);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    DohSource doh_;
    std::unique_ptr<PlayerEngine> engine_;
    bool normalize_ = false;
    bool night_ = false;
    std::optional<QString> current_;
    QStringList fallbacks_;
    int fallbackIndex_ = 0;
    double start_ = 0;
    int speedIndex_ = 0;
    bool failed_ = false;
    quint64 session_ = 0;
    int lookups_ = 0; // DNS lookups of `play` still running
    std::unique_ptr<ClockTimer> watchdog_;
    // Lets a `play` that waited on the DNS lookup see that the manager went away meanwhile.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
