/*
 * Checks which message a user gets when an account check fails, and that good accounts pass. A
 * local server gives prepared answers, outcome() runs the check and turns its exception into a
 * kind and a message, and the tables compare both with the exact French text. Answers about the
 * account end as "auth", and HTTP statuses, time limits and connection failures as "network". The
 * client runs on a fake clock, so a time limit is reached by moving that clock, and the last test
 * passes hand-built failures straight to the message function.
 */
#include "features/auth/data/profile_remote_datasource.h"

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/network/http_failure.h"
#include "core/network/network_module.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QNetworkReply>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Lets gtest print a QString as readable text when a comparison fails; it stays outside the
// unnamed namespace so that lookup by argument type finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kInvalid = "Réponse serveur invalide.\nVérifiez l'URL et vos identifiants.\nSi vous êtes en France, le "
                         "serveur est peut-être bloqué par votre FAI → utilisez un VPN.";

class RemoteValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        HttpClientOptions options;
        // The client has to get the fake clock when it is built, because the time limit test reads
        // and moves the client's timers through it.
        options.clock = clock;
        client = NetworkModule::buildHttpClient(DeploymentConfig{}, options);
        datasource = std::make_unique<ProfileRemoteDatasource>(client);
    }

    // The message of the exception the check ends with ("" when it succeeds), and its type.
    std::pair<QString, QString> outcome(const QString& url, const QString& user = "u", const QString& pass = "p") {
        // The kind comes first in the pair and the message second. Exceptions of other types are
        // not caught, so an unexpected one fails the test instead of passing as a kind.
        try {
            runTask(datasource->validateXtreamCredentials(url, user, pass));
            return {"ok", ""};
        } catch (const AuthException& e) { return {"auth", e.message()}; } catch (const NetworkException& e) {
            return {"network", e.message()};
        }
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    TestHttpServer server;
    std::shared_ptr<HttpClient> client;
    std::unique_ptr<ProfileRemoteDatasource> datasource;
};

TEST_F(RemoteValidationTest, AnswerTable) {
    // The body decides, not the content type: valid JSON sent as text/html is accepted. "Accès
    // bloqué" gets the message about the provider's block, while "Bloqué" alone gets the more
    // general one. A null user_info has its own message, whereas an object without that key is an
    // invalid answer. "Disabled" and "Banned" are refused, but "Expired" or no status at all
    // passes.
    struct Case {
        TestResponse response;
        QString kind;
        QString message;
    };
    const Case cases[] = {
        {TestResponse::text("Accès bloqué"), "auth",
         "🔒 Serveur bloqué par votre FAI.\nActivez votre VPN et réessayez."},
        {TestResponse::text("copyright violation"), "auth",
         "🔒 Serveur bloqué par votre FAI.\nActivez votre VPN et réessayez."},
        {TestResponse::text("retiré pour droits de diffusion", 200, "text/html"), "auth",
         "🔒 Serveur bloqué par votre FAI.\nActivez votre VPN et réessayez."},
        {TestResponse::text("Bloqué"), "auth",
         "\u26A0\uFE0F Connexion impossible.\nVérifiez votre VPN et l'URL du serveur."},
        {TestResponse::json(R"({"user_info":null})"), "auth", "Impossible de lire les infos utilisateur"},
        {TestResponse::json(R"({"user_info":{"status":"Disabled"}})"), "auth", "Compte Disabled"},
        {TestResponse::json(R"({"user_info":{"status":"Banned","auth":1}})"), "auth", "Compte Banned"},
        {TestResponse::json(R"({"user_info":{"status":"Expired"}})"), "ok", ""},
        {TestResponse::json(R"({"user_info":{}})"), "ok", ""},
        {TestResponse::text(R"({"user_info":{"status":"Active"}})", 200, "text/html"), "ok", ""},
        {TestResponse::json("{}"), "auth", kInvalid},
        {TestResponse::json("[]"), "auth", kInvalid},
        {TestResponse::json("", 200), "auth", kInvalid},
        {TestResponse::json("42"), "auth", kInvalid},
    };
    for (const auto& c : cases) {
        // Each answer replaces the one before on the same path, so it has to be set right before
        // its request.
        server.route("GET", "/player_api.php", c.response);
        const auto [kind, message] = outcome(server.baseUrl());
        // The body is printed on failure because the rows have no names; EXPECT lets the remaining
        // rows run.
        EXPECT_EQ(kind, c.kind) << c.response.body.toStdString();
        EXPECT_EQ(message, c.message) << c.response.body.toStdString();
    }
    // Here user_info is present but is a string, which ends in the message for unexpected errors;
    // only its beginning is compared.
    server.route("GET", "/player_api.php", TestResponse::json(R"({"user_info":"x"})"));
    EXPECT_TRUE(outcome(server.baseUrl()).second.startsWith("Erreur inattendue : TypeError\nVérifiez l'URL (ex: "));
}

