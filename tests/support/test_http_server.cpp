/*
 * Answers HTTP/1.1 requests on loopback with scripted responses and records what it received. The
 * listener turns each incoming descriptor into a plain or TLS socket and hands it to accept, which
 * gives it an entry in buffers_; that map also serves as the list of open connections. onReadable
 * gathers bytes until a request is complete, records it and calls answer, which picks a route and
 * passes its response to write, at once or after a delay. With keep-alive, write connects the
 * socket to onReadable again. Sockets are served from event loop callbacks, so nothing is answered
 * until the loop runs.
 */
#include "test_http_server.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// ---- RecordedRequest / TestResponse --------------------------------------------------------------------

QByteArray RecordedRequest::header(const QByteArray& name) const {
    // A repeated header gives its first value. A header sent without a value also gives an empty
    // array; hasHeader tells it from an absent one.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

TestResponse TestResponse::json(const QByteArray& body, int status) {
    return text(body, status, "application/json; charset=utf-8");
}

TestResponse TestResponse::text(const QByteArray& body, int status, const QByteArray& contentType) {
    TestResponse r;
    r.status = status;
    r.body = body;
    r.headers.append({"Content-Type", contentType});
    return r;
}

TestResponse TestResponse::withStatus(int status, const QByteArray& body) {
    TestResponse r;
    r.status = status;
    r.body = body;
    return r;
}

TestResponse TestResponse::silent() {
    TestResponse r;
    r.neverAnswer = true;
    return r;
}

TestResponse TestResponse::drop() {
    TestResponse r;
    r.dropConnection = true;
    return r;
}

TestResponse TestResponse::endless(const QByteArray& chunk, const QByteArray& contentType) {
    TestResponse r;
    r.stream = true;
    r.streamChunk = chunk;
    r.headers.append({"Content-Type", contentType});
    return r;
}

TestResponse& TestResponse::header(const QByteArray& name, const QByteArray& value) {
    headers.append({name, value});
    return *this;
}

TestResponse& TestResponse::after(std::chrono::milliseconds value) {
    delay = value;
    return *this;
}

// ---- listener ------------------------------------------------------------------------------------------

class TestHttpServer::Listener final : public QTcpServer {
public:
    explicit Listener(TestHttpServer* owner) : owner_(owner) {}

protected:
    // Qt calls this for each new connection. The socket goes straight to accept instead of the
    // pending queue, and as a child of the listener it is deleted with it.
    void incomingConnection(qintptr descriptor) override {
        QTcpSocket* socket = nullptr;
        if (owner_->tls_) {
            auto* ssl = new QSslSocket(this);
            if (!ssl->setSocketDescriptor(descriptor)) {
                delete ssl;
                return;
            }
            auto config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(owner_->material_->leafCertificate);
            config.setPrivateKey(owner_->material_->leafKey);
            config.setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks no client certificate
            ssl->setSslConfiguration(config);
            // A client that refuses our certificate closes the socket; nothing to report here.
            connect(ssl, &QSslSocket::sslErrors, ssl, [](const QList<QSslError>&) {});
            // The handshake uses the certificate and key set above, so they have to come first.
            // readyRead then delivers decrypted bytes, and request parsing is the same for both
            // kinds of socket.
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            if (!socket->setSocketDescriptor(descriptor)) {
                delete socket;
                return;
            }
        }
        owner_->accept(socket);
    }

private:
    TestHttpServer* owner_;
};

// ---- server --------------------------------------------------------------------------------------------

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent), clock_(Clock::system()) {
    fallback_ = [](const RecordedRequest&) { return TestResponse::text("not found", 404); };
}

TestHttpServer::~TestHttpServer() { close(); }

bool TestHttpServer::listen(quint16 port) {
    close();
    tls_ = false;
    listener_ = std::make_unique<Listener>(this);
    return listener_->listen(QHostAddress::LocalHost, port);
}

bool TestHttpServer::listenTls(const TestTlsMaterial& material, quint16 port) {
    close();
    // TestTls::material() returns empty material when it could not be made; that ends here as a
    // false result, after any earlier listener has been closed.
    if (material.leafCertificate.isNull()) return false;
    tls_ = true;
    material_ = material;
    listener_ = std::make_unique<Listener>(this);
    return listener_->listen(QHostAddress::LocalHost, port);
}

void TestHttpServer::close() {
    if (!listener_) return;
    listener_->close();
    // The keys are copied because the map is emptied before the loop. Each socket is cut off from
    // this object before abort, which emits disconnected at once: that handler would call
    // deleteLater on a socket the listener deletes below.
    const auto sockets = buffers_.keys();
    buffers_.clear();
    for (auto* s : sockets) {
        s->disconnect(this);
        s->abort();
    }
    listener_.reset(); // deletes the sockets, its children
}

quint16 TestHttpServer::port() const { return listener_ ? listener_->serverPort() : 0; }

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? "https" : "http").arg(port());
}

QUrl TestHttpServer::url(const QString& pathAndQuery) const { return QUrl(baseUrl() + pathAndQuery); }

void TestHttpServer::route(const QByteArray& method, const QString& path, TestHandler handler) {
    // Newest first, because answer takes the first match: a test can override a route by adding
    // the same path again. The method is stored in upper case to suit the comparison there.
    routes_.prepend(Route{method.toUpper(), path, std::move(handler)});
}

