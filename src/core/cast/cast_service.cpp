/*
 * Runs one cast session from discovery to goodbye by turning calls into JSON messages and the
 * receiver's replies into state and signals. A connect opens the channel, sends LAUNCH and
 * suspends until attemptEnded arrives from a session state change, a refusal, the launch timer or
 * a reset. Code that resumes after a suspension compares attempt_ or session_ again, because
 * another call may have replaced them meanwhile. Incoming statuses fill the session ids and the
 * last reported time, which stopping and switching receivers rely on. Every teardown goes through
 * resetSession, and messages that need those ids must be sent before it.
 */
#include "core/cast/cast_service.h"

#include "core/services/stream_resolver.h"
#include "core/utils/ordered_json_writer.h"
#include "platform/cast/cast_session.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUrl>

#include <QCoro/QCoroSignal>

#include <exception>
#include <tuple>

namespace {

// Request ids are fixed per kind; replies are not matched to requests.
constexpr int kLaunchRequestId = 1;
constexpr int kLoadRequestId = 2;
// onMessage compares this id and kLoadRequestId with incoming ones to tell an answer from an
// unprompted status. They must stay different from each other and from 0, since a message without
// a requestId reads as 0.
constexpr int kStatusRequestId = 3;
constexpr int kStopRequestId = 5;
constexpr int kReceiverStopRequestId = 6;

QByteArray launchMessage() {
    OrderedJsonWriter w;
    w.beginObject()
        .key(QStringLiteral("type"))
        .value(QStringLiteral("LAUNCH"))
        .key(QStringLiteral("appId"))
        .value(QString::fromLatin1(CastService::kMediaReceiverAppId))
        .key(QStringLiteral("requestId"))
        .value(kLaunchRequestId)
        .endObject();
    return w.toUtf8();
}

// The content type is judged from contentId, so this needs the resolved address rather than the
// stored one. A startAt of 0 leaves currentTime out, and the receiver chooses its own starting
// point; 754.5 asks it to begin there.
QByteArray loadMessage(const QString& contentId, bool isLive, double startAt) {
    OrderedJsonWriter w;
    w.beginObject().key(QStringLiteral("type")).value(QStringLiteral("LOAD"));
    w.key(QStringLiteral("media"))
        .beginObject()
        .key(QStringLiteral("contentId"))
        .value(contentId)
        .key(QStringLiteral("contentType"))
        .value(CastService::contentTypeFor(contentId, isLive))
        .key(QStringLiteral("streamType"))
        .value(isLive ? QStringLiteral("LIVE") : QStringLiteral("BUFFERED"))
        .key(QStringLiteral("metadata"))
        .beginObject()
        .key(QStringLiteral("type"))
        .value(0)
        .key(QStringLiteral("metadataType"))
        .value(0)
        .key(QStringLiteral("title"))
        .value(QStringLiteral("Korvalune"))
        .endObject()
        .endObject();
    w.key(QStringLiteral("autoplay")).value(true);
    if (startAt > 0) w.key(QStringLiteral("currentTime")).value(startAt);
    w.key(QStringLiteral("requestId")).value(kLoadRequestId).endObject();
    return w.toUtf8();
}

// With no media session reported yet the id is left out, so a receiver that is still buffering can
// be asked too.
QByteArray getStatusMessage(std::optional<qint64> mediaSessionId) {
    OrderedJsonWriter w;
    w.beginObject().key(QStringLiteral("type")).value(QStringLiteral("GET_STATUS"));
    if (mediaSessionId) w.key(QStringLiteral("mediaSessionId")).value(*mediaSessionId);
    w.key(QStringLiteral("requestId")).value(kStatusRequestId).endObject();
    return w.toUtf8();
}

QByteArray stopMessage(qint64 mediaSessionId) {
    OrderedJsonWriter w;
    w.beginObject()
        .key(QStringLiteral("type"))
        .value(QStringLiteral("STOP"))
        .key(QStringLiteral("mediaSessionId"))
        .value(mediaSessionId)
        .key(QStringLiteral("requestId"))
        .value(kStopRequestId)
        .endObject();
    return w.toUtf8();
}

// Shares the type STOP with stopMessage but ends the application instead of its media. The
// namespace it is sent on and the sessionId key make the difference, so the two ids must not be
// swapped.
QByteArray receiverStopMessage(const QString& sessionId) {
    OrderedJsonWriter w;
    w.beginObject()
        .key(QStringLiteral("type"))
        .value(QStringLiteral("STOP"))
        .key(QStringLiteral("sessionId"))
        .value(sessionId)
        .key(QStringLiteral("requestId"))
        .value(kReceiverStopRequestId)
        .endObject();
    return w.toUtf8();
}

// A failed open with no recorded cause counts as cancelled. Other, and a value outside the enum,
// fall through to noAnswer.
CastConnectFailure failureOfOpen(CastOpenFailure failure) {
    switch (failure) {
    case CastOpenFailure::Refused: return CastConnectFailure::connectionRefused;
    case CastOpenFailure::TimedOut: return CastConnectFailure::timedOut;
    case CastOpenFailure::None: return CastConnectFailure::cancelled;
    case CastOpenFailure::Other: break;
    }
    return CastConnectFailure::noAnswer;
}

} // namespace

