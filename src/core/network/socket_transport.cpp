/*
 * Carries http and https requests over sockets of its own behind Qt's network manager interface,
 * and leaves other addresses to Qt. A SocketReply asks the shared Pool for one of a server's
 * slots, takes a kept connection or opens one, writes the request, then lets pump read, parse,
 * inflate and buffer the answer until complete or fail ends it. Redirects and restarts go back
 * through the event loop with the parser's state reset. The Pool counts the slots in use, queues
 * the replies that wait and keeps connections for reuse; manager and replies share its ownership,
 * so it outlives whichever goes first.
 */
#include "core/network/socket_transport.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

namespace {

// As many connections to one server at a time as Qt and the browsers open; the others wait their turn.
constexpr int kConnectionsPerServer = 6;
// What the socket may hold that the reply has not taken: it stops reading the network once this much waits.
constexpr qint64 kSocketBuffer = qint64(1) << 20;
// Read from the socket at a time, so a full reply buffer is seen between two reads.
constexpr qint64 kReadStep = 256 * 1024;
// A status line and headers longer than this are no answer.
constexpr qsizetype kHeadLimit = 256 * 1024;
// A chunk-size line longer than this is no answer either.
constexpr qsizetype kLineLimit = 4096;
// Inflated at a time: an answer compressed a thousand to one fills the reply's buffer, not the memory.
constexpr uInt kInflateStep = 256 * 1024;

QString serverKey(const QUrl& url) {
    const bool tls = url.scheme() == QLatin1String("https");
    return url.scheme() + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(tls ? 443 : 80));
}