// Real panels refuse a wrong password with status 200 and an "auth" flag of 0; success comes in three spellings.
TEST_F(RemoteValidationTest, AuthFlagTable) {
    // 0, "0" and false all refuse, and the message ends with the status, or with "Disabled" when
    // none is sent. The flag outweighs the status: "Active" with auth 0 is refused, and so is
    // "Expired", which passes in the table above where no flag is sent.
    struct Case {
        QByteArray body;
        QString kind;
        QString message;
    };
    const Case cases[] = {
        {R"({"user_info":{"auth":0}})", "auth", "Authentification échouée: Disabled"},
        {R"({"user_info":{"auth":"0"}})", "auth", "Authentification échouée: Disabled"},
        {R"({"user_info":{"auth":false}})", "auth", "Authentification échouée: Disabled"},
        {R"({"user_info":{"auth":0,"status":"Active"}})", "auth", "Authentification échouée: Active"},
        {R"({"user_info":{"auth":0,"status":"Expired"},"server_info":{}})", "auth",
         "Authentification échouée: Expired"},
        {R"({"server_info":{"url":"x"}})", "auth", kInvalid},
        {R"({"user_info":{"auth":1,"status":"Active"}})", "ok", ""},
        {R"({"user_info":{"auth":"1","status":"Active"}})", "ok", ""},
        {R"({"user_info":{"auth":true}})", "ok", ""},
    };
    for (const auto& c : cases) {
        server.route("GET", "/player_api.php", TestResponse::json(c.body));
        const auto [kind, message] = outcome(server.baseUrl());
        EXPECT_EQ(kind, c.kind) << c.body.toStdString();
        EXPECT_EQ(message, c.message) << c.body.toStdString();
    }
}

TEST_F(RemoteValidationTest, SendsTheCredentialsOnceAsQueryAndKeepsATrailingSlash) {
    server.route("GET", "/player_api.php", TestResponse::json(R"({"user_info":{}})"));
    // The & in the password is the hard part: sent without encoding, it would end the value at "p"
    // and start a new item named "a".
    EXPECT_EQ(outcome(server.baseUrl(), "jo hn", "p&a=s+s").first, "ok");
    // Exactly one request, so the check neither repeats the call nor asks a second address.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].query.queryItemValue("username", QUrl::FullyDecoded), "jo hn");
    EXPECT_EQ(server.requests()[0].query.queryItemValue("password", QUrl::FullyDecoded), "p&a=s+s");

    // (Qt's transport merges the two slashes on the wire; the address built keeps them.)
    EXPECT_EQ(ProfileRemoteDatasource::apiUrl("http://h:8080/", "u", "p").path(), "//player_api.php");
}

TEST_F(RemoteValidationTest, StatusesTimeOutAndRefusedPort) {
    // Kept because some of the messages quote the address and others must leave it out.
    const QString base = server.baseUrl();
    server.route("GET", "/player_api.php", TestResponse::withStatus(401));
    EXPECT_EQ(
        outcome(base),
        std::make_pair(QString("network"),
                       "Le serveur a répondu HTTP 401.\nVérifiez vos identifiants.\n[HTTP 401 sur " + base + "]"));
    // A server error neither blames the credentials nor shows the address.
    server.route("GET", "/player_api.php", TestResponse::withStatus(521));
    // The whole text is compared, so an address added to this message would fail the test.
    EXPECT_EQ(outcome(base).second,
              "Le serveur a répondu HTTP 521.\nServeur bloqué par Cloudflare → essayez avec un VPN.");
    for (const int status : {500, 503}) {
        server.route("GET", "/player_api.php", TestResponse::withStatus(status));
        EXPECT_EQ(outcome(base).second,
                  "Le serveur a répondu HTTP " + QString::number(status) +
                      ".\nLe serveur est en erreur de son côté : réessayez dans quelques minutes.");
    }

    server.route("GET", "/player_api.php", TestResponse::silent());
    // Started without waiting: the server never answers, so the test has to move the clock while
    // the check is still running.
    const auto check = startTask(datasource->validateXtreamCredentials(base, "u", "p"));
    // The receive limit counts from the moment the client saw its request out: wait for that timer (beside the
    // whole answer's ceiling).
    using Delays = std::vector<std::chrono::milliseconds>;
    // Moving the clock before the receive timer exists would leave that timer its full ten seconds
    // to run, and the check would not end. The comparison also fixes the order in which the two
    // delays are listed.
    ASSERT_TRUE(spinUntil([&] { return clock->pendingDelays() == Delays{10s, RequestOptions::kSmallAnswerTime}; }));
    clock->advance(10s);
    ASSERT_TRUE(spinUntil([&] { return check->done; }));
    // The name in brackets in the message tells which limit ended the check, here the receive
    // limit and not the ceiling for the whole answer.
    const auto timedOut = errorOf<NetworkException>(*check);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->message(), "Timeout : le serveur ne répond pas après 10s.\nEssayez avec un VPN si vous êtes en "
                                   "France.\n[receiveTimeout] " +
                                       base);

    // Listening without a port number lets the system choose a free one; once closed, nothing
    // listens there and a connection is refused. The port is read before close() because
    // serverPort() gives 0 when the server is not listening.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = "http://127.0.0.1:" + QString::number(probe.serverPort());
    probe.close();
    EXPECT_EQ(outcome(closed).second, "Connexion impossible.\nVérifiez l'URL (format: " +
                                          ProfileRemoteDatasource::kExampleServer + ")\n[Erreur: Connection refused]");
}

