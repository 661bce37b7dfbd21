/*
 * Runs a Cast channel over a TLS socket, from the handshake to the close. Bytes from the socket go
 * through the frame reader to handle, which answers pings, follows closes, picks out the launched
 * application and passes the remaining JSON on as signals. Outgoing messages are framed in write.
 * Two paths end a session: close, asked for by the owner, and finish, for timers, socket events
 * and faults. Both set the state to Closed before they touch the socket or emit, so a nested call
 * to either returns at once.
 */
#include "platform/cast/cast_session.h"

#include "platform/clock.h"
#include "platform/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSslSocket>

#include <QCoro/QCoroSignal>

namespace {

// typeOnly("PING") gives {"type":"PING"}. The type goes in unescaped, so it must be a plain word.
QByteArray typeOnly(const char* type) { return QByteArray(R"({"type":")") + type + R"("})"; }

// Text that is not valid JSON, or whose top level is not an object, gives an empty object.
QJsonObject parseObject(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

} // namespace

// The timers are made from clock_, not from the parameter, which has been moved from by then.
CastSession::CastSession(std::shared_ptr<Clock> clock, std::chrono::milliseconds openTimeout, QObject* parent)
    : QObject(parent),
      clock_(std::move(clock)),
      openTimeout_(openTimeout),
      openTimer_(clock_->createTimer()),
      pingTimer_(clock_->createTimer()),
      silenceTimer_(clock_->createTimer()) {
    connect(openTimer_.get(), &ClockTimer::timeout, this,
            [this] { finish(QStringLiteral("time-out"), CastOpenFailure::TimedOut); });
    connect(pingTimer_.get(), &ClockTimer::timeout, this,
            [this] { write(QString::fromLatin1(kPlatformReceiver), cast_ns::heartbeat, typeOnly("PING")); });
    connect(silenceTimer_.get(), &ClockTimer::timeout, this, [this] { finish(QStringLiteral("receiver silent")); });
}

CastSession::~CastSession() {
    if (socket_) {
        // abort can emit disconnected, and finish would then send signals from an object being
        // destroyed.
        socket_->disconnect(this);
        socket_->abort();
    }
}

// A session serves one open: openResult_ is not cleared once it is set.
QCoro::Task<bool> CastSession::open(CastReceiver receiver, QString senderId) {
    senderId_ = senderId;
    socket_ = new QSslSocket(this);
    // Set on the socket before the handshake and read back while it runs; ignoring them ahead of time does
    // not hold for a certificate the socket has not seen yet.
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>&) { socket_->ignoreSslErrors(); });
    // The state and the timers are set before endOpening, so whatever openFinished wakes finds a
    // session it can send through. The silence limit spans three ping intervals (15 s against 5
    // s).
    connect(socket_, &QSslSocket::encrypted, this, [this] {
        write(QString::fromLatin1(kPlatformReceiver), cast_ns::connection, typeOnly("CONNECT"));
        state_ = CastSessionState::Open;
        pingTimer_->start(kPingInterval, true);
        silenceTimer_->start(kSilenceLimit, false);
        endOpening(true);
    });
    connect(socket_, &QSslSocket::readyRead, this, &CastSession::onReadyRead);
    connect(socket_, &QSslSocket::disconnected, this, [this] { finish(QStringLiteral("closed by the receiver")); });
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        const CastOpenFailure failure = error == QAbstractSocket::ConnectionRefusedError ? CastOpenFailure::Refused
                                        : error == QAbstractSocket::SocketTimeoutError   ? CastOpenFailure::TimedOut
                                                                                         : CastOpenFailure::Other;
        finish(QStringLiteral("socket error: ") + socket_->errorString(), failure);
    });
    // Started before connecting, so that a connection failing at once still finds the timer
    // running and stops it.
    openTimer_->start(openTimeout_, false);
    socket_->connectToHostEncrypted(receiver.host, receiver.port);
    // A failure during the connect call has already emitted openFinished; waiting for it then
    // would not end.
    if (!openResult_) co_await qCoro(this, &CastSession::openFinished);
    co_return openResult_.value_or(false);
}

// The first result stands. Later calls, such as the one from close on an open session, do nothing.
void CastSession::endOpening(bool ok) {
    if (openResult_) return;
    openTimer_->stop();
    openResult_ = ok;
    Q_EMIT openFinished(ok);
}

bool CastSession::send(const QString& nameSpace, const QByteArray& payload) {
    if (state_ == CastSessionState::Opening || state_ == CastSessionState::Closed) return false;
    if (nameSpace == cast_ns::receiver) {
        const QJsonObject json = parseObject(payload);
        // Remembered for handle, which looks for this appId in the receiver's status. Other
        // receiver requests leave it as it is.
        if (json.value(QStringLiteral("type")).toString() == QStringLiteral("LAUNCH"))
            launchedAppId_ = json.value(QStringLiteral("appId")).toString();
        write(QString::fromLatin1(kPlatformReceiver), nameSpace, payload);
        return true;
    }
    // Empty until handle has found the launched application, so media messages are refused while
    // the session is merely Open.
    if (appTransportId_.isEmpty()) return false;
    write(appTransportId_, nameSpace, payload);
    return true;
}

