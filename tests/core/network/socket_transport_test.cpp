// The client's own HTTP/1.1 transport, against a server that writes exactly the bytes each case needs.

#include "core/network/http_client.h"
#include "core/network/socket_transport.h"
#include "support/http_failure_of.h"
#include "support/run_task.h"
#include "support/test_http_server.h"
#include "support/test_tls.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

// Answers each request with what `answer` gives for its head ("GET /x HTTP/1.1\r\n..."), on the connection it
// came on; closes that connection after the answer when `closeAfter` says so.
class ScriptedServer {
public:
    using Answer = std::function<QByteArray(const QByteArray& head, const QByteArray& body)>;

    // Listens on a free port picked by the system, which `url` reads back, so servers in one test
    // never clash. The sockets stay children of `server_`, and `open_` only lists them.
    explicit ScriptedServer(Answer answer) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                open_.append(socket);
                most_ = std::max<int>(most_, int(open_.size()));
                // The socket is also the context object, so this connection ends with it. Removal
                // from `open_` comes before `deleteLater`, so the list never holds a deleted
                // socket.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    open_.removeAll(socket);
                    socket->deleteLater();
                });
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }

    // Members go in reverse order, so `open_`, `pending_` and `held_` are gone before `server_`
    // deletes its child sockets. A socket closing at that point would emit `disconnected` into a
    // handler that uses `open_`; cutting the signals first prevents that.
    ~ScriptedServer() {
        for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
    }

    // `path` may carry a query, since the whole string is parsed as one URL.
    QUrl url(const QString& path = QStringLiteral("/")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    int connections() const { return connections_; }
    int mostOpenAtOnce() const { return most_; }
    const QList<QByteArray>& heads() const { return heads_; }
    // Closes the connections the client keeps, as a server does after its keep-alive time-out.
    void closeIdle() {
        for (QTcpSocket* socket : open_) socket->disconnectFromHost();
    }
    bool closeAfter = false;
    // Stays set after `release`, so requests that arrive later are held too and need another
    // `release`.
    bool answerLater = false; // holds every answer until `release`
    void release() {
        // A client may have dropped its connection while the answer was held; the QPointer is then
        // null and the answer is discarded.
        for (auto& [socket, bytes] : held_)
            if (socket) socket->write(bytes);
        held_.clear();
    }

private:
    // Takes as many complete requests as have arrived and leaves a partial one in `pending_` for
    // the next `readyRead`. TCP keeps no message borders, so one call may see half a head or
    // several requests.
    void read(QTcpSocket* socket) {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0) return;
            // The 4 keeps the blank line in the head, so even the last header still ends in CRLF
            // and tests can match a whole header line.
            const QByteArray head = pending.left(end + 4);
            qsizetype length = 0;
            // The name with its colon is 15 characters long, hence `mid(15)`; `trimmed` drops the
            // space and the CR left by splitting at LF. A request without this header counts as
            // having no body.
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
            if (pending.size() < end + 4 + length) return;
            const QByteArray body = pending.mid(end + 4, length);
            // Taken out before answering, so that the next round starts at the first byte of the
            // following request.
            pending.remove(0, end + 4 + length);
            heads_.append(head);
            // The answer is made when the request arrives, even if it is held, so a counter inside
            // `answer_` follows the order of arrival and not of release.
            const QByteArray bytes = answer_(head, body);
            if (answerLater) {
                held_.append({socket, bytes});
                continue;
            }
            socket->write(bytes);
            // Qt sends what is still in the write buffer before it closes, so the client gets the
            // whole answer first.
            if (closeAfter) socket->disconnectFromHost();
        }
    }

    Answer answer_;
    QTcpServer server_;
    QList<QTcpSocket*> open_;
    // Bytes received on each connection that do not yet make up a complete request.
    QHash<QTcpSocket*, QByteArray> pending_;
    // Answers waiting for `release`, in order of arrival, each with the socket it belongs to.
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held_;
    QList<QByteArray> heads_;
    int connections_ = 0;
    // The highest number of connections open at one moment, whereas `connections_` counts every
    // one ever accepted.
    int most_ = 0;
};

// `headers` must be empty or end each of its lines with CRLF, because the blank line follows
// directly. The length is that of `body` as sent, so for a compressed body it is the compressed
// size.
QByteArray ok(const QByteArray& body, const QByteArray& headers = {}) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers + "\r\n" + body;
}

