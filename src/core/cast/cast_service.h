#pragma once

#include "core/cast/cast_connection_state.h"
#include "platform/cast/cast_receiver.h"
#include "platform/cast/mdns_browser.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CastSession;
class Clock;
class ClockTimer;
class StreamResolver;

// The one cast session of the process: finds receivers, connects to one, has its default media receiver
// play a stream, stops it. The session belongs here, not to a screen, so it outlives the player. The
// state is `connected` only once the receiver reports the media application running and the session has
// joined it; a failed or abandoned connect leaves nothing behind that a late answer could revive. Every
// change emits `changed`. UI thread only.
class CastService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kMediaReceiverAppId = "CC1AD845";
    static constexpr std::chrono::milliseconds kDiscoveryWindow{5000};
    static constexpr std::chrono::milliseconds kOpenTimeout{10000};
    // A receiver takes a few seconds to start an application, more when it wakes from standby; one that has
    // not reported it after this long is not going to.
    static constexpr std::chrono::milliseconds kLaunchTimeout{20000};
    // How long quitting waits for the goodbye messages to leave.
    static constexpr std::chrono::milliseconds kQuitFlush{1000};
    // How long a switch waits for the old receiver to say where it is before it goes by its own estimate.
    static constexpr std::chrono::milliseconds kStatusWait{2000};

    // `reportSpecial` reports a special achievement and must not throw.
    CastService(std::shared_ptr<Clock> clock, std::shared_ptr<StreamResolver> resolver,
                std::function<void(const QString&)> reportSpecial, MdnsBrowser::Target discovery = {});
    ~CastService() override;

    CastConnectionState connectionState() const { return state_; }
    // The receiver of the current session.
    const std::optional<CastReceiver>& device() const { return device_; }
    bool hasSession() const { return session_ != nullptr; }

    // Listens for kDiscoveryWindow; any error is logged ("Cast discovery error: ") and gives an empty list.
    QCoro::Task<QList<CastReceiver>> discoverDevices();
    // True once the media application runs and the session joined it. Ends an earlier session first (as
    // `disconnect` does), so switching receivers leaves nothing playing on the old one; what the old one was
    // playing goes to the new one (a movie or an episode from where it had got to).
    QCoro::Task<bool> connectToDevice(CastReceiver receiver);
    // `connectToDevice` that says why it failed (`none` on success). A switch first asks the old receiver
    // for its media status: a movie restarts where the receiver says it is, or, when it says nothing
    // usable, where the app reckons it is (the LOAD's start plus the time since).
    QCoro::Task<CastConnectFailure> connectWithReason(CastReceiver receiver);
    // Resolves the stored address and has the receiver play it; nothing unless connected. The receiver's
    // answer comes as `mediaLoaded` or `mediaFailed`.
    QCoro::Task<> loadMedia(QString streamUrl, bool isLive);
    // Where the receiver has got to in what it plays, in seconds: its last reported time, run on by the
    // time since while it reported playing. None without a report.
    std::optional<double> mediaPosition() const;
    // Stops the receiver's media (the last media session it reported; none reported: nothing is sent).
    void stop();
    // `stop`, stops the receiver's media application (the TV leaves it), then closes the session and
    // forgets it. While connecting, it cancels the attempt.
    QCoro::Task<> disconnect();
    // `disconnect` for a process about to end: waits (at most kQuitFlush) until the messages are written.
    // Called on the application's quit.
    void endForQuit();

    // By the extension of the address's path, else by the live flag.
    static QString contentTypeFor(const QString& address, bool isLive);

Q_SIGNALS:
    void changed();
    // The receiver took the stream of the last LOAD.
    void mediaLoaded(const QString& deviceName);
    // The receiver refused it; the session stays.
    void mediaFailed(const QString& deviceName, CastMediaError error);
    // The receiver went away while connected (socket closed, or silent too long); the session is gone.
    void connectionLost(const QString& deviceName);
    // The receiver reported the media application gone (stopped from the TV or its remote, or another
    // sender took the screen); the session is over.
    void playbackStopped(const QString& deviceName);
    // Ends the wait of the connect attempt with that number.
    void attemptEnded(quint64 attempt, CastConnectFailure failure, const QString& reason);
    // The receiver answered the status request of a switch, or gave up waiting for it.
    void statusAnswered();

private:
    void setState(CastConnectionState state);
    // Drops the subscriptions, forgets session and receiver, `disconnected`; a pending connect attempt
    // ends with `failure`.
    void resetSession(CastConnectFailure failure = CastConnectFailure::cancelled);
    // Media stop and receiver stop, then the session's close (waiting up to `flushFor` when given).
    void endSession(std::optional<std::chrono::milliseconds> flushFor);
    // What the session was asked to play (stored address), for a switch to carry it.
    struct CastMedia {
        QString streamUrl;
        bool isLive = false;
    };
    // A movie from `startAt` seconds when above 0.
    QCoro::Task<> load(QString streamUrl, bool isLive, double startAt);
    // Where a switch restarts the movie on the new receiver (see connectWithReason).
    QCoro::Task<double> positionForSwitch();
    void onMessage(quint64 attempt, const QString& nameSpace, const QJsonObject& payload);
    void onMediaStatus(const QJsonObject& payload);
    // A RECEIVER_STATUS: learns the media application's session, or ends ours when it is no longer listed.
    void onReceiverStatus(const QJsonObject& payload);

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<StreamResolver> resolver_;
    std::function<void(const QString&)> reportSpecial_;
    MdnsBrowser::Target discovery_;
    CastConnectionState state_ = CastConnectionState::disconnected;
    std::shared_ptr<CastSession> session_;
    std::optional<CastReceiver> device_;
    QMetaObject::Connection stateSubscription_;
    QMetaObject::Connection messageSubscription_;
    std::optional<qint64> mediaSessionId_;
    std::optional<CastMedia> media_;
    // The receiver's last reported media time, when it came (clock ms), and its player state.
    std::optional<double> reportedTime_;
    qint64 reportedAtMs_ = 0;
    QString reportedState_;
    // Where the last LOAD asked the receiver to start, and when it was sent (clock ms).
    double loadedAt_ = 0;
    qint64 loadSentAtMs_ = 0;
    // The media application's session on the receiver, for the receiver-namespace STOP.
    QString receiverSessionId_;
    quint64 attempt_ = 0;
    bool waiting_ = false;
    std::unique_ptr<ClockTimer> launchTimer_;
};
