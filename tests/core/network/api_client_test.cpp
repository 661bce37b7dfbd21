/*
 * Exercises the account client from the call down to the network: what it sends, how it unwraps
 * answers, which exception and text a failure becomes, and what happens to the stored tokens.
 * Clients talk to a local TLS server and keep their tokens in a memory store that the tests read
 * directly. The longer tests follow one path: an expired access token gets a 401, the refresh
 * token is exchanged, and the request is sent again, with the outcome deciding whether the session
 * survives. Deleting the keys can outlast the failed call, so tests handle pending events or move
 * the fake clock before they look at the store.
 */
#include "core/errors/exceptions.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/network/api_interceptor.h"
#include "core/security/secure_storage.h"
#include "platform/deployment_config.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A secure store whose deletions take a while (on the fake clock), to show interleavings.
class SlowDeletingStore final : public SecureStore {
public:
    explicit SlowDeletingStore(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}
    // Reads and writes are not delayed, so a write begun after a removal can overtake it.
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return co_await memory_.read(key); }
    QCoro::Task<> write(QString key, QString value) override { co_await memory_.write(key, value); }
    // The wait comes before the removal, so the key stays readable for 100 ms, and a value written
    // in that time is lost once the removal goes through.
    QCoro::Task<> remove(QString key) override {
        co_await clock_->delay(100ms);
        co_await memory_.remove(key);
    }
    bool isPersistent() const override { return false; }
    // Public so that a test can look at the values without running a task.
    MemorySecureStore memory_;

private:
    std::shared_ptr<FakeClock> clock_;
};

// The id is a number here and a string in the register answer below; in both cases it must end up
// stored as text.
const QByteArray kLoginAnswer =
    R"({"data":{"accessToken":"acc-1","refreshToken":"ref-1","user":{"id":42,"email":"a@b.c"}}})";

class ApiClientTest : public ::testing::Test {
protected:
    // TLS is needed because the client refuses a host that is not https. If listening fails, the
    // fatal assertion keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(server.listenTls(TestTls::material())); }

    // A null host means the test server, while an empty but non-null one is passed on as it is and
    // stands for a missing setting. That is why the check is isNull and not isEmpty. Without a
    // store of its own the client uses the fixture's, so clients made one after another share
    // their tokens.
    std::unique_ptr<ApiClient> makeClient(std::shared_ptr<SecureStore> secure = nullptr, QString host = {}) {
        if (!secure) secure = store;
        DeploymentConfig config;
        config.accountHost = host.isNull() ? "127.0.0.1:" + QString::number(server.port()) : host;
        HttpClientOptions transport;
        // The client's time-outs run on the fake clock, so they pass only when a test moves it.
        transport.clock = clock;
        // The test server's certificate comes from a private authority, which the client would
        // reject without this.
        transport.extraCaCertificates = {TestTls::material().caCertificate};
        return std::make_unique<ApiClient>(std::make_shared<SecureStorage>(secure), config, transport);
    }

    // An empty refresh token is skipped, not deleted, so one stored earlier stays. The write tasks
    // are not awaited, which relies on the memory store finishing within the call.
    void storeTokens(const QString& access, const QString& refresh) {
        store->write(AccountTokens::kAccessToken, access);
        if (!refresh.isEmpty()) store->write(AccountTokens::kRefreshToken, refresh);
        store->write(AccountTokens::kUserId, "42");
    }

    // Tells a missing key, which gives no value, from a key that holds an empty text.
    std::optional<QString> stored(const QString& key) const {
        const auto it = store->values().find(key);
        return it == store->values().end() ? std::nullopt : std::optional<QString>(it->second);
    }

    // /api/users/me answers only the bearer `valid`; the refresh hands out `valid`.
    void serveProfileFor(const QByteArray& valid) {
        // The token is captured by value, because the handler is called long after the reference
        // passed to this method has ended.
        server.route("GET", "/api/users/me", [valid](const RecordedRequest& r) {
            if (r.header("Authorization") == "Bearer " + valid) return TestResponse::json(R"({"data":{"name":"Zoé"}})");
            return TestResponse::json(R"({"message":"jwt expired"})", 401);
        });
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    // Delays of its answers follow the fake clock only in tests that call setClock.
    TestHttpServer server;
};

} // namespace