// Cuts the body into chunks of `piece` bytes, which must be above zero or the loop would not end.
// Sizes are in hexadecimal: a chunk of 7000 bytes starts with "1b58;ext=1". An empty body gives
// just the closing chunk.
QByteArray chunked(const QByteArray& body, int piece) {
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        const QByteArray part = body.mid(at, piece);
        out += QByteArray::number(part.size(), 16) + ";ext=1\r\n" + part + "\r\n";
    }
    // The zero chunk ends the data, but the answer ends only at the blank line after the trailer.
    // A client that stopped at the zero would leave the trailer in front of the next answer.
    return out + "0\r\nX-Trailer: 1\r\n\r\n";
}

// `windowBits`: 16 + 15 gzip, 15 zlib, -15 a bare deflate stream.
QByteArray compressed(const QByteArray& data, int windowBits) {
    // Zeroed fields make zlib use its own allocator.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // `deflateBound` gives the worst case for this stream's settings, so it must come after
    // `deflateInit2`. With that much room the single `deflate` call with Z_FINISH can complete the
    // stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from the worst case to the bytes really written.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Options shared by these tests. A `maxBody` of 0 does not refuse the body of more than 600 KB in
// the first test, so tests about a ceiling pass their own.
RequestOptions raw(qint64 maxBody = 0) {
    RequestOptions options;
    options.rawFailure = true;
    options.maxBodyBytes = maxBody;
    return options;
}

} // namespace

TEST(SocketTransport, AnswersComeWholeWhateverTheirFramingAndEncoding) {
    QByteArray body;
    // Makes 668,890 bytes: 29 fixed bytes a line plus the digits of `i`. In pieces of 7000 that is
    // 96 chunks, the last of 3890 bytes, so the body spans many reads. The "î" takes two bytes, so
    // the text is longer in bytes than in characters.
    for (int i = 0; i < 20000; ++i) body += "#EXTINF:-1 tvg-id=\"" + QByteArray::number(i) + "\",Chaîne\n";
    const struct {
        const char* what;
        std::function<QByteArray()> answer;
        bool closeAfter;
    } cases[] = {
        {"a length", [&] { return ok(body); }, false},
        {"chunks with extensions and a trailer",
         [&] { return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(body, 7000); }, false},
        {"until the server closes", [&] { return "HTTP/1.0 200 OK\r\n\r\n" + body; }, true},
        {"gzip, chunked",
         [&] {
             return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
                    chunked(compressed(body, 16 + MAX_WBITS), 1000);
         },
         false},
        {"deflate", [&] { return ok(compressed(body, MAX_WBITS), "Content-Encoding: deflate\r\n"); }, false},
        {"deflate without its wrapper",
         [&] { return ok(compressed(body, -MAX_WBITS), "Content-Encoding: deflate\r\n"); }, false},
        {"an interim answer first", [&] { return "HTTP/1.1 100 Continue\r\n\r\n" + ok(body); }, false},
    };
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case means a new port, so no case runs on a connection left by the
        // one before, though the client is shared.
        ScriptedServer server([&](const QByteArray&, const QByteArray&) { return c.answer(); });
        server.closeAfter = c.closeAfter;
        const HttpResponse response = runTask(client.get(server.url("/get.php?type=m3u"), raw()));
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.body.size(), body.size());
        EXPECT_TRUE(response.body == body);
        // One head means the request went out once: an answer that needed a second try would fail
        // here. The check also guards the index below.
        ASSERT_EQ(server.heads().size(), 1);
        EXPECT_TRUE(server.heads()[0].startsWith("GET /get.php?type=m3u HTTP/1.1\r\n"));
        EXPECT_TRUE(server.heads()[0].contains("\r\nHost: 127.0.0.1:"));
    }
}

