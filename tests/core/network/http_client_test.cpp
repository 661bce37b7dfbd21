/*
 * Exercises the HTTP client against small local servers: which requests leave the machine, how a
 * failure is turned into a typed exception with a French message, and what is scrubbed from the
 * request that the failure carries. Clients come from NetworkModule's factory, so a plain call
 * passes through the error step, while rawFailure hands back the transport's own kind. Time-outs
 * are driven by a fake clock; the transfer-thread test uses a client with default options. The
 * last tests call the error step and the certificate pinner directly, down to certificates built
 * byte by byte.
 */
#include "core/errors/exceptions.h"
#include "core/network/cancel_token.h"
#include "core/network/certificate_pinner.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "platform/deployment_config.h"
#include "support/fake_clock.h"
#include "support/http_failure_of.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kUnexpected = QStringLiteral("Erreur réseau inattendue.\nVérifiez votre connexion internet.");
const QString kTimeout = QStringLiteral("Le serveur ne répond pas.\nVérifiez votre connexion ou essayez avec un VPN.");

// The French message of a data-layer exception (the text form for the others).
std::string messageOf(std::exception_ptr error) {
    // The exception has to be thrown again before its type can be tested. Network and server
    // exceptions give their bare message; others, such as the pinning exception, fall to
    // errorText, which is why the pinned case of the error table expects a text that starts with
    // the type's name.
    try {
        std::rethrow_exception(error);
    } catch (const NetworkException& e) { return e.message().toStdString(); } catch (const ServerException& e) {
        return e.message().toStdString();
    } catch (const std::exception& e) { return errorText(e).toStdString(); }
}

// Escapes are undone before a search, so that a login written as %61lice would be found as alice
// too.
QString decoded(const QUrl& url) { return QUrl::fromPercentEncoding(url.toEncoded()); }

// Starts a request without waiting; `result` / `failure` fill in when it ends.
struct Pending {
    // A success fills the first optional and an HttpFailure the second; done is set after them, so
    // a test that has seen done may read either.
    std::optional<HttpResponse> result;
    std::optional<HttpFailure> failure;
    bool done = false;
};

// The request runs in a coroutine that is called on the spot and not awaited, so control comes
// back at its first real suspension. Client, request and outcome go in as parameters and not as
// captures: the lambda object dies at the end of the statement, while parameters live in the
// coroutine's frame. The client is held by reference and must outlive the request; the outcome is
// shared, so it stays valid whoever finishes first.
std::shared_ptr<Pending> start(HttpClient& client, HttpRequest request) {
    auto pending = std::make_shared<Pending>();
    [](HttpClient& c, HttpRequest r, std::shared_ptr<Pending> p) -> QCoro::Task<> {
        try {
            p->result = co_await c.fetch(std::move(r));
        } catch (const HttpFailure& f) { p->failure = f; }
        p->done = true;
    }(client, std::move(request), pending);
    return pending;
}

HttpRequest getRequest(const QUrl& url, RequestOptions options = {}) {
    HttpRequest r;
    r.url = url;
    r.options = std::move(options);
    return r;
}

// Gives a test a server that isn't listening yet, so that it can add routes and choose plain http
// or TLS, and a clock that stands still until the test advances it.
class ProviderClientTest : public ::testing::Test {
protected:
    std::shared_ptr<HttpClient> build(const DeploymentConfig& config = {}) {
        HttpClientOptions options;
        options.clock = clock;
        // Adds the authority behind the test server's certificate; without it the chain would be
        // refused, as the server with another authority shows in the pinning test.
        options.extraCaCertificates = {TestTls::material().caCertificate};
        return NetworkModule::buildHttpClient(config, options);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    TestHttpServer server;
};

} // namespace