TEST_F(ApiClientTest, LoginStoresTheTokensAndTheUserId) {
    server.route("POST", "/api/auth/login", TestResponse::json(kLoginAnswer));
    // This answer has no envelope and no refresh token, so it covers both variations in one call.
    server.route("POST", "/api/auth/register", TestResponse::json(R"({"accessToken":"top","user":{"id":"7"}})"));
    auto client = makeClient();

    const auto answer = runTask(client->login("a@b.c", "pw"));
    EXPECT_EQ(answer.value("accessToken").toString(), "acc-1");
    EXPECT_EQ(stored(AccountTokens::kAccessToken), "acc-1");
    EXPECT_EQ(stored(AccountTokens::kRefreshToken), "ref-1");
    EXPECT_EQ(stored(AccountTokens::kUserId), "42");
    EXPECT_TRUE(runTask(client->isAuthenticated()));
    const auto sent = QJsonDocument::fromJson(server.lastRequest("/api/auth/login")->body).object();
    // Comparing the whole object also proves that nothing besides the two fields is sent.
    EXPECT_EQ(sent, (QJsonObject{{"email", "a@b.c"}, {"password", "pw"}}));

    // An answer without "data" is used whole; a missing refresh token leaves the stored one.
    const auto registered = runTask(client->registerUser("n@b.c", "pw2"));
    EXPECT_EQ(registered.value("accessToken").toString(), "top");
    EXPECT_EQ(stored(AccountTokens::kRefreshToken), "ref-1");
    EXPECT_EQ(stored(AccountTokens::kUserId), "7");
    EXPECT_EQ(QJsonDocument::fromJson(server.lastRequest("/api/auth/register")->body).object().keys(),
              (QStringList{"email", "password"}));
}

TEST(ApiClientParse, UnwrapsTheEnvelope) {
    // Callers get an object whatever the body was. An empty body gives an empty object, and "data"
    // is unwrapped only when it is itself an object. In the third line "data" is an array, so the
    // answer is kept whole and "b" is not lost. Bare arrays and plain text are put under "data".
    EXPECT_EQ(ApiClient::_parseResponse(""), QJsonObject());
    EXPECT_EQ(ApiClient::_parseResponse(R"({"data":{"a":1}})"), (QJsonObject{{"a", 1}}));
    EXPECT_EQ(ApiClient::_parseResponse(R"({"data":[1],"b":2})"), (QJsonObject{{"data", QJsonArray{1}}, {"b", 2}}));
    EXPECT_EQ(ApiClient::_parseResponse(R"([1,2])"), (QJsonObject{{"data", QJsonArray{1, 2}}}));
    EXPECT_EQ(ApiClient::_parseResponse("plain"), (QJsonObject{{"data", "plain"}}));
}

TEST_F(ApiClientTest, ErrorStatusesGiveTheirTexts) {
    // The friend code chooses the answer, so one route serves the whole table. A code that is not
    // listed, such as "boom", falls through to 500.
    server.route("POST", "/api/friends/add", [](const RecordedRequest& r) {
        const auto code = QJsonDocument::fromJson(r.body).object().value("friendCode").toString();
        if (code == "dup-msg") return TestResponse::json(R"({"message":"Déjà ami"})", 409);
        if (code == "dup") return TestResponse::withStatus(409);
        if (code == "busy") return TestResponse::json(R"({"message":"slow down"})", 429);
        if (code == "gone") return TestResponse::json(R"({"error":"Code inconnu"})", 404);
        if (code == "deny") return TestResponse::withStatus(403);
        return TestResponse::withStatus(500);
    });
    auto client = makeClient();
    struct Case {
        QString code;
        int status;
        QString message;
    };
    // The server's own text wins for 409 and 404, where "error" is read when "message" is missing.
    // For 429 the fixed text is shown although the server sent "slow down". Without a text from
    // the server, the message is built from the status.
    const std::vector<Case> cases = {
        {"dup-msg", 409, "Déjà ami"},
        {"dup", 409, "Conflit — cette ressource existe déjà"},
        {"busy", 429, "Trop de requêtes — réessayez dans quelques instants"},
        {"gone", 404, "Code inconnu"},
        {"boom", 500, "Erreur serveur (500)"},
    };
    for (const auto& c : cases) {
        const auto error = errorOf<ServerException>(client->addFriend(c.code));
        ASSERT_TRUE(error) << c.code.toStdString();
        EXPECT_EQ(error->statusCode(), c.status);
        EXPECT_EQ(error->message(), c.message);
    }
    // 403 gives another exception type, so it stands outside the table of server errors.
    const auto denied = errorOf<AuthException>(client->addFriend("deny"));
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->message(), "Accès refusé");
}

