#pragma once

// A scriptable HTTP/1.1 server on 127.0.0.1 (ephemeral port) for network tests, plain or over TLS.
//
//   TestHttpServer server;
//   server.route("GET", "/player_api.php", TestResponse::json(R"({"user_info":{}})"));
//   server.route("GET", "/slow", [](const RecordedRequest&) { return TestResponse::text("ok").after(50ms); });
//   ASSERT_TRUE(server.listen());
//   ... client requests server.url("/player_api.php?username=u") ...
//   EXPECT_EQ(server.requests().size(), 1);
//
// HTTPS: `server.listenTls(TestTls::material())` serves a leaf certificate for 127.0.0.1 / localhost signed by
// a CA made for this test run; the client must trust `TestTls::material().caCertificate` explicitly (TLS
// verification is never turned off).
//
// Every connection carries one request and is closed after the answer ("Connection: close"), so a client
// never sees a half-reused socket; with `keepAlive` set, connections stay open for further requests, as most
// servers keep them. Handlers run on the UI thread; delays run on the server's Clock (the
// system clock unless `setClock` gives a FakeClock), so nothing blocks the event loop.

#include "platform/clock.h"
#include "test_tls.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;      // decoded path without the query
    QByteArray target; // the request target exactly as sent ("/a/b?x=1")
    QUrlQuery query;
    HeaderList headers; // in arrival order, names as sent
    QByteArray body;

    // First value of a header (names compare without regard to case); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// What a route answers.
struct TestResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    std::chrono::milliseconds delay{0}; // before the status line is written (server clock)
    bool neverAnswer = false;           // keep the connection open and silent
    bool dropConnection = false;        // close the connection without a byte
    // Streaming: after the headers, write `streamChunk` every `streamInterval` (real time), `streamChunks`
    // times (-1: until the client goes away). `body` is written first. No Content-Length is sent.
    bool stream = false;
    QByteArray streamChunk;
    int streamChunks = -1;
    std::chrono::milliseconds streamInterval{5};

    static TestResponse json(const QByteArray& body, int status = 200);
    static TestResponse text(const QByteArray& body, int status = 200,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
    static TestResponse withStatus(int status, const QByteArray& body = {});
    static TestResponse silent(); // never answers
    static TestResponse drop();   // closes the connection at once
    static TestResponse endless(const QByteArray& chunk, const QByteArray& contentType = "application/octet-stream");

    TestResponse& header(const QByteArray& name, const QByteArray& value);
    TestResponse& after(std::chrono::milliseconds value);
};

using TestHandler = std::function<TestResponse(const RecordedRequest&)>;

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    // Starts listening on 127.0.0.1, on an ephemeral port unless one is given (the hand-run servers).
    bool listen(quint16 port = 0);
    bool listenTls(const TestTlsMaterial& material, quint16 port = 0);
    void close();

    quint16 port() const;
    bool isTls() const { return tls_; }
    // "http://127.0.0.1:<port>" (or https); `url("/x?y=1")` appends a path and query.
    QString baseUrl() const;
    QUrl url(const QString& pathAndQuery = {}) const;

    // Routes match the method (empty: any) and the exact decoded path; the latest route added wins.
    void route(const QByteArray& method, const QString& path, TestHandler handler);
    void route(const QByteArray& method, const QString& path, TestResponse response);
    // Answers requests no route matches (default: 404 "not found").
    void setFallback(TestHandler handler);
    void setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }
    void setKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }

    const QList<RecordedRequest>& requests() const { return requests_; }
    int requestCount(const QString& path = {}) const;
    // Latest request to `path` (or any path); none when there was none.
    std::optional<RecordedRequest> lastRequest(const QString& path = {}) const;
    void clearRequests() { requests_.clear(); }
    // Connections currently open (silent or streaming ones included).
    int openConnections() const;

Q_SIGNALS:
    void requestReceived(const RecordedRequest& request);

private:
    class Listener;
    struct Route {
        QByteArray method;
        QString path;
        TestHandler handler;
    };
    void accept(QTcpSocket* socket);
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    void write(QTcpSocket* socket, const TestResponse& response);

    std::unique_ptr<Listener> listener_;
    bool tls_ = false;
    bool keepAlive_ = false;
    std::optional<TestTlsMaterial> material_;
    QList<Route> routes_;
    TestHandler fallback_;
    std::shared_ptr<Clock> clock_;
    QList<RecordedRequest> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