// The route exists and the server listens, so a count of 0 shows that the refusal happened in the
// client and not on the way. The key is gone from the failure's request as well.
TEST_F(ProviderClientTest, PlainHttpToAnHttpsOnlyHostIsNeverSent) {
    server.route("GET", "/3/movie", TestResponse::json("{}"));
    ASSERT_TRUE(server.listen());
    DeploymentConfig config;
    config.httpsOnlyHosts = {"127.0.0.1"};
    auto client = build(config);

    const auto failure = failureOf(client->get(server.url("/3/movie?api_key=k")));
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(failure.kind, HttpFailureKind::unknown);
    const auto cause = failure.causeAs<NetworkException>();
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->message(), kUnexpected);
    EXPECT_FALSE(failure.response.has_value());
    EXPECT_FALSE(failure.request.url.toString().contains("api_key=k"));

    // Any other host over plain http goes out normally.
    auto other = build();
    EXPECT_EQ(runTask(other->get(server.url("/3/movie"))).statusCode, 200);
}

TEST_F(ProviderClientTest, HttpsToAnHttpsOnlyHostCarriesTheBrowserAgentAndNoReferer) {
    server.route("GET", "/3/movie", TestResponse::json(R"({"id":7})"));
    ASSERT_TRUE(server.listenTls(TestTls::material()));
    DeploymentConfig config;
    config.httpsOnlyHosts = {"127.0.0.1"};
    auto client = build(config);

    HttpRequest request = getRequest(server.url("/3/movie"));
    // Both headers are set by the caller on purpose: the client must drop the first and replace
    // the second with its own agent, not merely fill in what is absent.
    request.setHeader("Referer", "https://elsewhere.example/");
    request.setHeader("User-Agent", "curl/8");
    const auto response = runTask(client->fetch(request));
    EXPECT_EQ(response.json.toObject().value("id").toInt(), 7);
    const auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->header("User-Agent"), NetworkModule::kUserAgent);
    EXPECT_FALSE(seen->hasHeader("Referer"));
    EXPECT_EQ(seen->header("Accept"), "application/json");
}

// Without rawFailure the 404 isn't reported as badResponse: the error step leaves the kind
// unknown, takes the response away and puts the status into the ServerException that is the cause.
// Code that needs the status has to look there.
TEST_F(ProviderClientTest, AnErrorStatusBecomesAServerExceptionWithItsStatus) {
    server.route("GET", "/player_api.php", TestResponse::text("missing", 404));
    ASSERT_TRUE(server.listen());
    auto client = build();
    const auto failure = failureOf(client->get(server.url("/player_api.php")));
    EXPECT_EQ(failure.kind, HttpFailureKind::unknown);
    EXPECT_FALSE(failure.response.has_value());
    const auto cause = failure.causeAs<ServerException>();
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->statusCode(), 404);
    EXPECT_EQ(cause->message(), "Erreur serveur (404).\nRéessayez ou vérifiez votre connexion.");
}

TEST_F(ProviderClientTest, ATimeOutGivesItsMessageAndAScrubbedRequest) {
    server.route("GET", "/player_api.php", TestResponse::silent());
    server.route("GET", "/live/alice/s3cret/12.ts", TestResponse::silent());
    ASSERT_TRUE(server.listen());
    auto client = build();

    HttpRequest request =
        getRequest(server.url("/player_api.php?username=alice&password=s3cret&action=get_live_streams"));
    request.setHeader("Authorization", "Bearer abc");
    request.setHeader("X-Api-Key", "k");
    auto pending = start(*client, request);
    auto stream = start(*client, getRequest(server.url("/live/alice/s3cret/12.ts")));
    // Both requests must have gone out before the clock moves, since time advanced earlier would
    // not count towards their limits. From here 59 s leaves the first one waiting, and one more
    // second makes the 60 s limit.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2; }));
    clock->advance(59s);
    EXPECT_FALSE(pending->done);
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return pending->done && stream->done; }));
    ASSERT_TRUE(pending->failure);

    const auto& failure = *pending->failure;
    EXPECT_EQ(failure.causeAs<NetworkException>()->message(), kTimeout);
    const QUrlQuery query(failure.request.url);
    EXPECT_EQ(query.queryItemValue("username"), "***REDACTED***");
    EXPECT_EQ(query.queryItemValue("password"), "***REDACTED***");
    EXPECT_EQ(query.queryItemValue("action"), "get_live_streams");
    const QString shown = decoded(failure.request.url);
    EXPECT_FALSE(shown.contains("alice") || shown.contains("s3cret"));
    EXPECT_TRUE(failure.request.header("Authorization").isEmpty());
    EXPECT_TRUE(failure.request.header("x-api-key").isEmpty());
    EXPECT_FALSE(QString::fromUtf8(failure.what()).contains("s3cret"));

    // Here the credentials are path segments and not parameters. They have to go too, while the
    // last segment, 12.ts, stays readable.
    const QString streamShown = decoded(stream->failure->request.url);
    EXPECT_FALSE(streamShown.contains("alice") || streamShown.contains("s3cret")) << streamShown.toStdString();
    EXPECT_TRUE(streamShown.endsWith("/12.ts"));
}