bool isHttp(const QUrl& url) { return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"); }

// Codes without an entry fall back by range: 429 becomes UnknownContentError and 502
// UnknownServerError. Anything below 400 is no error, which includes a redirect that is not
// followed.
QNetworkReply::NetworkError errorOfStatus(int status) {
    switch (status) {
    case 400:
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: break;
    }
    if (status >= 400 && status < 500) return QNetworkReply::UnknownContentError;
    if (status >= 500) return QNetworkReply::UnknownServerError;
    return QNetworkReply::NoError;
}

// A close by the peer does not come through here from attach: it goes to closedByPeer, since bytes
// that arrived before it may still have to be read.
QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyConnectionRefusedError: return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError: return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyConnectionTimeoutError: return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyNotFoundError: return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::ProxyProtocolError: return QNetworkReply::UnknownProxyError;
    case QAbstractSocket::NetworkError: return QNetworkReply::TemporaryNetworkFailureError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

// Other operations take their verb from the request's attribute, where Qt puts the verb of a
// custom request.
QByteArray verbOf(QNetworkAccessManager::Operation op, const QNetworkRequest& request) {
    switch (op) {
    case QNetworkAccessManager::HeadOperation: return "HEAD";
    case QNetworkAccessManager::GetOperation: return "GET";
    case QNetworkAccessManager::PutOperation: return "PUT";
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::DeleteOperation: return "DELETE";
    default: return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

// Declared ahead because Pool queues pointers to replies, while the class itself needs Pool's
// definition.
class SocketReply;

} // namespace

struct SocketNetworkAccessManager::Pool {
    struct Server {
        // Slots given out, at most kConnectionsPerServer. Idle sockets are not counted; a reply
        // needs a slot even when it reuses one of them.
        int busy = 0;
        std::vector<QTcpSocket*> idle;
        // First come, first served. The pointers turn null when a waiting reply is deleted, and
        // release skips those.
        std::deque<QPointer<SocketReply>> waiting;
    };
    std::map<QString, Server> servers;

    // Idle sockets have no parent, so the pool deletes them. A signal from a socket closing here
    // finds its weak pointer to the pool expired and leaves the list being walked untouched.
    ~Pool() {
        for (auto& [key, server] : servers)
            for (QTcpSocket* socket : server.idle) delete socket;
    }

    // True when the reply may connect now; otherwise it waits until a connection to that server is free.
    bool acquire(const QString& key, SocketReply* reply);
    void release(const QString& key);
    void forget(const QString& key, SocketReply* reply);
    QTcpSocket* takeIdle(const QString& key);
    void keep(const QString& key, QTcpSocket* socket, const std::shared_ptr<Pool>& self);
};

namespace {

using Pool = SocketNetworkAccessManager::Pool;

class SocketReply final : public QNetworkReply {
public:
    SocketReply(std::shared_ptr<Pool> pool, QNetworkCookieJar* jar, QNetworkRequest::RedirectPolicy defaultPolicy,
                int defaultTransferTimeout, QNetworkAccessManager::Operation op, const QNetworkRequest& request,
                QByteArray upload, QObject* parent)
        : QNetworkReply(parent),
          pool_(std::move(pool)),
          jar_(jar),
          verb_(verbOf(op, request)),
          upload_(std::move(upload)),
          url_(request.url()),
          redirectsLeft_(request.maximumRedirectsAllowed()) {
        setRequest(request);
        setUrl(url_);
        setOperation(op);
        // A policy set on the request wins over the manager's default.
        policy_ = QNetworkRequest::RedirectPolicy(
            request.attribute(QNetworkRequest::RedirectPolicyAttribute, int(defaultPolicy)).toInt());
        // Unbuffered keeps QIODevice from filling a second buffer, so what counts against the read
        // limit is what buffer_ holds.
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // As Qt's: a transfer that moves nothing for this long is cancelled.
        if (const int timeout = request.transferTimeout() > 0 ? request.transferTimeout() : defaultTransferTimeout;
            timeout > 0) {
            stall_ = new QTimer(this);
            stall_->setSingleShot(true);
            stall_->setInterval(timeout);
            connect(stall_, &QTimer::timeout, this,
                    [this] { fail(OperationCanceledError, QStringLiteral("Operation canceled")); });
            // Started at once, so time spent waiting for a slot or connecting counts too; moved
            // restarts it when bytes are read or written.
            stall_->start();
        }
        // The caller connects its handlers once the request is returned: nothing starts before.
        QMetaObject::invokeMethod(
            this, [this] { begin(); }, Qt::QueuedConnection);
    }

    // A reply deleted before its end still gives back its slot or its place in the queue.
    // Otherwise the busy count would stay too high, and six such losses would block the server's
    // queue for good.
    ~SocketReply() override {
        dropSocket();
        releaseSlot();
        endInflate();
    }

    void abort() override {
        if (isFinished()) return;
        fail(OperationCanceledError, QStringLiteral("Operation canceled"));
    }

    void close() override {
        if (!isFinished()) abort();
        QNetworkReply::close();
    }

    void ignoreSslErrors() override { ignoreSslErrors_ = true; }

    void setReadBufferSize(qint64 size) override {
        QNetworkReply::setReadBufferSize(size);
        // A higher limit, or 0 for none, may make room for a reply that had paused on a full
        // buffer.
        schedulePump();
    }

    qint64 bytesAvailable() const override { return QNetworkReply::bytesAvailable() + (buffer_.size() - readFrom_); }

    // A connection to its server is free for it now.
    void granted() {
        holdsSlot_ = true;
        connectLater();
    }

protected:
    // Returns 0 while more may come and -1 once the reply has finished and the buffer is empty,
    // which is how a reader tells a pause from the end.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, buffer_.size() - readFrom_);
        if (n <= 0) return isFinished() ? -1 : 0;
        std::memcpy(data, buffer_.constData() + readFrom_, size_t(n));
        readFrom_ += n;
        if (readFrom_ == buffer_.size()) {
            buffer_.clear();
            // Read bytes stay at the front until they make up 1 MiB, so small reads do not shift
            // the rest every time: with reads of 16 KiB, the buffer moves once in 64.
            readFrom_ = 0;
        } else if (readFrom_ >= kSocketBuffer) {
            buffer_.remove(0, readFrom_);
            readFrom_ = 0;
        }
        // Only a paused pump needs waking by a read; otherwise the socket's own signals drive it.
        if (paused_) schedulePump();
        return n;
    }

    // The live socket answers first. Once it has gone back to the pool, the copy taken in ready is
    // used, and before any handshake the request's own settings.
    void sslConfigurationImplementation(QSslConfiguration& configuration) const override {
        if (auto* tls = qobject_cast<QSslSocket*>(socket_.data())) configuration = tls->sslConfiguration();
        else if (!sslConfiguration_.isNull()) configuration = sslConfiguration_;
        else configuration = request().sslConfiguration();
    }

private:
    // Not a straight line: an interim answer goes from headers back to status, and a redirect
    // starts over from idle.
    enum class Phase { idle, connecting, status, headers, body, done };
    // How the end of the body is known: there is none, it has a declared length, it comes in
    // chunks, or it lasts until the connection closes.
    enum class Framing { none, length, chunked, close };
    // The dataEnd state is the line break after a chunk's bytes, and trailer the lines after the
    // chunk of size zero.
    enum class Chunk { size, data, dataEnd, trailer };

    bool tls() const { return url_.scheme() == QLatin1String("https"); }

    void begin() {
        if (isFinished()) return;
        // Worked out anew on each call, since a redirect may have led to another server. When no
        // slot is free, nothing more happens here until the pool calls granted.
        key_ = serverKey(url_);
        phase_ = Phase::idle;
        if (pool_->acquire(key_, this)) {
            holdsSlot_ = true;
            connectSocket();
        }
    }

    void connectSocket() {
        resetAnswer();
        // After a restart the idle connections are passed over, because another kept one might be
        // just as stale.
        if (!retried_) {
            if (QTcpSocket* idle = pool_->takeIdle(key_)) {
                attach(idle, true);
                // A kept connection will not signal that it connected, so the step that signal
                // would trigger is called directly.
                ready();
                return;
            }
        }
        QTcpSocket* socket = nullptr;
        if (tls()) {
            auto* tlsSocket = new QSslSocket;
            tlsSocket->setSslConfiguration(request().sslConfiguration());
            tlsSocket->setPeerVerifyName(url_.host());
            socket = tlsSocket;
        } else {
            socket = new QTcpSocket;
        }
        // Without a bound the socket would go on reading into memory while the pump is paused, and
        // the server would not be slowed down.
        socket->setReadBufferSize(kSocketBuffer);
        attach(socket, false);
        phase_ = Phase::connecting;
        emit socketStartedConnecting();
        const quint16 port = quint16(url_.port(tls() ? 443 : 80));
        if (auto* tlsSocket = qobject_cast<QSslSocket*>(socket)) tlsSocket->connectToHostEncrypted(url_.host(), port);
        else socket->connectToHost(url_.host(), port);
    }

    void attach(QTcpSocket* socket, bool reused) {
        socket_ = socket;
        reused_ = reused;
        socket->setParent(this);
        if (auto* tlsSocket = qobject_cast<QSslSocket*>(socket)) {
            connect(tlsSocket, &QSslSocket::encrypted, this, [this] { ready(); });
            connect(tlsSocket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
                // A handler may call ignoreSslErrors or abort during this signal, so the flag and
                // the socket are looked at after it. The socket must be told before its own signal
                // returns, otherwise it ends the handshake with an error.
                emit sslErrors(errors);
                if (ignoreSslErrors_ && socket_) static_cast<QSslSocket*>(socket_.data())->ignoreSslErrors();
            });
        } else {
            connect(socket, &QTcpSocket::connected, this, [this] { ready(); });
        }
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            moved();
            pump();
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
            moved();
            wrote(written);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError) closedByPeer();
            else if (!isFinished()) fail(errorOfSocket(error), socket_ ? socket_->errorString() : QString());
        });
        // Often follows an errorOccurred for the same close; peerClosed_ makes the second call do
        // nothing.
        connect(socket, &QTcpSocket::disconnected, this, [this] { closedByPeer(); });
    }

    void moved() {
        if (stall_) stall_->start();
    }

    // Connected (and for https, the handshake passed): the request goes out.
    void ready() {
        if (isFinished() || !socket_) return;
        if (auto* tlsSocket = qobject_cast<QSslSocket*>(socket_.data())) {
            // Copied now because the socket may be back in the pool, or gone, when a caller asks
            // for the configuration.
            sslConfiguration_ = tlsSocket->sslConfiguration();
            // Every reply, a reused connection's too, lets its caller check the peer before a byte goes out.
            emit encrypted();
            if (isFinished() || !socket_) return;
        }
        writeRequest();
    }

    void writeRequest() {
        const QNetworkRequest& req = request();
        QByteArray target = url_.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
        if (target.isEmpty() || target.front() != '/') target.prepend('/');
        QByteArray head = verb_ + ' ' + target + " HTTP/1.1\r\n";
        const auto has = [&](const char* name) { return req.hasRawHeader(name); };
        if (!has("Host")) {
            QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
            if (host.contains(':')) host = '[' + host + ']';
            const int port = url_.port();
            if (port != -1 && port != (tls() ? 443 : 80)) host += ':' + QByteArray::number(port);
            head += "Host: " + host + "\r\n";
        }
        for (const QByteArray& name : req.rawHeaderList()) {
            // Held back so that the request's cookies and the jar's go out in one header below.
            if (name.compare("Cookie", Qt::CaseInsensitive) == 0) continue;
            head += name + ": " + req.rawHeader(name) + "\r\n";
        }
        QByteArray cookies = req.rawHeader("Cookie");
        if (jar_) {
            for (const QNetworkCookie& cookie : jar_->cookiesForUrl(url_)) {
                // A cookie the request names itself keeps the request's value.
                if (cookies.contains(cookie.name() + '=')) continue;
                if (!cookies.isEmpty()) cookies += "; ";
                cookies += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
            }
        }
        if (!cookies.isEmpty()) head += "Cookie: " + cookies + "\r\n";
        if (!has("User-Agent")) head += "User-Agent: Mozilla/5.0\r\n";
        // Decompression happens here only when this code asked for it. A caller that sets
        // Accept-Encoding itself gets the body as the server encoded it.
        decompress_ = !has("Accept-Encoding");
        if (decompress_) head += "Accept-Encoding: gzip, deflate\r\n";
        if (!has("Connection")) head += "Connection: Keep-Alive\r\n";
        // Set after a 401 that asked for Basic; an Authorization header on the request takes
        // precedence over the address's user and password.
        if (authorize_ && !has("Authorization")) {
            const QByteArray pair =
                url_.userName(QUrl::FullyDecoded).toUtf8() + ':' + url_.password(QUrl::FullyDecoded).toUtf8();
            head += "Authorization: Basic " + pair.toBase64() + "\r\n";
        }
        // An empty POST or PUT still declares a length of 0, so the server knows that no body
        // follows.
        if (!upload_.isEmpty() || verb_ == "POST" || verb_ == "PUT")
            head += "Content-Length: " + QByteArray::number(upload_.size()) + "\r\n";
        head += "\r\n";
        // Kept so that wrote can tell body bytes from header bytes, which share one write.
        headBytes_ = head.size();
        written_ = 0;
        requestOut_ = false;
        phase_ = Phase::status;
        socket_->write(head + upload_);
    }

    void wrote(qint64 bytes) {
        if (requestOut_ || !socket_) return;
        // The count covers head and body together. With a head of 200 bytes and an upload of 1000,
        // 700 bytes written are reported as 500 of 1000.
        written_ += bytes;
        if (!upload_.isEmpty() && written_ > headBytes_)
            emit uploadProgress(std::min<qint64>(written_ - headBytes_, upload_.size()), upload_.size());
        // The socket is checked again because a progress handler may have aborted the reply.
        // requestOut_ limits requestSent to one per attempt.
        if (socket_ && socket_->bytesToWrite() == 0) {
            requestOut_ = true;
            emit requestSent();
        }
    }

    // Clears what an earlier hop or attempt left in the parser. The reader's buffer and received_
    // are not touched: redirects and restarts happen before any body byte is delivered, so both
    // are still empty.
    void resetAnswer() {
        in_.clear();
        inAt_ = 0;
        headPending_.clear();
        zin_.clear();
        headers_.clear();
        headSize_ = 0;
        status_ = 0;
        reason_.clear();
        framing_ = Framing::none;
        remaining_ = 0;
        chunk_ = Chunk::size;
        bodyEnded_ = false;
        peerClosed_ = false;
        answerStarted_ = false;
        endInflate();
    }

    bool bufferFull() const {
        const qint64 limit = readBufferSize();
        // Checked between pieces, so the buffer can pass the limit by about one read or one
        // inflate step, 256 KiB each. A limit of 0 means none.
        return limit > 0 && buffer_.size() - readFrom_ >= limit;
    }

    void schedulePump() {
        // Several requests before the next turn of the event loop become one pump. Being queued,
        // it also runs after a pump that is under way, which would ignore a direct call.
        if (pumpQueued_ || isFinished()) return;
        pumpQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pumpQueued_ = false;
                pump();
            },
            Qt::QueuedConnection);
    }

    // Reads what the socket holds and parses it, as long as the reply's buffer has room: past it the socket
    // keeps what came (up to its own bound) and the kernel the rest, so the server waits.
    void pump() {
        // Signals emitted below can lead back here, and a nested run would parse the same bytes
        // again.
        if (pumping_ || isFinished() || !socket_) return;
        pumping_ = true;
        const QPointer<SocketReply> alive(this);
        paused_ = false;
        while (alive && !isFinished() && socket_) {
            // Compressed bytes already taken are inflated before more is read, so they do not pile
            // up behind a slow reader.
            if (!inflateSome() || !alive || isFinished()) break;
            if (bufferFull()) {
                paused_ = true;
                break;
            }
            // The last compressed bytes can outlast the framing's end while the buffer is full, so
            // the answer is complete only once they are inflated too.
            if (bodyEnded_ && zin_.isEmpty()) {
                complete();
                break;
            }
            if (unparsed() == 0) {
                const qint64 available = socket_->bytesAvailable();
                if (available <= 0) {
                    // The close counts only when the socket is empty, so an answer sent just
                    // before it is still read whole.
                    if (peerClosed_) endOfStream();
                    break;
                }
                in_ = socket_->read(std::min(available, kReadStep));
                inAt_ = 0;
                // From the first byte on, a lost connection is an error and no longer a reason to
                // send the request again.
                answerStarted_ = true;
            }
            if (!parse()) break;
        }
        // The member is written only if no handler deleted the reply during the loop.
        if (alive) pumping_ = false;
    }

    // Parses what `in_` holds; false when it needs more bytes or the reply ended.
    bool parse() {
        switch (phase_) {
        case Phase::status:
        case Phase::headers: return parseHead();
        case Phase::body: return parseBody();
        default: drop(unparsed()); return false;
        }
    }

    // What `in_` holds past what was parsed: it is walked, not shifted, so an answer of many small pieces costs no
    // more than one of a few large ones.
    qsizetype unparsed() const { return in_.size() - inAt_; }
    const char* next() const { return in_.constData() + inAt_; }
    void drop(qsizetype n) {
        inAt_ += n;
        if (inAt_ >= in_.size()) {
            in_.clear();
            inAt_ = 0;
        }
    }

    // Joins a line cut between two reads: "Content-Le" is kept, and with "ngth: 5" and the line
    // break it comes out as "Content-Length: 5". A lone line feed ends a line as well. False means
    // that the end has not come or that the unfinished line passed the limit and the reply failed;
    // callers tell the two apart with isFinished.
    bool takeLine(QByteArray& line, qsizetype limit) {
        const qsizetype end = in_.indexOf('\n', inAt_);
        if (end < 0) {
            headPending_.append(next(), unparsed());
            drop(unparsed());
            if (headPending_.size() > limit) protocolFailure();
            return false;
        }
        line = std::exchange(headPending_, {});
        line.append(next(), end - inAt_);
        drop(end + 1 - inAt_);
        if (line.endsWith('\r')) line.chop(1);
        return true;
    }

    bool parseHead() {
        QByteArray line;
        // The allowance shrinks with each line, so the limit holds for the whole head and not for
        // one line. Interim answers use it up too, as headSize_ is not reset between them; an
        // endless run of them therefore fails.
        while (takeLine(line, kHeadLimit - headSize_)) {
            headSize_ += line.size() + 2;
            if (headSize_ > kHeadLimit) return protocolFailure();
            if (phase_ == Phase::status) {
                // "HTTP/1.1 200 OK"
                if (!line.startsWith("HTTP/1.")) return protocolFailure();
                const QList<QByteArray> parts = line.split(' ');
                bool ok = false;
                status_ = parts.size() >= 2 ? parts[1].toInt(&ok) : 0;
                if (!ok || status_ < 100 || status_ > 999) return protocolFailure();
                http11_ = line.startsWith("HTTP/1.1");
                // The reason may contain spaces, so it is cut from the line and not taken from the
                // parts: for "HTTP/1.1 404 Not Found" it starts at 8 + 3 + 2 = 13.
                reason_ = parts.size() >= 3 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
                phase_ = Phase::headers;
                continue;
            }
            if (!line.isEmpty()) {
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0) continue; // not a header: skipped, as browsers do
                headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
                continue;
            }
            // The empty line: an interim answer (100 Continue) is followed by the real one.
            if (status_ < 200) {
                // The interim answer's headers must not mix with those of the real one.
                headers_.clear();
                phase_ = Phase::status;
                continue;
            }
            return headersDone();
        }
        // True while the head is merely incomplete, so the pump goes on to read more.
        return !isFinished();
    }

    QByteArray header(const char* name) const {
        for (const auto& [key, value] : headers_)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        return {};
    }

    // Decides, in this order, how the body ends, whether the connection can be reused, which
    // cookies to store, and whether the request goes out again. Only an answer that is really the
    // caller's gets its attributes, headers and error set on the reply.
    bool headersDone() {
        const QByteArray transfer = header("Transfer-Encoding").toLower();
        const QByteArray length = header("Content-Length");
        // These answers have no body whatever length they declare; waiting for one would hang
        // until the connection closes.
        if (verb_ == "HEAD" || status_ == 204 || status_ == 304) {
            framing_ = Framing::none;
        } else if (transfer.contains("chunked")) {
            framing_ = Framing::chunked;
        } else if (!length.isEmpty()) {
            bool ok = false;
            remaining_ = length.trimmed().toLongLong(&ok);
            if (!ok || remaining_ < 0) return protocolFailure();
            // A declared length of 0 would never bring the piece that ends a counted body, so it
            // is treated as no body.
            framing_ = remaining_ == 0 ? Framing::none : Framing::length;
        } else {
            framing_ = Framing::close;
        }
        const QByteArray connection = header("Connection").toLower();
        // A body that lasts until the close uses the connection up. Otherwise HTTP/1.1 keeps it
        // unless told "close", and older versions only when told "keep-alive".
        keepAlive_ =
            framing_ != Framing::close && (http11_ ? !connection.contains("close") : connection.contains("keep-alive"));

        if (jar_) {
            QList<QNetworkCookie> cookies;
            for (const auto& [key, value] : headers_)
                if (key.compare("Set-Cookie", Qt::CaseInsensitive) == 0) cookies += QNetworkCookie::parseCookies(value);
            // Stored before a redirect or a repeat with credentials is handled, so the next
            // request already sends them.
            if (!cookies.isEmpty()) jar_->setCookiesFromUrl(cookies, url_);
        }

        const QByteArray location = header("Location");
        const bool redirect =
            (status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308) &&
            !location.isEmpty();
        if (redirect && policy_ != QNetworkRequest::ManualRedirectPolicy) return followRedirect(location);

        // Tried once for an address: with authorize_ set, a second 401 is handed to the caller as
        // the answer.
        if (status_ == 401 && !authorize_ && !url_.userName().isEmpty() &&
            header("WWW-Authenticate").trimmed().toLower().startsWith("basic")) {
            authorize_ = true;
            restart();
            return false;
        }

        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status_);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, reason_);
        setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, tls());
        if (redirect)
            setAttribute(QNetworkRequest::RedirectionTargetAttribute, url_.resolved(QUrl::fromEncoded(location)));
        // Repeated headers read as one, as Qt joins them (cookies on lines of their own).
        std::vector<std::pair<QByteArray, QByteArray>> joined;
        // The first spelling of a name is kept: "Vary: A" followed by "vary: B" becomes "Vary: A,
        // B".
        for (const auto& [key, value] : headers_) {
            auto same = std::find_if(joined.begin(), joined.end(),
                                     [&](const auto& h) { return h.first.compare(key, Qt::CaseInsensitive) == 0; });
            if (same == joined.end()) joined.push_back({key, value});
            else same->second += (key.compare("Set-Cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ") + value;
        }
        for (const auto& [key, value] : joined) setRawHeader(key, value);
        // Only recorded here, without a signal, so the body of an error page can still be
        // received; complete emits errorOccurred at the end.
        if (const NetworkError error = errorOfStatus(status_); error != NoError)
            setError(error, QStringLiteral("Error transferring %1 - server replied: %2")
                                .arg(url_.toString(QUrl::RemoveUserInfo), QString::fromLatin1(reason_)));

        const QByteArray encoding = header("Content-Encoding").trimmed().toLower();
        if (decompress_ && framing_ != Framing::none && (encoding == "gzip" || encoding == "deflate")) {
            // With zlib's 15 window bits, 16 more accept just a gzip wrapper and 32 more detect
            // gzip or zlib by themselves.
            if (!startInflate(encoding == "gzip" ? 16 + MAX_WBITS : 32 + MAX_WBITS)) return protocolFailure();
            rawDeflateFallback_ = encoding == "deflate";
        }
        // A declared length counts compressed bytes while progress counts inflated ones, so the
        // total is unknown for an inflated body.
        total_ = framing_ == Framing::length && !inflating_ ? remaining_ : -1;
        phase_ = Phase::body;

        // A handler may abort or even delete the reply during the signal; the pointer shows
        // whether members may still be touched.
        const QPointer<SocketReply> alive(this);
        emit metaDataChanged();
        if (!alive || isFinished()) return false;
        if (framing_ == Framing::none) bodyEnded_ = true;
        return true;
    }

    bool followRedirect(const QByteArray& location) {
        const QUrl target = url_.resolved(QUrl::fromEncoded(location));
        // With a maximum of 1, the first redirect leaves 0 and the second one fails.
        if (redirectsLeft_ <= 0) return failNow(TooManyRedirectsError, QStringLiteral("Too many redirects"));
        if (!isHttp(target)) return failNow(ProtocolUnknownError, QStringLiteral("Unsupported redirect scheme"));
        if (policy_ == QNetworkRequest::NoLessSafeRedirectPolicy && tls() && target.scheme() != QLatin1String("https"))
            return failNow(InsecureRedirectError, QStringLiteral("Insecure redirect"));
        if (policy_ == QNetworkRequest::SameOriginRedirectPolicy &&
            (target.scheme() != url_.scheme() || target.host() != url_.host() || target.port() != url_.port()))
            return failNow(InsecureRedirectError, QStringLiteral("Insecure redirect"));
        --redirectsLeft_;
        // A 303 turns every verb but HEAD into GET, while 301 and 302 do so for POST alone. After
        // 307 and 308 the same verb and body are sent again.
        if ((status_ == 303 && verb_ != "HEAD") || ((status_ == 301 || status_ == 302) && verb_ == "POST")) {
            verb_ = "GET";
            upload_.clear();
            QNetworkRequest changed = request();
            // The body is gone, so the header describing it goes too; the length is worked out
            // afresh in writeRequest.
            changed.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
            setRequest(changed);
        }
        url_ = target;
        setUrl(url_);
        // The new address starts fresh: it has to ask for credentials itself, and may use an idle
        // connection and its own single retry.
        authorize_ = false;
        retried_ = false;
        const QPointer<SocketReply> alive(this);
        emit redirected(url_);
        if (!alive || isFinished()) return false;
        // The redirect's body is unread, so its connection cannot be reused. The slot must be
        // returned while key_ still names the old server; begin replaces the key afterwards.
        dropSocket();
        releaseSlot();
        QMetaObject::invokeMethod(
            this, [this] { begin(); }, Qt::QueuedConnection);
        return false;
    }

    // The same request again on a new connection to the same server (a used connection the server had closed,
    // or credentials it asked for).
    void restart() {
        dropSocket();
        retried_ = true;
        connectLater();
    }

    // From the event loop, never from inside the signal that asked for it.
    void connectLater() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The reply may have been aborted between the call and this turn of the event
                // loop.
                if (!isFinished()) connectSocket();
            },
            Qt::QueuedConnection);
    }

    bool parseBody() {
        switch (framing_) {
        case Framing::none: drop(unparsed()); return true;
        case Framing::close: {
            deliver(next(), unparsed());
            drop(unparsed());
            return true;
        }
        case Framing::length: {
            // Bytes past the declared length stay in in_, where complete sees them and does not
            // keep the connection.
            const qint64 n = std::min<qint64>(remaining_, unparsed());
            deliver(next(), n);
            drop(n);
            remaining_ -= n;
            if (remaining_ == 0) bodyEnded_ = true;
            return true;
        }
        case Framing::chunked: return parseChunks();
        }
        return false;
    }

    // Walks the chunks with its state kept between reads. For "5", "hello", "0" and an empty line:
    // size reads 5, data delivers "hello", dataEnd takes the line break, size reads 0 and moves to
    // trailer, and the empty line ends the body.
    bool parseChunks() {
        while (unparsed() > 0 && !bodyEnded_) {
            switch (chunk_) {
            case Chunk::size: {
                QByteArray line;
                if (!takeLine(line, kLineLimit)) return !isFinished();
                const qsizetype extension = line.indexOf(';');
                bool ok = false;
                // The size is hexadecimal and anything after a semicolon is ignored: "1a;x=1"
                // means 26 bytes.
                remaining_ = (extension >= 0 ? line.left(extension) : line).trimmed().toLongLong(&ok, 16);
                if (!ok || remaining_ < 0) return protocolFailure();
                chunk_ = remaining_ == 0 ? Chunk::trailer : Chunk::data;
                break;
            }
            case Chunk::data: {
                const qint64 n = std::min<qint64>(remaining_, unparsed());
                deliver(next(), n);
                drop(n);
                remaining_ -= n;
                if (remaining_ == 0) chunk_ = Chunk::dataEnd;
                // One piece at a time, so a full buffer stops the reading between two.
                return true;
            }
            case Chunk::dataEnd: {
                QByteArray line;
                if (!takeLine(line, kLineLimit)) return !isFinished();
                // Anything but an empty line here means the chunk was not as long as it said, so
                // the sizes that follow could not be relied on.
                if (!line.isEmpty()) return protocolFailure();
                chunk_ = Chunk::size;
                break;
            }
            case Chunk::trailer: {
                QByteArray line;
                if (!takeLine(line, kHeadLimit)) return !isFinished();
                // Trailer lines with content are read past and dropped.
                if (line.isEmpty()) bodyEnded_ = true;
                break;
            }
            }
        }
        return true;
    }

    void deliver(const char* data, qint64 size) {
        if (size <= 0) return;
        if (inflating_) {
            zin_.append(data, size);
            return; // inflated by the pump's next turn, as the buffer has room
        }
        append(data, size);
    }

    void append(const char* data, qint64 size) {
        if (size <= 0) return;
        buffer_.append(data, size);
        // Counts what was delivered to the reader, after inflating, and does not go down when the
        // reader takes bytes.
        received_ += size;
        const QPointer<SocketReply> alive(this);
        emit readyRead();
        // No progress is reported after a handler ended the reply.
        if (!alive || isFinished()) return;
        emit downloadProgress(received_, total_);
    }

    bool startInflate(int windowBits) {
        stream_ = std::make_unique<z_stream>();
        // zlib reads its allocator and input fields during initialisation; zero selects its
        // default allocator and no input.
        std::memset(stream_.get(), 0, sizeof(z_stream));
        if (inflateInit2(stream_.get(), windowBits) != Z_OK) {
            // Dropped so that endInflate does not call inflateEnd on a stream that was never set
            // up.
            stream_.reset();
            return false;
        }
        inflating_ = true;
        inflatedAny_ = false;
        return true;
    }

    // Does nothing harmful when called twice; restarts, both endings and the destructor all pass
    // through it.
    void endInflate() {
        if (stream_) inflateEnd(stream_.get());
        stream_.reset();
        inflating_ = false;
    }

    // Inflates what waits while the buffer has room; false when the reply ended (a broken stream).
    bool inflateSome() {
        if (!inflating_ || zin_.isEmpty()) return true;
        QByteArray out;
        while (!zin_.isEmpty() && !bufferFull() && !isFinished()) {
            out.resize(kInflateStep);
            stream_->next_in = reinterpret_cast<Bytef*>(zin_.data());
            stream_->avail_in = uInt(zin_.size());
            stream_->next_out = reinterpret_cast<Bytef*>(out.data());
            stream_->avail_out = kInflateStep;
            const int result = inflate(stream_.get(), Z_NO_FLUSH);
            const qsizetype consumed = zin_.size() - qsizetype(stream_->avail_in);
            const qint64 produced = qint64(kInflateStep - stream_->avail_out);
            // Allowed only while no input was accepted. The bytes are still whole in zin_ at this
            // point, so the second try starts from the first one, with negative window bits
            // meaning a stream without a wrapper.
            if (result == Z_DATA_ERROR && rawDeflateFallback_ && !inflatedAny_) {
                // Some servers send "deflate" as a bare stream, without zlib's wrapper.
                rawDeflateFallback_ = false;
                endInflate();
                if (!startInflate(-MAX_WBITS)) return protocolFailure();
                continue;
            }
            // Z_BUF_ERROR only says that no progress was possible for now, usually for lack of
            // input, so it does not end the reply.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return protocolFailure();
            inflatedAny_ = inflatedAny_ || consumed > 0;
            zin_.remove(0, consumed);
            const QPointer<SocketReply> alive(this);
            append(out.constData(), produced);
            if (!alive || isFinished()) return false;
            if (result == Z_STREAM_END) {
                zin_.clear(); // nothing follows the stream
                break;
            }
            // Nothing moved, so another turn would loop forever; the rest waits for more input.
            if (consumed == 0 && produced == 0) break;
        }
        return true;
    }

    bool protocolFailure() { return failNow(ProtocolFailure, QStringLiteral("Invalid answer from the server")); }

    // The false result lets a parsing step fail and stop the pump in one statement.
    bool failNow(NetworkError error, const QString& text) {
        fail(error, text);
        return false;
    }

    // An unframed body ends with the connection; a framed one must have come whole.
    void endOfStream() {
        if (phase_ == Phase::body && framing_ == Framing::close) {
            bodyEnded_ = true;
            // Queued because the call comes from within the pump, which leaves its loop next; the
            // new run finds bodyEnded_ set and completes the reply.
            schedulePump();
            return;
        }
        if (isFinished() || bodyEnded_) return;
        // A used connection the server had already closed: the request goes again on a new one, once.
        if (reused_ && !retried_ && !answerStarted_) {
            restart();
            return;
        }
        // The answer was cut short: for example, 600 bytes came of a declared 1000, or the last
        // chunk is missing.
        fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
    }

    // What came before the close is still read (the pump ends the answer once it has it all).
    void closedByPeer() {
        if (peerClosed_ || isFinished()) return;
        peerClosed_ = true;
        // No request has gone out yet, so there is no answer left to read.
        if (phase_ == Phase::connecting) {
            fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
            return;
        }
        schedulePump();
    }

    void complete() {
        phase_ = Phase::done;
        if (stall_) stall_->stop();
        // Kept only when the exchange ended cleanly on the wire. Leftover bytes would be taken for
        // the start of the next answer.
        if (socket_ && keepAlive_ && unparsed() == 0 && !peerClosed_ && socket_->bytesAvailable() == 0 &&
            socket_->state() == QAbstractSocket::ConnectedState) {
            QTcpSocket* socket = socket_;
            // This reply must stop listening before the pool takes over, and clearing socket_
            // stops dropSocket below from closing the kept connection.
            socket->disconnect(this);
            socket_ = nullptr;
            // Put back before the slot is released, so the reply granted next can find it.
            pool_->keep(key_, socket, pool_);
        }
        dropSocket();
        releaseSlot();
        endInflate();
        // Set before the signals, so handlers already see a finished reply. Unlike in fail, the
        // buffer stays for the reader.
        setFinished(true);
        const QPointer<SocketReply> alive(this);
        if (error() != NoError) emit errorOccurred(error());
        if (!alive) return;
        emit readChannelFinished();
        if (!alive) return;
        emit finished();
    }

    void fail(NetworkError error, const QString& text) {
        // Makes sure a reply ends once, even when aborting, a time-out and a socket error come
        // together.
        if (isFinished()) return;
        phase_ = Phase::done;
        if (stall_) stall_->stop();
        dropSocket();
        releaseSlot();
        endInflate();
        in_.clear();
        inAt_ = 0;
        zin_.clear();
        // Body bytes not read yet are discarded, so a failed reply does not offer a partial body.
        buffer_.clear();
        readFrom_ = 0;
        setError(error, text);
        setFinished(true);
        const QPointer<SocketReply> alive(this);
        emit errorOccurred(error);
        if (!alive) return;
        emit finished();
    }

    void dropSocket() {
        if (!socket_) return;
        QTcpSocket* socket = socket_;
        // Forgotten and disconnected first, because abort emits signals that would otherwise reach
        // closedByPeer. Deletion is deferred, as this may run inside one of the socket's own
        // signals.
        socket_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }

    void releaseSlot() {
        if (holdsSlot_) {
            // Cleared before the pool is told, so a second call cannot give the same slot back
            // twice.
            holdsSlot_ = false;
            pool_->release(key_);
        } else if (!key_.isEmpty()) {
            pool_->forget(key_, this);
        }
    }

    std::shared_ptr<Pool> pool_;
    // May turn null if the jar is destroyed during a transfer; cookies are then neither sent nor
    // stored.
    QPointer<QNetworkCookieJar> jar_;
    QByteArray verb_;
    QByteArray upload_;
    // The address of the current hop, changed by redirects.
    QUrl url_;
    int redirectsLeft_;
    QNetworkRequest::RedirectPolicy policy_ = QNetworkRequest::NoLessSafeRedirectPolicy;
    QString key_;
    // True while this reply is counted in its server's busy.
    bool holdsSlot_ = false;
    QPointer<QTcpSocket> socket_;
    QSslConfiguration sslConfiguration_;
    bool reused_ = false;
    bool retried_ = false;
    bool authorize_ = false;
    bool ignoreSslErrors_ = false;
    bool decompress_ = false;

    Phase phase_ = Phase::idle;
    qint64 headBytes_ = 0;
    qint64 written_ = 0;
    bool requestOut_ = false;

    QByteArray in_; // read from the socket; parsed up to inAt_
    qsizetype inAt_ = 0;
    QByteArray headPending_; // the start of a line whose end has not come
    qsizetype headSize_ = 0;
    int status_ = 0;
    bool http11_ = true;
    QByteArray reason_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    Framing framing_ = Framing::none;
    // Bytes still to come, of the whole body or, with chunked framing, of the current chunk.
    qint64 remaining_ = 0;
    Chunk chunk_ = Chunk::size;
    bool keepAlive_ = false;
    bool bodyEnded_ = false;
    bool peerClosed_ = false;
    bool answerStarted_ = false;

    std::unique_ptr<z_stream> stream_;
    bool inflating_ = false;
    bool inflatedAny_ = false;
    bool rawDeflateFallback_ = false;
    QByteArray zin_; // compressed bytes not inflated yet

    QByteArray buffer_; // the body, for the reader
    // Where the unread part of buffer_ starts.
    qint64 readFrom_ = 0;
    qint64 received_ = 0;
    qint64 total_ = -1;
    // The pump stopped on a full buffer and waits for the reader.
    bool paused_ = false;
    QTimer* stall_ = nullptr;
    bool pumping_ = false;
    bool pumpQueued_ = false;
};

} // namespace