QString toString(CastConnectionState state) {
    switch (state) {
    case CastConnectionState::disconnected: return QStringLiteral("CastConnectionState.disconnected");
    case CastConnectionState::connecting: return QStringLiteral("CastConnectionState.connecting");
    case CastConnectionState::connected: return QStringLiteral("CastConnectionState.connected");
    }
    return {};
}

CastService::CastService(std::shared_ptr<Clock> clock, std::shared_ptr<StreamResolver> resolver,
                         std::function<void(const QString&)> reportSpecial, MdnsBrowser::Target discovery)
    : clock_(std::move(clock)),
      resolver_(std::move(resolver)),
      reportSpecial_(std::move(reportSpecial)),
      discovery_(std::move(discovery)),
      launchTimer_(clock_->createTimer()) {
    // The slot reads attempt_ when it fires, so the timer must be stopped as soon as its attempt
    // ends; otherwise it would end a later one. The text shows whole seconds: 20000 ms gives "20
    // s".
    connect(launchTimer_.get(), &ClockTimer::timeout, this, [this] {
        Q_EMIT attemptEnded(attempt_, CastConnectFailure::noAnswer,
                            QStringLiteral("no status of the media application within ") +
                                QString::number(kLaunchTimeout.count() / 1000) + QStringLiteral(" s"));
    });
    // The TV does not play on after the application is gone.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CastService::endForQuit);
}

CastService::~CastService() {
    // Closes the channel without the STOP messages; those are sent by endSession.
    if (session_) session_->close();
}

QString CastService::contentTypeFor(const QString& address, bool isLive) {
    static const std::pair<const char*, const char*> kByExtension[] = {
        {".m3u8", "application/x-mpegURL"}, {".ts", "video/mp2t"}, {".mp4", "video/mp4"}, {".mkv", "video/x-matroska"}};
    // Only the path is looked at, in lower case, so a query does not hide the extension:
    // "/live/1.TS?token=x" gives "/live/1.ts" and thus video/mp2t. An address with no listed
    // extension is taken as HLS when live and as MP4 otherwise.
    const QString path = QUrl(address).path().toLower();
    for (const auto& [extension, type] : kByExtension)
        if (path.endsWith(QLatin1String(extension))) return QString::fromLatin1(type);
    return isLive ? QStringLiteral("application/x-mpegURL") : QStringLiteral("video/mp4");
}

// Emits even when the state stays the same, so callers update the other fields first and listeners
// then see them all in step.
void CastService::setState(CastConnectionState state) {
    state_ = state;
    Q_EMIT changed();
}

QCoro::Task<QList<CastReceiver>> CastService::discoverDevices() {
    // The browser lives in the coroutine's frame and so lasts through the wait. Each call has its
    // own, and a failed search looks to the caller like one that found nothing.
    MdnsBrowser browser(clock_, discovery_);
    try {
        co_return co_await browser.browse(kDiscoveryWindow);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("Cast discovery error: ") + QString::fromUtf8(e.what()));
    }
    co_return QList<CastReceiver>{};
}

QCoro::Task<bool> CastService::connectToDevice(CastReceiver receiver) {
    co_return co_await connectWithReason(std::move(receiver)) == CastConnectFailure::none;
}