TEST_F(ProviderClientTest, PerRequestTimeOutsOverrideTheBaseOnes) {
    server.route("GET", "/slow", TestResponse::silent());
    ASSERT_TRUE(server.listen());
    auto client = build();
    RequestOptions shortWait;
    shortWait.receiveTimeout = 10s;
    shortWait.rawFailure = true;
    auto overridden = start(*client, getRequest(server.url("/slow"), shortWait));
    auto base = start(*client, getRequest(server.url("/slow")));
    // The receive limits run from the moment the client saw each request out, not when the server got it;
    // each request's whole-answer ceiling runs beside them.
    using Delays = std::vector<std::chrono::milliseconds>;
    // Waiting for the timers themselves, and not for the server's count, makes sure that both
    // receive limits are running before the clock moves. The 10 s step then ends the first
    // request; the second has used 10 of its 60 s and ends after 50 more.
    ASSERT_TRUE(spinUntil([&] {
        return clock->pendingDelays() ==
               Delays{10s, 60s, RequestOptions::kSmallAnswerTime, RequestOptions::kSmallAnswerTime};
    }));
    clock->advance(10s);
    ASSERT_TRUE(spinUntil([&] { return overridden->done; }));
    EXPECT_EQ(overridden->failure->kind, HttpFailureKind::receiveTimeout);
    EXPECT_FALSE(base->done);
    clock->advance(50s);
    ASSERT_TRUE(spinUntil([&] { return base->done; }));
}

TEST_F(ProviderClientTest, TheRawFailureOptionDeliversTheTransportKind) {
    server.route("GET", "/missing", TestResponse::text("no", 404));
    ASSERT_TRUE(server.listen());
    // Listening and closing again yields an address whose port has just been let go, so the
    // connection is refused without a guess at a free port.
    TestHttpServer closed;
    ASSERT_TRUE(closed.listen());
    const QUrl refused = closed.url("/x");
    closed.close();
    auto client = build();
    RequestOptions raw;
    raw.rawFailure = true;

    const auto refusedFailure = failureOf(client->get(refused, raw));
    EXPECT_EQ(refusedFailure.kind, HttpFailureKind::connectionError);
    EXPECT_TRUE(refusedFailure.causeAs<TransportException>().has_value());

    const auto notFound = failureOf(client->get(server.url("/missing?password=p"), raw));
    EXPECT_EQ(notFound.kind, HttpFailureKind::badResponse);
    ASSERT_TRUE(notFound.response);
    EXPECT_EQ(notFound.response->statusCode, 404);
    EXPECT_FALSE(notFound.request.url.toString().contains("password=p"));

    // Through the error step, a refused connection has its own message.
    const auto mapped = failureOf(client->get(refused));
    EXPECT_EQ(mapped.causeAs<NetworkException>()->message(),
              "Connexion impossible au serveur.\nVérifiez votre connexion internet et votre VPN.");
}