// With six requests running to a server, the seventh is queued and gets false; granted calls it
// when its turn comes.
bool Pool::acquire(const QString& key, SocketReply* reply) {
    Server& server = servers[key];
    if (server.busy < kConnectionsPerServer) {
        ++server.busy;
        return true;
    }
    server.waiting.push_back(reply);
    return false;
}

void Pool::release(const QString& key) {
    Server& server = servers[key];
    --server.busy;
    while (!server.waiting.empty()) {
        QPointer<SocketReply> next = server.waiting.front();
        server.waiting.pop_front();
        if (!next || next->isFinished()) continue;
        // The slot passes straight to the waiting reply, so a request arriving in between cannot
        // take it first.
        ++server.busy;
        next->granted();
        break;
    }
}

// Also clears out entries of replies deleted meanwhile. Looking the key up with find avoids
// creating an entry for an unknown server.
void Pool::forget(const QString& key, SocketReply* reply) {
    auto found = servers.find(key);
    if (found == servers.end()) return;
    auto& waiting = found->second.waiting;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [reply](const auto& r) { return !r || r == reply; }),
                  waiting.end());
}

QTcpSocket* Pool::takeIdle(const QString& key) {
    Server& server = servers[key];
    while (!server.idle.empty()) {
        // The most recently kept connection goes first, as the server is least likely to have
        // closed it for idleness.
        QTcpSocket* socket = server.idle.back();
        server.idle.pop_back();
        // Its watchers go: from now on the reply that takes it listens.
        for (QObject* watcher :
             socket->findChildren<QObject*>(QStringLiteral("idle watcher"), Qt::FindDirectChildrenOnly))
            delete watcher;
        // Bytes that arrived while idle belong to no request and would be read as the next answer.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) return socket;
        socket->deleteLater();
    }
    return nullptr;
}