void CastSession::close() {
    if (state_ == CastSessionState::Closed) return;
    if (socket_ && socket_->isEncrypted()) {
        if (!appTransportId_.isEmpty()) write(appTransportId_, cast_ns::connection, typeOnly("CLOSE"));
        write(QString::fromLatin1(kPlatformReceiver), cast_ns::connection, typeOnly("CLOSE"));
    }
    state_ = CastSessionState::Closed;
    pingTimer_->stop();
    silenceTimer_->stop();
    if (socket_) {
        // Without this the disconnected signal would still reach the session after a close its
        // owner asked for.
        socket_->disconnect(this);
        // Writes what is still queued (the closes) before it lets the connection go.
        socket_->disconnectFromHost();
    }
    endOpening(false);
}

void CastSession::closeNow(std::chrono::milliseconds flushFor) {
    if (state_ == CastSessionState::Closed) return;
    // close may emit openFinished, and a listener could delete the session along with the socket
    // it owns; the guarded pointer then turns null.
    const QPointer<QSslSocket> socket = socket_;
    close();
    // Writes what is queued, then the shut-down, within the wait.
    if (socket && socket->state() != QAbstractSocket::UnconnectedState)
        socket->waitForDisconnected(int(flushFor.count()));
}

// Drops the message silently when the channel is not encrypted, so nothing is queued before the
// handshake is done.
void CastSession::write(const QString& destination, const QString& nameSpace, const QByteArray& payload) {
    if (!socket_ || !socket_->isEncrypted()) return;
    socket_->write(cast_frame::encode(CastEnvelope{senderId_, destination, nameSpace, payload}));
}

void CastSession::onReadyRead() {
    reader_.append(socket_->readAll());
    CastEnvelope envelope;
    // One read can hold several frames or part of one. The state is tested again before each frame
    // because handling the last one may have closed the session; the frames left are then not
    // handled.
    while (state_ != CastSessionState::Closed) {
        const auto status = reader_.next(envelope);
        if (status == CastFrameReader::Status::NeedMore) return;
        if (status == CastFrameReader::Status::Error) {
            finish(QStringLiteral("malformed frame"));
            return;
        }
        handle(envelope);
    }
}

void CastSession::handle(const CastEnvelope& envelope) {
    // A whole frame of whatever kind proves the receiver alive, not just a PONG, so this comes
    // before the payload is looked at.
    silenceTimer_->start(kSilenceLimit, false);
    if (envelope.binary) return;
    const QJsonObject json = parseObject(envelope.payload);
    const QString type = json.value(QStringLiteral("type")).toString();

    if (envelope.nameSpace == cast_ns::heartbeat) {
        if (type == QStringLiteral("PING")) write(envelope.sourceId, cast_ns::heartbeat, typeOnly("PONG"));
        return;
    }
    if (envelope.nameSpace == cast_ns::connection) {
        // A CLOSE from another sender does not concern this session. The test for an empty id
        // keeps an envelope without a source from matching before an application is connected.
        const bool ours = envelope.sourceId == QString::fromLatin1(kPlatformReceiver) ||
                          (!appTransportId_.isEmpty() && envelope.sourceId == appTransportId_);
        if (type == QStringLiteral("CLOSE") && ours) finish(QStringLiteral("closed by the receiver"));
        return;
    }
    if (envelope.nameSpace != cast_ns::receiver && envelope.nameSpace != cast_ns::media) return;
    if (json.isEmpty()) return;

    if (envelope.nameSpace == cast_ns::receiver && type == QStringLiteral("RECEIVER_STATUS") &&
        state_ == CastSessionState::Open && !launchedAppId_.isEmpty()) {
        const QJsonArray apps =
            json.value(QStringLiteral("status")).toObject().value(QStringLiteral("applications")).toArray();
        for (const QJsonValue& app : apps) {
            const QJsonObject a = app.toObject();
            const QString transportId = a.value(QStringLiteral("transportId")).toString();
            // A matching entry without a transportId is passed over too; the session stays Open
            // and can pick it up from a later status.
            if (a.value(QStringLiteral("appId")).toString() != launchedAppId_ || transportId.isEmpty()) continue;
            appTransportId_ = transportId;
            // The application gets its CONNECT before anything else, and the state changes before
            // the signal, so a listener may send to the application straight away. That listener
            // may also close the session, hence the second look at the state before Connected is
            // reported.
            write(appTransportId_, cast_ns::connection, typeOnly("CONNECT"));
            state_ = CastSessionState::Connected;
            Q_EMIT messageReceived(envelope.nameSpace, json);
            if (state_ == CastSessionState::Connected) Q_EMIT stateChanged(state_);
            return;
        }
    }
    Q_EMIT messageReceived(envelope.nameSpace, json);
}

void CastSession::finish(const QString& reason, CastOpenFailure failure) {
    if (state_ == CastSessionState::Closed) return;
    klog::line(QStringLiteral("Cast channel closed: ") + reason);
    // Kept just for an open still undecided; a channel that breaks later leaves openFailure_ at
    // None.
    if (!openResult_) openFailure_ = failure;
    state_ = CastSessionState::Closed;
    openTimer_->stop();
    pingTimer_->stop();
    silenceTimer_->stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    // Whoever waits in open is told first, then the listeners of stateChanged.
    endOpening(false);
    Q_EMIT stateChanged(state_);
}