QCoro::Task<CastConnectFailure> CastService::connectWithReason(CastReceiver receiver) {
    // A switch while casting: the stream follows the user to the new receiver.
    std::optional<CastMedia> carried;
    double carriedAt = 0;
    // This number is the attempt's ticket: after each suspension below, a different attempt_ means
    // that this coroutine no longer owns the shared state.
    const quint64 attempt = ++attempt_;
    if (session_ && state_ == CastConnectionState::connected && media_) {
        // Copied now because ending the old session clears media_. A live stream keeps carriedAt
        // at 0 and skips the question to the old receiver.
        carried = media_;
        if (!media_->isLive) carriedAt = co_await positionForSwitch();
        // A newer connect took over while the old receiver was asked.
        if (attempt != attempt_) co_return CastConnectFailure::cancelled;
    }
    // Tested afresh: the old receiver may have closed during the wait, which resets the session
    // but leaves attempt_ alone, and the switch then simply goes on.
    if (session_) endSession(std::nullopt);
    // Deletion is deferred to the event loop because the last hold may be dropped while the
    // session is still emitting one of its own signals.
    auto session =
        std::shared_ptr<CastSession>(new CastSession(clock_, kOpenTimeout), [](CastSession* s) { s->deleteLater(); });
    session_ = session;
    device_ = receiver;
    mediaSessionId_.reset();
    receiverSessionId_.clear();
    // Announced once the receiver is known: the picker names it while connecting.
    setState(CastConnectionState::connecting);
    const QString senderId = QStringLiteral("korvalune-") + QString::number(clock_->nowMs());
    const bool opened = co_await session->open(receiver, senderId);
    // A newer connect, or a disconnect, took over meanwhile and closed this session.
    if (attempt != attempt_ || session_ != session) co_return CastConnectFailure::cancelled;

    // When the open succeeded this is only a starting value, replaced by the outcome of the wait
    // before it is read.
    CastConnectFailure failure = failureOfOpen(session->openFailure());
    QString reason = QStringLiteral("the receiver could not be reached");
    if (opened) {
        stateSubscription_ = connect(session.get(), &CastSession::stateChanged, this, [this](CastSessionState s) {
            if (s == CastSessionState::Connected) {
                setState(CastConnectionState::connected);
                Q_EMIT attemptEnded(attempt_, CastConnectFailure::none, {});
            } else if (s == CastSessionState::Closed) {
                // Only the receiver's side reports a close: ours goes through resetSession.
                const QString name = device_ ? device_->displayName : QString();
                // Read before the reset overwrites the state. A close while still connecting is
                // reported through the attempt's result alone, not as a lost connection.
                const bool wasConnected = state_ == CastConnectionState::connected;
                resetSession(CastConnectFailure::noAnswer);
                if (wasConnected) Q_EMIT connectionLost(name);
            }
        });
        messageSubscription_ = connect(
            session.get(), &CastSession::messageReceived, this,
            [this, attempt](const QString& nameSpace, const QJsonObject& p) { onMessage(attempt, nameSpace, p); });
        // Sent after both subscriptions are in place, so no answer to it can slip past the
        // handlers.
        session->send(cast_ns::receiver, launchMessage());
        // Tells resetSession that a coroutine is suspended on attemptEnded and has to be woken.
        waiting_ = true;
        launchTimer_->start(kLaunchTimeout, false);
        while (true) {
            const auto [ended, outcome, why] = co_await qCoro(this, &CastService::attemptEnded);
            // The signal is shared by all attempts, so an outcome carrying another number is
            // skipped and the wait starts again.
            if (ended != attempt) continue;
            failure = outcome;
            reason = why;
            break;
        }
        // The flag and the timer are shared too; an attempt that has been overtaken must not
        // switch them off for its successor.
        if (attempt == attempt_) {
            waiting_ = false;
            launchTimer_->stop();
        }
    }
    if (failure != CastConnectFailure::none) {
        klog::line(QStringLiteral("Cast connect error: ") + reason);
        // False when a disconnect or the receiver's close has already reset the session, or a
        // newer connect has put its own there. Otherwise, as after a refusal or a timeout, the
        // channel is still open and is closed here.
        if (session_ == session) {
            session->close();
            resetSession();
        }
        co_return failure;
    }
    reportSpecial_(QStringLiteral("cast_first"));
    // Reached only on success. A failure to resolve the carried stream is logged inside load, and
    // the connect still counts as successful.
    if (carried) co_await load(carried->streamUrl, carried->isLive, carriedAt);
    co_return CastConnectFailure::none;
}