TEST(SocketTransport, BrokenAnswersFailAsProtocolFailures) {
    // 409,600 bytes with neither a line end nor a blank line, so the head never completes.
    const QByteArray endlessHead = "HTTP/1.1 200 OK\r\n" + QByteArray(400 * 1024, 'x');
    const struct {
        const char* what;
        QByteArray answer;
    } cases[] = {
        {"no status line", "<html>hello</html>\r\n\r\n"},
        {"headers without an end", endlessHead},
        {"a chunk size that is no number",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n"},
        {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
        {"a broken gzip body", ok("not gzip at all", "Content-Encoding: gzip\r\n")},
    };
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server([&](const QByteArray&, const QByteArray&) { return c.answer; });
        // Closing lets the cases that lack bytes come to an end. "A body cut short" promises 100
        // bytes and sends 5; on an open connection the client would go on waiting for the other
        // 95.
        server.closeAfter = true;
        const HttpFailure failure = failureOf(client.get(server.url(), raw()));
        // `badResponse` is what a well-formed 404 gives further down. A broken answer must be told
        // apart from it and must not hand over a half-read response.
        EXPECT_NE(failure.kind, HttpFailureKind::badResponse);
        EXPECT_FALSE(failure.response.has_value());
    }
}

// The ceiling counts what the answer inflates to, so a small compressed body cannot fill the memory.
TEST(SocketTransport, ACompressedBombIsRefusedAtTheCeiling) {
    // 64 MiB of zeros, 16 times the 4 MiB ceiling used below.
    const QByteArray bomb = compressed(QByteArray(qsizetype(64) << 20, '\0'), 16 + MAX_WBITS);
    // Keeps the test meaningful: the bytes on the wire stay far below the ceiling, so a count of
    // those alone would let the answer through.
    ASSERT_LT(bomb.size(), 256 * 1024);
    ScriptedServer server([&](const QByteArray&, const QByteArray&) { return ok(bomb, "Content-Encoding: gzip\r\n"); });
    HttpClient client;
    const HttpFailure failure = failureOf(client.get(server.url(), raw(qint64(4) << 20)));
    EXPECT_EQ(failure.kind, HttpFailureKind::tooLarge);
}

// A HEAD announces a length it does not send; the connection then carries the next answer unharmed, and a
// kept connection the server has closed meanwhile is replaced without the caller knowing.
TEST(SocketTransport, KeptConnectionsCarryTheNextRequestsAndAClosedOneIsReplaced) {
    int count = 0;
    ScriptedServer server([&](const QByteArray& head, const QByteArray&) -> QByteArray {
        // Counts requests of every method. The HEAD takes number 1, which is why the first GET
        // expects "answer 2".
        ++count;
        if (head.startsWith("HEAD"))
            return "HTTP/1.1 200 OK\r\nContent-Length: 47185920\r\nContent-Type: audio/x-mpegurl\r\n\r\n";
        return ok("answer " + QByteArray::number(count));
    });
    HttpClient client;
    HttpRequest head;
    head.method = "HEAD";
    head.url = server.url("/get.php");
    // The announced 47,185,920 bytes are far above this ceiling of 1024, yet the HEAD must
    // succeed, since none of them are sent.
    head.options = raw(1024);
    EXPECT_EQ(runTask(client.fetch(head)).statusCode, 200);
    EXPECT_EQ(runTask(client.get(server.url("/a"), raw())).body, "answer 2");
    EXPECT_EQ(runTask(client.get(server.url("/b"), raw())).body, "answer 3");
    // Three requests over one connection. Had the client waited for the HEAD's body, or taken the
    // next answer for it, the bodies above would not match.
    EXPECT_EQ(server.connections(), 1);

    server.closeIdle();
    QElapsedTimer wait;
    // Runs the event loop for 200 ms so that the close reaches the client before the next request.
    // Blocking instead would stop the sockets of both sides.
    wait.start();
    while (wait.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(runTask(client.get(server.url("/c"), raw())).body, "answer 4");
    // Exactly one more connection: the closed one was replaced once.
    EXPECT_EQ(server.connections(), 2);
}

TEST(SocketTransport, NoMoreThanSixConnectionsToAServerAtOnce) {
    // Answers with the request's own path, so that each body shows which request it belongs to.
    ScriptedServer server([](const QByteArray& head, const QByteArray&) { return ok(head.split(' ')[1]); });
    server.answerLater = true;
    HttpClient client;
    std::vector<std::shared_ptr<TaskOutcome<HttpResponse>>> answers;
    for (int i = 0; i < 10; ++i)
        answers.push_back(startTask(client.get(server.url(QStringLiteral("/row%1").arg(i)), raw())));
    // With every answer held, the first six requests occupy their connections and the other four
    // have to wait in the client.
    ASSERT_TRUE(spinUntil([&] { return server.heads().size() == 6; }));
    EXPECT_EQ(server.connections(), 6);
    // Those waiting go out as the first ones end, on the same connections.
    server.release();
    ASSERT_TRUE(spinUntil([&] { return server.heads().size() == 10; }));
    // `answerLater` is still on, so the last four answers were held as well and need their own
    // release.
    server.release();
    ASSERT_TRUE(
        spinUntil([&] { return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->done; }); }));
    // Each caller must get the answer to its own path, even where a connection served two
    // requests.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(answers[size_t(i)]->value->body, "/row" + QByteArray::number(i));
    // The wait above stops as soon as six heads are in, so a seventh connection opened later would
    // show up only here.
    EXPECT_EQ(server.mostOpenAtOnce(), 6);
    EXPECT_EQ(server.connections(), 6);
}