TEST_F(ApiClientTest, QueriesOfTheSyncAndUpdateEndpoints) {
    server.setFallback([](const RecordedRequest&) { return TestResponse::json(R"({"data":{}})"); });
    auto client = makeClient();
    runTask(client->getFavorites());
    // The target includes the query, so ending in the bare path proves that no parameter is added
    // when no time is given.
    EXPECT_TRUE(server.lastRequest()->target.endsWith("/api/sync/favorites"));
    runTask(client->getProgress(QDateTime(QDate(2026, 3, 5), QTime(21, 7, 9), Qt::UTC)));
    // The time goes out in UTC with three digits of milliseconds, even when they are zero, and
    // with the hour and minute padded: 7 becomes 07.
    EXPECT_EQ(server.lastRequest()->query.queryItemValue("since"), "2026-03-05T21:07:09.000Z");
    runTask(client->checkUpdate());
    EXPECT_EQ(server.lastRequest()->query.queryItemValue("version"), QString::fromLatin1(KRV_APP_VERSION));
    EXPECT_EQ(server.lastRequest()->query.queryItemValue("platform"), ApiClient::platformName());
    runTask(client->getLeaderboard(true));
    // The whole query is compared, so the limit of 50 that the caller did not pass is checked as
    // well.
    EXPECT_EQ(server.lastRequest()->query.toString(), "friendsOnly=true&limit=50");
    runTask(client->removeFriend("9"));
    EXPECT_EQ(server.lastRequest()->method, "DELETE");
    EXPECT_EQ(server.lastRequest()->path, "/api/friends/9");
}

TEST_F(ApiClientTest, LogoutWithTheNetworkDownStillDeletesTheKeys) {
    // Opening a server and closing it again yields a port where nothing listens any more, so the
    // logout call cannot reach anyone.
    TestHttpServer gone;
    ASSERT_TRUE(gone.listen());
    const QString deadHost = "127.0.0.1:" + QString::number(gone.port());
    gone.close();
    storeTokens("acc", "ref");
    auto client = makeClient(nullptr, deadHost);
    runTask(client->logout());
    // The server could not be told, yet the keys must go: otherwise the user would still be signed
    // in after logging out.
    EXPECT_TRUE(store->values().empty());
    EXPECT_FALSE(runTask(client->isAuthenticated()));
}

TEST_F(ApiClientTest, AnAccountHostThatIsNotHttpsIsNeverReached) {
    storeTokens("acc", "ref");
    // The first host points at the running server's real port, so a request sent by mistake would
    // be counted. The second stands for an empty setting.
    for (const QString& host : {"http://127.0.0.1:" + QString::number(server.port()), QString("")}) {
        auto client = makeClient(nullptr, host);
        // Its own kind of network failure, so the screens can say the service is missing here.
        const auto error = errorOf<ServiceNotConfiguredException>(client->getProfile());
        ASSERT_TRUE(error);
        // The text is the general one for network failures, so the exception type is what tells
        // this case apart.
        EXPECT_EQ(error->message(), "Erreur réseau inattendue");
    }
    EXPECT_EQ(server.requestCount(), 0);
    // A host that already names https keeps it and just gains /api; makeClient passes hosts
    // without a scheme, and both forms are accepted.
    EXPECT_EQ(ApiClient::baseUrlFor(DeploymentConfig{.accountHost = "https://acc.example"}), "https://acc.example/api");
}

