#pragma once

#include "platform/cast/cast_frame.h"
#include "platform/cast/cast_receiver.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class QSslSocket;

namespace cast_ns {
inline const QString connection = QStringLiteral("urn:x-cast:com.google.cast.tp.connection");
inline const QString heartbeat = QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat");
inline const QString receiver = QStringLiteral("urn:x-cast:com.google.cast.receiver");
inline const QString media = QStringLiteral("urn:x-cast:com.google.cast.media");
} // namespace cast_ns

enum class CastSessionState { Opening, Open, Connected, Closed };

// Why an open failed, as far as the socket tells.
enum class CastOpenFailure { None, Refused, TimedOut, Other };

// One TLS channel to a receiver and the virtual connections on it. Opening makes the channel and the
// connection to the platform receiver ("receiver-0"). Once a RECEIVER_STATUS lists the application the
// last LAUNCH sent through here asked for (by appId: the list may name others first), the session connects
// to that application's transportId, reports `Connected`, and from then on every message outside the
// receiver namespace goes to it. The receiver's pings are answered; the session pings every 5 s and a
// receiver silent for 15 s (one that lost power sends no close) ends it. A fault in the byte stream, a
// close from the receiver or the socket ending it all report `Closed`, once. UI thread only.
//
// Receivers present a self-signed certificate and this program cannot authenticate the device, so the
// channel accepts the certificate's errors, on this socket alone and only when the handshake reports them.
class CastSession : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPlatformReceiver = "receiver-0";
    static constexpr std::chrono::milliseconds kPingInterval{5000};
    static constexpr std::chrono::milliseconds kSilenceLimit{15000};

    CastSession(std::shared_ptr<Clock> clock, std::chrono::milliseconds openTimeout, QObject* parent = nullptr);
    ~CastSession() override;

    // True once the channel is encrypted and the platform connection sent; false on any failure or after
    // `openTimeout`, with the socket closed.
    QCoro::Task<bool> open(CastReceiver receiver, QString senderId);

    // `payload` is JSON text. Receiver-namespace messages go to the platform receiver, the others to the
    // launched application; false when there is no such connection (nothing is sent).
    bool send(const QString& nameSpace, const QByteArray& payload);
    // Closes the application and platform connections, then the channel. Reports nothing.
    void close();
    // `close` for a process about to end: no later turn of the event loop will write what is queued, so
    // this waits (at most `flushFor`) until the channel has written it and shut.
    void closeNow(std::chrono::milliseconds flushFor);
    // Set once `open` gave false.
    CastOpenFailure openFailure() const { return openFailure_; }

    CastSessionState state() const { return state_; }
    QString applicationTransportId() const { return appTransportId_; }

Q_SIGNALS:
    void stateChanged(CastSessionState state);
    // Messages of the receiver and media namespaces whose payload is a JSON object.
    void messageReceived(const QString& nameSpace, const QJsonObject& payload);
    void openFinished(bool ok);

private:
    void onReadyRead();
    void handle(const CastEnvelope& envelope);
    void write(const QString& destination, const QString& nameSpace, const QByteArray& payload);
    void finish(const QString& reason, CastOpenFailure failure = CastOpenFailure::Other);
    void endOpening(bool ok);

    std::shared_ptr<Clock> clock_;
    std::chrono::milliseconds openTimeout_;
    QSslSocket* socket_ = nullptr;
    CastFrameReader reader_;
    QString senderId_;
    QString launchedAppId_;
    QString appTransportId_;
    CastSessionState state_ = CastSessionState::Opening;
    std::optional<bool> openResult_;
    CastOpenFailure openFailure_ = CastOpenFailure::None;
    // After the clock: a timer must not outlive it.
    std::unique_ptr<ClockTimer> openTimer_;
    std::unique_ptr<ClockTimer> pingTimer_;
    std::unique_ptr<ClockTimer> silenceTimer_;
};