// The refusal is said in the words every screen uses for it; the byte count and the exception stay in the log.
TEST_F(RemoteValidationTest, AnEndlessAnswerIsSaidAsARefusedAnswer) {
    // Spaces are legal before a JSON value, so the content gives no reason to stop. The fake clock
    // is not moved either, which leaves the size as what ends the check.
    server.route("GET", "/player_api.php", TestResponse::endless(QByteArray(256 * 1024, ' '), "application/json"));
    const auto [kind, message] = outcome(server.baseUrl());
    EXPECT_EQ(kind, "network");
    // Compared with the shared text, so a new wording there needs no change here; the next check
    // ties only the beginning to French.
    EXPECT_EQ(message, S::of()->failureOversizedAnswer());
    EXPECT_TRUE(message.startsWith("Le serveur envoie une réponse sans fin")) << "French, as the app starts";
}

TEST(TransportMessages, HostLookupTlsAndOtherKinds) {
    // Builds a failure as the transport would report it: the kind and text outside, and inside as
    // its cause an exception with Qt's error code.
    auto failure = [](HttpFailureKind kind, int error, const QString& text) {
        return HttpFailure(kind, HttpRequest{}, text, std::make_exception_ptr(TransportException(text, error)));
    };
    const QString url = "http://iptv.invalid:8080";
    // The kind is only a general connection error; the host lookup shows in the error code and the
    // text, and the message then speaks of the domain name.
    EXPECT_EQ(ProfileRemoteDatasource::transportMessage(failure(HttpFailureKind::connectionError,
                                                                QNetworkReply::HostNotFoundError,
                                                                "Failed host lookup: 'iptv.invalid'"),
                                                        url),
              "Nom de domaine introuvable : \"http://iptv.invalid:8080\"\nVérifiez l'URL et le port (ex: " +
                  ProfileRemoteDatasource::kExampleServer + ")\n[DNS] Failed host lookup: 'iptv.invalid'");
    EXPECT_TRUE(
        ProfileRemoteDatasource::transportMessage(
            failure(HttpFailureKind::badCertificate, QNetworkReply::SslHandshakeFailedError, "TLS handshake failed"),
            url)
            .startsWith(
                "Erreur SSL/TLS : le serveur n'accepte pas la connexion sécurisée.\nEssayez avec http:// au lieu de "
                "https://\n[SSL] TLS handshake failed"));
    // With neither a text nor a cause, the message still has its three lines, with "Aucun détail"
    // in place of the missing text.
    EXPECT_EQ(ProfileRemoteDatasource::transportMessage(HttpFailure(HttpFailureKind::unknown, HttpRequest{}), url),
              "Erreur réseau [unknown]\nDétail : Aucun détail\nURL : " + url);
    // The sentence is the same as for the receive limit; only the name in brackets tells the two
    // apart.
    EXPECT_EQ(ProfileRemoteDatasource::transportMessage(
                  failure(HttpFailureKind::connectionTimeout, QNetworkReply::TimeoutError, "Timed out"), url),
              "Timeout : le serveur ne répond pas après 10s.\nEssayez avec un VPN si vous êtes en "
              "France.\n[connectionTimeout] " +
                  url);
}

} // namespace