TEST_F(ApiClientTest, ConcurrentExpiredRequestsShareOneRefresh) {
    storeTokens("old", "ref-1");
    serveProfileFor("new");
    // The new access token is called "token" here and "accessToken" in other answers of these
    // tests; the client must take either.
    server.route("POST", "/api/auth/refresh",
                 TestResponse::json(R"({"data":{"token":"new","refreshToken":"ref-2"}})").after(1s));
    auto client = makeClient();
    server.setClock(clock);

    auto a = startTask(client->getProfile());
    auto b = startTask(client->getProfile());
    auto c = startTask(client->getProfile());
    // The refresh answers only once the clock moves: every 401 must have reached the client by then, or a
    // late one would start a refresh of its own.
    ASSERT_TRUE(spinUntil([&] {
        // One of the three requests runs the refresh, and the other two wait for its result.
        return client->_interceptor->waitingForRefresh() == 2 && server.requestCount("/api/auth/refresh") == 1;
    }));
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return a->done && b->done && c->done; }));
    for (const auto& o : {a, b, c}) {
        ASSERT_TRUE(o->value) << errorText(o->error).toStdString();
        EXPECT_EQ(o->value->value("name").toString(), "Zoé");
    }
    EXPECT_EQ(server.requestCount("/api/auth/refresh"), 1);
    // Three requests refused with the old token plus three sent again with the new one make six.
    EXPECT_EQ(server.requestCount("/api/users/me"), 6);
    EXPECT_EQ(stored(AccountTokens::kAccessToken), "new");
    EXPECT_EQ(stored(AccountTokens::kRefreshToken), "ref-2");
    const auto refreshBody = QJsonDocument::fromJson(server.lastRequest("/api/auth/refresh")->body).object();
    // The exchange uses the old refresh token, which the answer then replaces with ref-2.
    EXPECT_EQ(refreshBody.value("refreshToken").toString(), "ref-1");
}

TEST_F(ApiClientTest, ARefusedRefreshSignsOutAndAMissingOneSendsNothing) {
    serveProfileFor("new");
    // A 201 counts as a refusal here, even though the answer carries a token.
    server.route("POST", "/api/auth/refresh", TestResponse::json(R"({"accessToken":"new"})", 201));
    auto client = makeClient();

    storeTokens("old", "ref-1");
    auto refused = errorOf<AuthException>(client->getProfile());
    ASSERT_TRUE(refused);
    // The caller sees the text of the first 401, not something about the refresh that failed
    // behind it.
    EXPECT_EQ(refused->message(), "jwt expired");
    // The keys may still be on their way out when the error reaches the caller, so pending events
    // are handled first.
    drainEvents();
    EXPECT_TRUE(store->values().empty());
    EXPECT_EQ(server.requestCount("/api/auth/refresh"), 1);

    // No refresh token: signed out without a call; a 401 without message gives "Session expirée".
    server.route("POST", "/api/auth/login", TestResponse::withStatus(401));
    // The first half emptied the store, so writing the access token alone gives a session that
    // cannot be refreshed.
    store->write(AccountTokens::kAccessToken, "old");
    const auto wrong = errorOf<AuthException>(client->login("a@b.c", "bad"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message(), "Session expirée");
    drainEvents();
    EXPECT_TRUE(store->values().empty());
    // The count is still the one from the first half, so no second refresh was sent.
    EXPECT_EQ(server.requestCount("/api/auth/refresh"), 1);
}

TEST_F(ApiClientTest, ARefreshWithoutAnswerKeepsTheSession) {
    storeTokens("old", "ref-1");
    serveProfileFor("new");
    // The server takes the request and does not answer, so the refresh can end only by running out
    // of time.
    server.route("POST", "/api/auth/refresh", TestResponse::silent());
    auto client = makeClient();
    auto profile = startTask(client->getProfile());
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/api/auth/refresh") == 1; }));
    // The server may see the request before the client has started waiting for the answer: time goes on until
    // the wait, whenever it starts, has run out.
    ASSERT_TRUE(spinUntil([&] {
        if (!profile->done) clock->advance(15s);
        return profile->done;
    }));
    const auto error = errorOf<NetworkException>(*profile);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Le serveur Nexalo ne répond pas. Vérifiez votre connexion.");
    drainEvents();
    // Silence is not a refusal: the tokens may still be good, so they stay and the user need not
    // sign in again when the connection returns.
    EXPECT_EQ(stored(AccountTokens::kAccessToken), "old");
    EXPECT_EQ(stored(AccountTokens::kRefreshToken), "ref-1");
}

TEST_F(ApiClientTest, AResentRequestIsSentOnceAndKeepsItsOwnError) {
    storeTokens("old", "ref-1");
    server.route("GET", "/api/users/me", TestResponse::withStatus(401)); // even with the new token
    // The 503 is given only to the new token, so it can be reached only through a refresh and a
    // resend.
    server.route("GET", "/api/friends/leaderboard", [](const RecordedRequest& r) {
        return r.header("Authorization") == "Bearer new" ? TestResponse::json(R"({"message":"down"})", 503)
                                                         : TestResponse::withStatus(401);
    });
    server.route("POST", "/api/auth/refresh", TestResponse::json(R"({"accessToken":"new"})"));
    auto client = makeClient();

    // The resend answers 401 again: it is not refreshed a second time.
    EXPECT_TRUE(errorOf<AuthException>(client->getProfile()));
    // The first try and one resend make two. Without that limit, a server that keeps answering 401
    // would cause an endless loop.
    EXPECT_EQ(server.requestCount("/api/users/me"), 2);
    EXPECT_EQ(server.requestCount("/api/auth/refresh"), 1);

    // After a good refresh, a resend failing for another reason reports that failure; the session stays.
    storeTokens("old", "ref-1");
    // The old token was put back just before, so this call goes through the refresh again before
    // it meets the 503.
    const auto error = errorOf<ServerException>(client->getLeaderboard(false));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 503);
    EXPECT_EQ(error->message(), "down");
    drainEvents();
    // The failure after the refresh does not undo it: the new token stays stored.
    EXPECT_EQ(stored(AccountTokens::kAccessToken), "new");
}