TEST_F(ProviderClientTest, CancellingAndStreamingEndTheRequestAsCancelled) {
    server.route("GET", "/stream", TestResponse::endless(QByteArray(4096, 'x')));
    ASSERT_TRUE(server.listen());
    auto client = build();
    RequestOptions options;
    options.cancelToken = std::make_shared<CancelToken>();
    options.rawFailure = true;
    qint64 received = 0;
    options.onChunk = [&](const QByteArray& piece) { received += piece.size(); };
    auto pending = start(*client, getRequest(server.url("/stream"), options));
    // Four pieces of 4096 bytes make 16384, so more than 20000 means that a fifth has begun and
    // the cancellation hits a stream in full flow.
    ASSERT_TRUE(spinUntil([&] { return received > 20000; }));
    options.cancelToken->cancel();
    ASSERT_TRUE(spinUntil([&] { return pending->done; }));
    EXPECT_EQ(pending->failure->kind, HttpFailureKind::cancel);

    // An already cancelled token sends nothing; through the error step it is the unexpected error.
    server.clearRequests();
    RequestOptions cancelled;
    cancelled.cancelToken = options.cancelToken;
    const auto failure = failureOf(client->get(server.url("/stream"), cancelled));
    EXPECT_EQ(failure.causeAs<NetworkException>()->message(), kUnexpected);
    EXPECT_EQ(server.requestCount(), 0);
}

// A whole catalogue is received on the client's transfer thread; what the caller sees is the same response,
// failure or cancellation as on its own thread, its progress on its own thread and its hooks kept.
TEST(TransferThread, AnOffThreadRequestEndsAsItWouldOnTheCallersThread) {
    TestHttpServer server;
    const QByteArray big(3 * 1024 * 1024, 'x');
    server.route("GET", "/big", TestResponse::text(big));
    server.route("GET", "/gone", TestResponse::text("missing", 404));
    server.route("GET", "/stream", TestResponse::endless(QByteArray(4096, 'x')));
    ASSERT_TRUE(server.listen());
    auto client = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
    QThread* const caller = QThread::currentThread();

    RequestOptions options;
    options.offThread = true;
    // The pieces arrive on the transfer thread, so what the hook fills is held by shared pointers
    // that it owns a part of. The test reads both after the request has ended, when the hook no
    // longer writes.
    auto received = std::make_shared<QByteArray>();
    auto pieceThreads = std::make_shared<QSet<QThread*>>();
    options.onChunk = [received, pieceThreads](const QByteArray& piece) {
        received->append(piece);
        pieceThreads->insert(QThread::currentThread());
    };
    std::pair<qint64, qint64> lastProgress{0, 0};
    bool progressOnCaller = true;
    options.onProgress = [&](qint64 done, qint64 total) {
        lastProgress = {done, total};
        progressOnCaller = progressOnCaller && QThread::currentThread() == caller;
    };
    const HttpResponse response = runTask(client->get(server.url("/big"), options));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(*received, big);
    EXPECT_FALSE(pieceThreads->contains(caller));
    EXPECT_TRUE(progressOnCaller);
    EXPECT_EQ(lastProgress, std::make_pair(qint64(big.size()), qint64(big.size())));
    EXPECT_TRUE(response.request.options.onChunk); // the caller's own hooks are on what it gets back

    // A refusal goes through the error step on the caller's side; the raw one keeps the caller's hooks.
    RequestOptions raw = options;
    raw.rawFailure = true;
    const auto refused = failureOf(client->get(server.url("/gone"), raw));
    EXPECT_EQ(refused.kind, HttpFailureKind::badResponse);
    EXPECT_TRUE(refused.request.options.onChunk);
    EXPECT_TRUE(refused.request.options.offThread);
    ASSERT_TRUE(refused.response);
    EXPECT_EQ(refused.response->statusCode, 404);
    EXPECT_TRUE(failureOf(client->get(server.url("/gone"), options)).causeAs<ServerException>().has_value());

    // The caller's token cancels a transfer under way, and an already cancelled one sends nothing.
    RequestOptions cancelling;
    cancelling.offThread = true;
    cancelling.rawFailure = true;
    cancelling.cancelToken = std::make_shared<CancelToken>();
    // Written on the transfer thread while the test polls it from its own, hence atomic; a plain
    // number here would be a data race.
    auto streamed = std::make_shared<std::atomic<qint64>>(0);
    cancelling.onChunk = [streamed](const QByteArray& piece) { *streamed += piece.size(); };
    auto pending = start(*client, getRequest(server.url("/stream"), cancelling));
    ASSERT_TRUE(spinUntil([&] { return *streamed > 20000; }));
    cancelling.cancelToken->cancel();
    ASSERT_TRUE(spinUntil([&] { return pending->done; }));
    ASSERT_TRUE(pending->failure);
    EXPECT_EQ(pending->failure->kind, HttpFailureKind::cancel);
    server.clearRequests();
    EXPECT_EQ(failureOf(client->get(server.url("/stream"), cancelling)).kind, HttpFailureKind::cancel);
    EXPECT_EQ(server.requestCount(), 0);
}

