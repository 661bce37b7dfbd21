/*
 * Checks the test HTTP server with Qt's own network manager as the client. Each server test
 * registers its routes, starts listening and only then asks for a URL, then spins the event loop
 * until the replies or the server's counters reach the expected state. The replies belong to their
 * manager, which is declared after the server and so goes first. The last test needs no server and
 * checks the certificates made for TLS tests.
 */
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Sends a GET with a marker header that the first test looks for in the recorded request.
// Certificates in `trust` are added to the system's defaults; with none, the request keeps the
// default TLS settings. The reply belongs to `nam`, so callers do not delete it.
QNetworkReply* get(QNetworkAccessManager& nam, const QUrl& url, const QList<QSslCertificate>& trust = {}) {
    QNetworkRequest request(url);
    if (!trust.isEmpty()) {
        auto config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(trust);
        request.setSslConfiguration(config);
    }
    request.setRawHeader("X-Probe", "1");
    return nam.get(request);
}

} // namespace

TEST(TestHttpServer, RoutesRecordsAndFallsBack) {
    TestHttpServer server;
    server.route("GET", "/a/b", TestResponse::json(R"({"ok":true})"));
    ASSERT_TRUE(server.listen());
    QNetworkAccessManager nam;
    auto* ok = get(nam, server.url("/a/b?x=1&y=%C3%A9"));
    auto* missing = get(nam, server.url("/nope"));
    ASSERT_TRUE(spinUntil([&] { return ok->isFinished() && missing->isFinished(); }));
    EXPECT_EQ(ok->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(ok->readAll(), R"({"ok":true})");
    EXPECT_EQ(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    // Looked up by path alone; the query is recorded separately and decoded on reading, so %C3%A9
    // comes back as "é".
    const auto recorded = server.lastRequest("/a/b");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->method, "GET");
    EXPECT_EQ(recorded->query.queryItemValue("y", QUrl::FullyDecoded), QString::fromUtf8("é"));
    // The header was sent as "X-Probe", so this also checks that the lookup ignores case.
    EXPECT_EQ(recorded->header("x-probe"), "1");
    // The request without a route counts too.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST(TestHttpServer, DelaysFollowTheServerClockAndSilentRoutesNeverAnswer) {
    auto clock = std::make_shared<FakeClock>();
    TestHttpServer server;
    server.setClock(clock);
    server.route("GET", "/slow", TestResponse::text("late").after(5s));
    server.route("GET", "/silent", TestResponse::silent());
    ASSERT_TRUE(server.listen());
    QNetworkAccessManager nam;
    auto* slow = get(nam, server.url("/slow"));
    auto* silent = get(nam, server.url("/silent"));
    // Both requests must have arrived before the clock moves, or the five seconds could pass
    // before the delay of `/slow` has begun.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2; }));
    // Gives an answer sent too early the chance to arrive, so that the check below can catch it.
    drainEvents();
    EXPECT_FALSE(slow->isFinished());
    clock->advance(5s);
    ASSERT_TRUE(spinUntil([&] { return slow->isFinished(); }));
    EXPECT_EQ(slow->readAll(), "late");
    EXPECT_FALSE(silent->isFinished());
    // Ends the request that will never be answered.
    silent->abort();
}

TEST(TestHttpServer, StreamsUntilTheClientLeaves) {
    TestHttpServer server;
    server.route("GET", "/stream", TestResponse::endless(QByteArray(1000, 'x')));
    ASSERT_TRUE(server.listen());
    QNetworkAccessManager nam;
    auto* reply = get(nam, server.url("/stream"));
    qint64 received = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { received += reply->readAll().size(); });
    // More than five pieces of 1000 bytes, so the server must have gone on sending after the
    // first.
    ASSERT_TRUE(spinUntil([&] { return received > 5000; }));
    reply->abort();
    // The server has to notice the lost connection by itself; an endless answer would otherwise
    // keep it open.
    EXPECT_TRUE(spinUntil([&] { return server.openConnections() == 0; }));
}

TEST(TestHttpServer, ServesTlsToAClientThatTrustsTheTestCaOnly) {
    const auto& tls = TestTls::material();
    TestHttpServer server;
    server.route("POST", "/echo", [](const RecordedRequest& r) { return TestResponse::text(r.body); });
    ASSERT_TRUE(server.listenTls(tls));
    QNetworkAccessManager nam;

    QNetworkRequest request(server.url("/echo"));
    auto config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates({tls.caCertificate});
    request.setSslConfiguration(config);
    auto* trusted = nam.post(request, QByteArray("hello"));
    // Another manager: one manager's connection pool does not tell TLS configurations apart.
    QNetworkAccessManager other;
    // Passes no extra certificates, so the test CA is unknown to this client.
    auto* untrusted = get(other, server.url("/echo"));
    ASSERT_TRUE(spinUntil([&] { return trusted->isFinished() && untrusted->isFinished(); }));
    EXPECT_EQ(trusted->error(), QNetworkReply::NoError) << trusted->errorString().toStdString();
    EXPECT_EQ(trusted->readAll(), "hello");
    // Names the handshake error, so a refused connection or an HTTP error does not pass for
    // missing trust.
    EXPECT_EQ(untrusted->error(), QNetworkReply::SslHandshakeFailedError);
}

TEST(TestTls, MakesAVersionOneCertificateOnRequest) {
    // The `false` is what asks for version 1, as the check of `version()` below shows.
    const auto v1 = TestTls::makeMaterial({"127.0.0.1"}, false);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->leafCertificate.version(), "1");
    EXPECT_EQ(TestTls::opensslSpkiPin(v1->leafCertificate).size(), 44);
}