TEST_F(ApiClientTest, TheBearerGoesOnlyToAddressesUnderTheBase) {
    storeTokens("tok", "ref");
    auto client = makeClient();
    const QString base = client->baseUrl();
    // The base must be followed by the end of a path segment, such as a slash or a question mark.
    // The third address starts with the same characters but goes on with an x, so a plain
    // comparison of the beginning would send the token to a different path. Another port or host
    // gets nothing either.
    for (const auto& [address, expected] :
         std::vector<std::pair<QString, QByteArray>>{{base + "/users/me", "Bearer tok"},
                                                     {base + "?x=1", "Bearer tok"},
                                                     {base + "x/users", ""},
                                                     {"https://127.0.0.1:1/api/users/me", ""},
                                                     {"https://elsewhere.test/api", ""}}) {
        HttpRequest request;
        request.url = QUrl(address);
        // The interceptor is called directly and changes the request in place, so the foreign
        // addresses are not contacted.
        runTask(client->_interceptor->onRequest(request));
        EXPECT_EQ(request.header("Authorization"), expected) << address.toStdString();
    }
    store->write(AccountTokens::kAccessToken, "");
    HttpRequest request;
    request.url = QUrl(base + "/users/me");
    runTask(client->_interceptor->onRequest(request));
    // An empty token must add no header whatever; checking for its presence also catches a bare
    // "Bearer" without a value.
    EXPECT_FALSE(http_headers::contains(request.headers, "Authorization"));
}

TEST_F(ApiClientTest, ASignInDuringAForcedSignOutKeepsItsTokens) {
    auto slow = std::make_shared<SlowDeletingStore>(clock);
    runTask(slow->write(AccountTokens::kAccessToken, "old"));
    runTask(slow->write(AccountTokens::kRefreshToken, "ref-0"));
    server.route("GET", "/api/users/me", TestResponse::withStatus(401));
    // The refused refresh is what starts the forced sign-out, and with it the slow deletions.
    server.route("POST", "/api/auth/refresh", TestResponse::withStatus(403));
    server.route("POST", "/api/auth/login", TestResponse::json(kLoginAnswer));
    auto client = makeClient(slow);

    EXPECT_TRUE(errorOf<AuthException>(client->getProfile())); // starts deleting, slowly
    // The sign-in begins while the old keys are still being deleted. Its tokens must be stored
    // after those removals, or the late removals would take the new values away.
    auto login = startTask(client->login("a@b.c", "pw"));
    // Fake time moves only while the three deletions run (the client's time-outs share the clock).
    for (int i = 0; i < 5; ++i) {
        // Five steps of 100 ms cover three deletions even when they run one after another, which
        // takes 300 ms, and leave room to spare. Events are handled between the steps so that the
        // next deletion can start its own wait.
        clock->advance(100ms);
        drainEvents();
    }
    ASSERT_TRUE(spinUntil([&] { return login->done; }));
    ASSERT_TRUE(login->value) << errorText(login->error).toStdString();
    // The values are read from the inner store, past the delays. If a late removal had taken a
    // key, at() would throw and the test would fail.
    EXPECT_EQ(slow->memory_.values().at(AccountTokens::kAccessToken), "acc-1");
    EXPECT_EQ(slow->memory_.values().at(AccountTokens::kRefreshToken), "ref-1");
    EXPECT_EQ(slow->memory_.values().at(AccountTokens::kUserId), "42");
}