TEST(SocketTransport, RedirectsCookiesAndCredentialsAsTheServerAsks) {
    ScriptedServer server([](const QByteArray& head, const QByteArray& body) -> QByteArray {
        const QByteArray target = head.split(' ')[1];
        if (target == "/login")
            return "HTTP/1.1 303 See Other\r\nLocation: /home\r\nSet-Cookie: session=abc; Path=/\r\n"
                   "Content-Length: 0\r\n\r\n";
        if (target == "/home") {
            // Sends back the Cookie line up to its CR, or an empty body when there is none, so the
            // test can read what the client sent.
            const qsizetype at = head.indexOf("Cookie:");
            return ok(at < 0 ? QByteArray() : head.mid(at, head.indexOf('\r', at) - at));
        }
        // The three bytes of body have to be read past before the connection can carry the
        // redirected request.
        if (target == "/moved") return "HTTP/1.1 308 Permanent\r\nLocation: /echo\r\nContent-Length: 3\r\n\r\nbye";
        // Echoes method and body, so one comparison shows that both survived the redirect.
        if (target == "/echo") return ok(head.left(head.indexOf(' ')) + " " + body);
        // Points to itself for ever, so the request ends only if the client gives up following.
        if (target == "/loop") return QByteArray("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        if (target == "/private") {
            // The challenge is repeated until the expected header arrives, so a client that
            // ignores the user info in the URL never gets past the 401.
            if (!head.contains("Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"))
                return "HTTP/1.1 401 No\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n\r\n";
            return ok("welcome");
        }
        return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    });
    HttpClient client;
    // A 303 turns a POST into a GET; the cookie it set goes with the next request.
    const HttpResponse home =
        runTask(client.post(server.url("/login"), "user=u", "application/x-www-form-urlencoded", raw()));
    EXPECT_EQ(home.body, "Cookie: session=abc");
    // The last head recorded is the redirected request, which shows the change of method on the
    // wire.
    EXPECT_TRUE(server.heads().last().startsWith("GET /home"));
    // A 308 keeps the method and its body.
    EXPECT_EQ(runTask(client.post(server.url("/moved"), "payload", "text/plain", raw())).body, "POST payload");
    EXPECT_EQ(failureOf(client.get(server.url("/loop"), raw())).kind, HttpFailureKind::unknown);
    QUrl withUser = server.url("/private");
    withUser.setUserInfo(QStringLiteral("user:secret"));
    EXPECT_EQ(runTask(client.get(withUser, raw())).body, "welcome");
    EXPECT_EQ(failureOf(client.get(server.url("/missing"), raw())).kind, HttpFailureKind::badResponse);
}

TEST(SocketTransport, AnHttpsAnswerNeverRedirectsToPlainHttp) {
    // Records any request that reaches it, so an empty `heads()` at the end proves that nothing
    // was sent in the clear, not merely that the caller saw a failure.
    ScriptedServer plain([](const QByteArray&, const QByteArray&) { return ok("in the clear"); });
    TestHttpServer secure;
    secure.route("GET", "/start", [&](const RecordedRequest&) {
        return TestResponse::withStatus(302).header("Location", plain.url("/x").toEncoded());
    });
    // A handler and not a fixed response, because the URL is built when the request arrives, after
    // `listenTls` has run.
    secure.route("GET", "/same", [&](const RecordedRequest&) {
        return TestResponse::withStatus(302).header("Location", secure.url("/final").toEncoded());
    });
    secure.route("GET", "/final", TestResponse::text("secured"));
    ASSERT_TRUE(secure.listenTls(TestTls::material()));
    HttpClientOptions options;
    // Without the test CA the handshake would fail, and the refusal of `/start` would say nothing
    // about redirects.
    options.extraCaCertificates = {TestTls::material().caCertificate};
    HttpClient client(options);
    // The counterpart: a redirect that stays on HTTPS is followed, so the failure below comes from
    // the change of scheme.
    EXPECT_EQ(runTask(client.get(secure.url("/same"), raw())).body, "secured");
    EXPECT_EQ(failureOf(client.get(secure.url("/start"), raw())).kind, HttpFailureKind::unknown);
    EXPECT_TRUE(plain.heads().isEmpty());
}

// As with Qt's own transport, a transfer that moves nothing for the request's time-out is cancelled.
TEST(SocketTransport, ATransferThatStallsIsCancelledAfterItsTimeOut) {
    ScriptedServer server([](const QByteArray&, const QByteArray&) { return ok("late"); });
    // Never released, so the connection opens and the request arrives, but no byte of the answer
    // follows.
    server.answerLater = true;
    SocketNetworkAccessManager manager;
    QNetworkRequest request(server.url("/stream"));
    request.setTransferTimeout(300);
    // Declared after the manager and so destroyed before it; the manager would otherwise delete
    // its child reply first and leave this pointer to delete it again.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QElapsedTimer clock;
    clock.start();
    // The limit of 10 s is for the test itself, so that a missing time-out fails here and does not
    // hang.
    ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }, 10s));
    // Less than the 300 ms set above, because the clock starts after the request was made and
    // timers may fire slightly early.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
}