void Pool::keep(const QString& key, QTcpSocket* socket, const std::shared_ptr<Pool>& self) {
    Server& server = servers[key];
    // The reply was the parent and would delete the socket along with itself; from here the pool
    // owns it.
    socket->setParent(nullptr);
    if (int(server.idle.size()) >= kConnectionsPerServer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    server.idle.push_back(socket);
    // A child of the socket and the context of the connections below, so deleting it removes them
    // all at once.
    auto* watcher = new QObject(socket);
    watcher->setObjectName(QStringLiteral("idle watcher"));
    // A kept connection the server closes, or that speaks unasked, is no longer worth keeping.
    const auto drop = [weak = std::weak_ptr<Pool>(self), key, socket] {
        auto pool = weak.lock();
        if (!pool) return;
        auto& idle = pool->servers[key].idle;
        const auto at = std::find(idle.begin(), idle.end(), socket);
        if (at == idle.end()) return;
        // Taken off the list before abort, whose disconnected signal runs this function again; the
        // second run finds nothing and returns.
        idle.erase(at);
        socket->abort();
        socket->deleteLater();
    };
    QObject::connect(socket, &QTcpSocket::disconnected, watcher, drop);
    QObject::connect(socket, &QTcpSocket::readyRead, watcher, drop);
    QObject::connect(socket, &QTcpSocket::errorOccurred, watcher, drop);
}

SocketNetworkAccessManager::SocketNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent), pool_(std::make_shared<Pool>()) {}

SocketNetworkAccessManager::~SocketNetworkAccessManager() = default;

QNetworkReply* SocketNetworkAccessManager::createRequest(Operation op, const QNetworkRequest& request,
                                                         QIODevice* outgoingData) {
    // Other schemes, such as file or data addresses, and addresses without a host are left to Qt's
    // own handling.
    if (!isHttp(request.url()) || request.url().host().isEmpty())
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    QByteArray upload;
    // Copied into memory because a redirect or a restart may have to send the same body again.
    if (outgoingData && outgoingData->isOpen()) upload = outgoingData->readAll();
    return new SocketReply(pool_, cookieJar(), redirectPolicy(), transferTimeout(), op, request, std::move(upload),
                           this);
}