QCoro::Task<double> CastService::positionForSwitch() {
    // A receiver reports its time when it changes state, not as it plays: one that was still buffering
    // has reported none, so it is asked.
    session_->send(cast_ns::media, getStatusMessage(mediaSessionId_));
    const std::unique_ptr<ClockTimer> timer = clock_->createTimer();
    // The timeout emits the same signal as the answer, so the wait ends either way and the checks
    // below decide what is known.
    connect(timer.get(), &ClockTimer::timeout, this, &CastService::statusAnswered);
    timer->start(kStatusWait, false);
    co_await qCoro(this, &CastService::statusAnswered);
    // A time the receiver has got to, or one it holds still at; a 0 while buffering or idle is only the
    // start it has not yet left.
    const bool usable = reportedTime_ && (*reportedTime_ > 0 || reportedState_ == QStringLiteral("PLAYING") ||
                                          reportedState_ == QStringLiteral("PAUSED"));
    // For example, 120 s reported as PLAYING 3 s ago gives 123.
    if (usable) co_return *mediaPosition();
    // A stream loaded at 600 s whose LOAD was sent 90 s ago gives 690. resetSession leaves both
    // values alone, so the estimate still works if the old receiver vanished during the wait. The
    // max keeps a clock set back from moving the position before the start.
    co_return loadedAt_ + double(std::max<qint64>(0, clock_->nowMs() - loadSentAtMs_)) / 1000.0;
}

void CastService::onMessage(quint64 attempt, const QString& nameSpace, const QJsonObject& payload) {
    // The type only: a status carries the stream's address, credentials included.
    const QString type = payload.value(QStringLiteral("type")).toString();
    klog::line(QStringLiteral("Cast message: ") + type);
    const QString name = device_ ? device_->displayName : QString();
    const bool answersLoad = payload.value(QStringLiteral("requestId")).toInt() == kLoadRequestId;
    if (nameSpace == cast_ns::receiver && type == QStringLiteral("RECEIVER_STATUS")) {
        onReceiverStatus(payload);
    } else if (type == QStringLiteral("MEDIA_STATUS")) {
        onMediaStatus(payload);
        // Only a status that carries the LOAD's id announces the stream; other statuses just
        // update the stored values.
        if (answersLoad && state_ == CastConnectionState::connected) Q_EMIT mediaLoaded(name);
        if (payload.value(QStringLiteral("requestId")).toInt() == kStatusRequestId) Q_EMIT statusAnswered();
    } else if (nameSpace == cast_ns::media && answersLoad &&
               (type == QStringLiteral("LOAD_FAILED") || type == QStringLiteral("LOAD_CANCELLED") ||
                type == QStringLiteral("INVALID_REQUEST"))) {
        const CastMediaError error = type == QStringLiteral("LOAD_FAILED")      ? CastMediaError::loadFailed
                                     : type == QStringLiteral("LOAD_CANCELLED") ? CastMediaError::loadCancelled
                                                                                : CastMediaError::invalidRequest;
        Q_EMIT mediaFailed(name, error);
    } else if (type == QStringLiteral("LAUNCH_ERROR") && state_ == CastConnectionState::connecting &&
               attempt == attempt_) {
        const QString why = payload.value(QStringLiteral("reason")).toString();
        // Only wakes the waiting connect, which then closes and resets the session itself.
        Q_EMIT attemptEnded(attempt, CastConnectFailure::launchRefused, QStringLiteral("LAUNCH_ERROR ") + why);
    }
}

void CastService::onReceiverStatus(const QJsonObject& payload) {
    const QJsonObject status = payload.value(QStringLiteral("status")).toObject();
    // Without a status there is nothing to go by; with one, a receiver running no application leaves the
    // list out.
    if (status.isEmpty()) return;
    bool listed = false;
    for (const QJsonValue& app : status.value(QStringLiteral("applications")).toArray()) {
        const QJsonObject a = app.toObject();
        if (a.value(QStringLiteral("appId")).toString() != QLatin1String(kMediaReceiverAppId)) continue;
        const QString sessionId = a.value(QStringLiteral("sessionId")).toString();
        // Once connected, the same application under a new session was launched by another sender.
        if (state_ == CastConnectionState::connected && !receiverSessionId_.isEmpty() &&
            sessionId != receiverSessionId_)
            continue;
        receiverSessionId_ = sessionId;
        listed = true;
    }
    // While connecting, a missing application is normal, as the launch may still be under way.
    if (listed || state_ != CastConnectionState::connected || !session_) return;
    // The application is gone without a CLOSE: its transport no longer exists, and nothing is left to
    // stop. The platform connection is closed like any other session's end.
    const QString name = device_ ? device_->displayName : QString();
    klog::line(QStringLiteral("Cast application ended by the receiver"));
    // This hold, copied into the queued call, keeps the session alive until it has been closed.
    // The reset drops the subscriptions first, so that close does not also raise connectionLost.
    const std::shared_ptr<CastSession> session = session_;
    resetSession();
    // Closed once the channel has finished handing over this message: a close from inside it loses what
    // it writes.
    QMetaObject::invokeMethod(
        session.get(), [session] { session->close(); }, Qt::QueuedConnection);
    Q_EMIT playbackStopped(name);
}