// A pin narrows what the platform's check lets through and doesn't widen it. The pinned cases are
// a good chain with a matching pin, a good chain with a wrong one, and a refused chain whose pin
// is right.
TEST_F(ProviderClientTest, PinsOnlyAddACheckToTheVerifiedChain) {
    server.route("GET", "/ok", TestResponse::json("{}"));
    ASSERT_TRUE(server.listenTls(TestTls::material()));
    const QString leafPin = TestTls::opensslSpkiPin(TestTls::material().leafCertificate);
    ASSERT_EQ(leafPin.size(), 44);

    DeploymentConfig matching;
    // One match in the list is enough: the first pin is wrong and the request still goes through,
    // which lets a host carry two keys during a change.
    matching.certificatePins = {{"127.0.0.1", {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", leafPin}}};
    EXPECT_EQ(runTask(build(matching)->get(server.url("/ok"))).statusCode, 200);

    server.clearRequests();
    DeploymentConfig mismatching;
    mismatching.certificatePins = {{"127.0.0.1", {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}}};
    const auto refused = failureOf(build(mismatching)->get(server.url("/ok?token=t")));
    const auto pinning = refused.causeAs<CertificatePinningException>();
    ASSERT_TRUE(pinning);
    EXPECT_EQ(pinning->host(), "127.0.0.1");
    EXPECT_EQ(server.requestCount(), 0); // not a byte of the request went to the unpinned peer
    EXPECT_FALSE(refused.request.url.toString().contains("token=t"));

    // A matching pin never rescues a chain the platform refuses (here: a CA the client does not trust).
    TestHttpServer stranger;
    const auto otherCa = TestTls::makeMaterial();
    ASSERT_TRUE(otherCa);
    ASSERT_TRUE(stranger.listenTls(*otherCa));
    DeploymentConfig strangerPinned;
    // The pin is taken from the stranger's own leaf, so it would match; the unknown authority is
    // the one thing wrong. As the host is pinned, the failure is still reported as a pinning
    // exception.
    strangerPinned.certificatePins = {{"127.0.0.1", {TestTls::opensslSpkiPin(otherCa->leafCertificate)}}};
    const auto untrusted = failureOf(build(strangerPinned)->get(stranger.url("/ok")));
    EXPECT_TRUE(untrusted.causeAs<CertificatePinningException>().has_value());
    EXPECT_EQ(stranger.requestCount(), 0);

    // The same refused chain towards an unpinned host is mapped by its kind.
    const auto unpinned = failureOf(build()->get(stranger.url("/ok")));
    EXPECT_EQ(unpinned.causeAs<NetworkException>()->message(), kUnexpected);
}

TEST(ErrorInterceptor, MapsEachFailureToItsMessage) {
    // One host is pinned because badCertificate depends on it: with the same TLS cause, img.test
    // gives the pinning exception and provider.test the unexpected error.
    auto pinner = std::make_shared<const CertificatePinner>(QHash<QString, QStringList>{{"img.test", {"x"}}});
    _ErrorInterceptor step(pinner);
    const auto transport = [](const QString& text) { return std::make_exception_ptr(TransportException(text, 0)); };
    HttpRequest provider;
    provider.url = QUrl("https://provider.test/x");
    HttpRequest pinned;
    pinned.url = QUrl("https://img.test/x");
    const QString notFound =
        "Serveur introuvable.\nVérifiez l'URL ou activez votre VPN (serveur peut-être bloqué par votre FAI).";
    const QString refused = "Connexion impossible au serveur.\nVérifiez votre connexion internet et votre VPN.";

    struct Case {
        HttpFailure failure;
        QString expected;
    };
    // The connectionError rows turn on the text of the cause: a failed lookup or ENOTFOUND means
    // that the server wasn't found, while a refused connection or no cause at all gives the
    // refused message. A badResponse without a response has no status to show, so the message
    // reads null.
    const std::vector<Case> cases = {
        {HttpFailure(HttpFailureKind::connectionTimeout, provider), kTimeout},
        {HttpFailure(HttpFailureKind::sendTimeout, provider), kTimeout},
        {HttpFailure(HttpFailureKind::receiveTimeout, provider), kTimeout},
        {HttpFailure(HttpFailureKind::badCertificate, provider), kUnexpected},
        {HttpFailure(HttpFailureKind::badResponse, provider),
         "Erreur serveur (null).\nRéessayez ou vérifiez votre connexion."},
        {HttpFailure(HttpFailureKind::cancel, provider), kUnexpected},
        {HttpFailure(HttpFailureKind::connectionError, provider, {}, transport("Failed host lookup: 'x'")), notFound},
        {HttpFailure(HttpFailureKind::connectionError, provider, {}, transport("getaddrinfo ENOTFOUND")), notFound},
        {HttpFailure(HttpFailureKind::connectionError, provider, {}, transport("Connection refused")), refused},
        {HttpFailure(HttpFailureKind::connectionError, provider), refused},
        {HttpFailure(HttpFailureKind::unknown, provider), kUnexpected},
        {HttpFailure(HttpFailureKind::badCertificate, provider, {},
                     std::make_exception_ptr(TlsException("TLS handshake failed", 6))),
         kUnexpected},
        {HttpFailure(HttpFailureKind::badCertificate, pinned, {},
                     std::make_exception_ptr(TlsException("TLS handshake failed", 6))),
         "CertificatePinningException: Le certificat de img.test ne correspond pas au pin attendu. Connexion refusée "
         "(possible attaque MITM)."},
    };
    for (const auto& c : cases) {
        const auto raised = step.exceptionFor(c.failure);
        EXPECT_EQ(messageOf(raised), c.expected.toStdString()) << toString(c.failure.kind).toStdString();
    }
}

// Names are compared exactly, case included. A host that isn't in the table and a host with an
// empty list both fail validation, so false here means that no pin matched, not that the
// certificate is bad.
TEST(CertificatePinner, PinnedHostsAndHashes) {
    const CertificatePinner pinner(QHash<QString, QStringList>{{"api.tmdb.test", {"p1", "p2"}}, {"empty.test", {}}});
    EXPECT_TRUE(pinner.isPinned("api.tmdb.test"));
    EXPECT_FALSE(pinner.isPinned("API.tmdb.test"));
    EXPECT_FALSE(pinner.isPinned("omdb.test"));
    EXPECT_FALSE(pinner._validateCertificate(TestTls::material().leafCertificate, "omdb.test", 443));
    EXPECT_FALSE(pinner._validateCertificate(TestTls::material().leafCertificate, "empty.test", 443));
    // Base64 of the SHA-256 of the bytes as given: the known digest of abc begins ba 78 16, which
    // is written ungW.
    EXPECT_EQ(CertificatePinner::_computeHash("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

namespace {

// Minimal DER encoder for hand-made certificates.
QByteArray tlv(quint8 tag, const QByteArray& content, bool longForm = false) {
    // Writes tag, length, content. A length below 128 fits in one byte; from there on, or when
    // longForm asks for it, 0x82 announces two length bytes, high one first: 300 becomes 82 01 2C,
    // and a forced 5 becomes 82 00 05. Two bytes end at 65535, so longer content can't be encoded.
    QByteArray out(1, char(tag));
    const auto n = content.size();
    if (!longForm && n < 0x80) {
        out += char(n);
    } else {
        out += char(0x82);
        out += char((n >> 8) & 0xFF);
        out += char(n & 0xFF);
    }
    return out + content;
}

QByteArray handMadeCertificate(bool withVersion, bool longForm, const QByteArray& spki) {
    // The fields follow the order of X.509, where the key has the same tag as several neighbours
    // and is told apart by its place: seventh with the version, sixth without. Giving longForm to
    // elements in front of it checks that their length bytes are read and not assumed. The texts
    // inside are fillers.
    QByteArray tbs;
    if (withVersion) tbs += tlv(0xA0, tlv(0x02, QByteArray(1, 2)));
    tbs += tlv(0x02, QByteArray(1, 9), longForm);                       // serial
    tbs += tlv(0x30, tlv(0x06, "\x2a\x86\x48"), longForm);              // algorithm
    tbs += tlv(0x30, tlv(0x31, tlv(0x30, "issuer")), longForm);         // issuer
    tbs += tlv(0x30, tlv(0x17, "250101") + tlv(0x17, "270101"), false); // validity
    tbs += tlv(0x30, tlv(0x31, tlv(0x30, "subject")), longForm);        // subject
    tbs += spki;
    tbs += tlv(0xA3, "extensions");
    return tlv(0x30, tlv(0x30, tbs, longForm) + tlv(0x30, "sigalg") + tlv(0x03, "sig"), longForm);
}

} // namespace

TEST(CertificatePinner, ExtractsTheKeyOfRealAndHandMadeCertificates) {
    for (const bool withVersion : {true, false}) {
        const auto material = TestTls::makeMaterial({"127.0.0.1"}, withVersion);
        ASSERT_TRUE(material);
        const auto spki = CertificatePinner::_extractSpki(material->leafCertificate.toDer());
        ASSERT_TRUE(spki) << "version element: " << withVersion;
        const QString pin = TestTls::opensslSpkiPin(material->leafCertificate);
        EXPECT_EQ(CertificatePinner::_computeHash(*spki), pin);
        const CertificatePinner pinner(QHash<QString, QStringList>{{"h", {pin}}});
        EXPECT_TRUE(pinner._validateCertificate(material->leafCertificate, "h", 443));
    }

    // The 300 bytes push the key beyond 127, so its own header has a two-byte length in both
    // forms. The result must equal the whole element, header included, because the pin is a hash
    // over those bytes too.
    const QByteArray spki = tlv(0x30, tlv(0x30, "keyalg") + tlv(0x03, QByteArray(300, '\x5a')));
    for (const bool withVersion : {true, false}) {
        for (const bool longForm : {true, false}) {
            const auto found = CertificatePinner::_extractSpki(handMadeCertificate(withVersion, longForm, spki));
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, spki);
        }
    }

    const QByteArray whole = TestTls::material().leafCertificate.toDer();
    const QByteArray key = *CertificatePinner::_extractSpki(whole);
    // Offset just past the key, so a cut at keyEnd - 1 takes away its last byte, while the shorter
    // cuts end before the key begins. Extraction has to fail as a whole rather than return a
    // piece.
    const int keyEnd = int(whole.indexOf(key) + key.size());
    for (const int cut : {0, 1, 3, 40, keyEnd - 1}) {
        EXPECT_FALSE(CertificatePinner::_extractSpki(whole.left(cut)).has_value()) << cut;
    }
    // A truncated certificate is hashed whole, which matches no pin of the key.
    const QString pin = TestTls::opensslSpkiPin(TestTls::material().leafCertificate);
    EXPECT_NE(CertificatePinner::_computeHash(whole.left(keyEnd - 1)), pin);
}