void TestHttpServer::route(const QByteArray& method, const QString& path, TestResponse response) {
    route(method, path, [response](const RecordedRequest&) { return response; });
}

void TestHttpServer::setFallback(TestHandler handler) { fallback_ = std::move(handler); }

int TestHttpServer::requestCount(const QString& path) const {
    int n = 0;
    for (const auto& r : requests_) n += (path.isEmpty() || r.path == path) ? 1 : 0;
    return n;
}

std::optional<RecordedRequest> TestHttpServer::lastRequest(const QString& path) const {
    for (auto it = requests_.crbegin(); it != requests_.crend(); ++it) {
        if (path.isEmpty() || it->path == path) return *it;
    }
    return std::nullopt;
}

int TestHttpServer::openConnections() const { return buffers_.size(); }

void TestHttpServer::accept(QTcpSocket* socket) {
    buffers_.insert(socket, {});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        buffers_.remove(socket);
        socket->deleteLater();
    });
}

void TestHttpServer::onReadable(QTcpSocket* socket) {
    auto it = buffers_.find(socket);
    if (it == buffers_.end()) return;
    it->append(socket->readAll());
    QByteArray& buffer = *it;
    // A TLS greeting on a plain port gets what web servers answer it: a plain 400, and the connection closed.
    if (!tls_ && buffer.startsWith('\x16')) {
        buffer.clear();
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;

    RecordedRequest request;
    // Splitting on the line feed leaves a carriage return on the lines, which trimmed removes.
    // value() gives an empty array for a missing index, so a short request line yields an empty
    // target.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype contentLength = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) contentLength = value.toLongLong();
    }
    // The 4 is the length of the blank-line terminator: with headerEnd at 60 and a Content-Length
    // of 10, parsing waits until the buffer holds 74 bytes. Without a Content-Length the body
    // counts as empty.
    if (buffer.size() < headerEnd + 4 + contentLength) return; // body still arriving
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.clear();
    // One request at a time: later bytes stay in the socket while a delayed or silent answer is
    // pending, and write connects the signal again for keep-alive.
    socket->disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    // The scheme and host only make a full URL for QUrl to split: /a%20b?x=1 gives the path "/a b"
    // and the query x=1.
    const QUrl target(QString::fromUtf8("http://127.0.0.1" + request.target));
    request.path = target.path();
    request.query = QUrlQuery(target.query());
    // Recorded and signalled before the handler runs, so a handler finds its own request in the
    // list, and dropped or silent requests count too.
    requests_.append(request);
    emit requestReceived(request);
    answer(socket, request);
}

void TestHttpServer::answer(QTcpSocket* socket, const RecordedRequest& request) {
    // Copied, so a handler that adds routes or sets the fallback while it runs does not destroy
    // the function being executed.
    TestHandler handler = fallback_;
    for (const auto& r : std::as_const(routes_)) {
        if ((r.method.isEmpty() || r.method == request.method.toUpper()) && r.path == request.path) {
            handler = r.handler;
            break;
        }
    }
    TestResponse response = handler(request);
    // An answer to HEAD has no body: on a kept-alive connection its bytes would be read as the next answer.
    if (request.method == "HEAD") response.body.clear();
    if (response.neverAnswer) return;
    if (response.dropConnection) {
        socket->abort();
        return;
    }
    if (response.delay.count() > 0) {
        // The client may leave during the delay, and its socket is then deleted; the guard turns
        // null and nothing is written.
        QPointer<QTcpSocket> guard(socket);
        clock_->singleShot(response.delay, socket, [this, guard, response] {
            if (guard) write(guard, response);
        });
        return;
    }
    write(socket, response);
}

void TestHttpServer::write(QTcpSocket* socket, const TestResponse& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    // A route may announce a length of its own (an answer to HEAD announces the body it does not send).
    const bool announced = std::any_of(response.headers.begin(), response.headers.end(), [](const auto& h) {
        return h.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
    });
    if (!response.stream && !announced) head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    // A stream gets no Content-Length here, so closing the connection is what marks its end, even
    // with keepAlive_ set.
    const bool keepOpen = keepAlive_ && !response.stream;
    head += keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.body);
    if (keepOpen) {
        // Ready for the connection's next request.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // Bytes that arrived while readyRead was disconnected raise no new signal, so a request
        // already waiting is picked up by hand.
        if (socket->bytesAvailable() > 0) onReadable(socket);
        return;
    }
    if (!response.stream) {
        socket->disconnectFromHost(); // closes once the bytes are written
        return;
    }
    auto* timer = new QTimer(socket);
    // Counts ticks down: 3 gives three ticks with chunks and closes on the fourth, while -1 never
    // reaches 0. A tick whose chunk is skipped because too much is waiting still counts.
    auto remaining = std::make_shared<int>(response.streamChunks);
    connect(timer, &QTimer::timeout, socket, [socket, timer, remaining, chunk = response.streamChunk] {
        if (*remaining == 0) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        if (*remaining > 0) --*remaining;
        // A client that stopped reading must not make the server buffer without end.
        if (socket->bytesToWrite() < 4 * 1024 * 1024) socket->write(chunk);
    });
    timer->start(response.streamInterval);
}