void CastService::onMediaStatus(const QJsonObject& payload) {
    for (const QJsonValue& entry : payload.value(QStringLiteral("status")).toArray()) {
        const QJsonObject status = entry.toObject();
        const QJsonValue id = status.value(QStringLiteral("mediaSessionId"));
        if (id.isDouble()) mediaSessionId_ = qint64(id.toDouble());
        const QJsonValue time = status.value(QStringLiteral("currentTime"));
        // An entry without a time leaves the last report whole: time, arrival and player state
        // always change together, since mediaPosition combines them.
        if (!time.isDouble()) continue;
        reportedTime_ = time.toDouble();
        reportedAtMs_ = clock_->nowMs();
        reportedState_ = status.value(QStringLiteral("playerState")).toString();
    }
}

std::optional<double> CastService::mediaPosition() const {
    if (!reportedTime_) return std::nullopt;
    // 120 s reported 3500 ms ago gives 123.5 while PLAYING, but stays 120 in any other state.
    const qint64 since =
        reportedState_ == QStringLiteral("PLAYING") ? std::max<qint64>(0, clock_->nowMs() - reportedAtMs_) : 0;
    return *reportedTime_ + double(since) / 1000.0;
}

QCoro::Task<> CastService::loadMedia(QString streamUrl, bool isLive) { co_await load(std::move(streamUrl), isLive, 0); }

// The address is taken by value because the coroutine still needs it after resolving, when a
// caller's string may be gone.
QCoro::Task<> CastService::load(QString streamUrl, bool isLive, double startAt) {
    if (!session_ || state_ != CastConnectionState::connected) co_return;
    auto resolver = resolver_;
    QString resolved;
    try {
        resolved = co_await resolver->resolve(streamUrl);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("Cast load error: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // Resolving suspends, and the session may have ended in the meantime.
    if (!session_ || state_ != CastConnectionState::connected) co_return;
    session_->send(cast_ns::media, loadMessage(resolved, isLive, startAt));
    // The stored form: a switch resolves it again for its receiver.
    media_ = CastMedia{streamUrl, isLive};
    // The previous stream's time must not pass for this one's. reportedState_ can stay, as it is
    // read only together with a reported time.
    reportedTime_.reset();
    loadedAt_ = startAt > 0 ? startAt : 0;
    loadSentAtMs_ = clock_->nowMs();
    Q_EMIT changed();
}

void CastService::stop() {
    if (!session_) return;
    if (mediaSessionId_) session_->send(cast_ns::media, stopMessage(*mediaSessionId_));
    Q_EMIT changed();
}

QCoro::Task<> CastService::disconnect() {
    // The session ends before attempt_ moves on: the reset emits attemptEnded with the current
    // number, and a waiting connect would ignore any other. A connect still opening its channel
    // notices the changed session_ instead.
    endSession(std::nullopt);
    // A switch still asking the old receiver where it is goes no further.
    ++attempt_;
    co_return;
}

void CastService::endForQuit() { endSession(kQuitFlush); }

void CastService::endSession(std::optional<std::chrono::milliseconds> flushFor) {
    if (!session_) return;
    // Kept: the resets below drop the service's hold on it.
    const std::shared_ptr<CastSession> session = session_;
    // Both STOP messages go out before the close, and the reset comes last because it clears the
    // ids they are built from. An attempt that has learned no application session yet just closes.
    stop();
    if (!receiverSessionId_.isEmpty()) session->send(cast_ns::receiver, receiverStopMessage(receiverSessionId_));
    if (flushFor) session->closeNow(*flushFor);
    else session->close();
    resetSession();
}

void CastService::resetSession(CastConnectFailure failure) {
    // Qualified because this class's own disconnect hides QObject's. For a session that never
    // finished opening, there may be no live connection to drop, which is harmless.
    QObject::disconnect(stateSubscription_);
    QObject::disconnect(messageSubscription_);
    session_.reset();
    device_.reset();
    mediaSessionId_.reset();
    receiverSessionId_.clear();
    media_.reset();
    reportedTime_.reset();
    setState(CastConnectionState::disconnected);
    if (waiting_) {
        // Lowered before the signal goes out, so a reset triggered by a listener does not end the
        // attempt twice.
        waiting_ = false;
        launchTimer_->stop();
        Q_EMIT attemptEnded(attempt_, failure, QStringLiteral("the session ended"));
    }
}
