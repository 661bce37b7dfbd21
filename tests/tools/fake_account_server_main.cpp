// fake_account_server [--port N]
//
// The account service on https://127.0.0.1:N (default 8443) to try registration, sync and sign-out by hand.
// Its certificate authority is made for this run and printed at start: the app accepts only a certificate
// the machine trusts, so install it first, e.g.
//   cp <ca.pem> /usr/local/share/ca-certificates/korvalune-test.crt && update-ca-certificates
// then start the app with KORVALUNE_ACCOUNT_HOST=127.0.0.1:N. Any user name and password are accepted;
// what the app uploads is kept in memory and given back by the downloads.

#include "support/test_http_server.h"
#include "support/test_tls.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf("--port");
    const quint16 port = at >= 0 && at + 1 < args.size() ? args[at + 1].toUShort() : 8443;

    TestHttpServer server;
    if (!server.listenTls(TestTls::material(), port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    QJsonObject user{{"id", 7}, {"email", ""}, {"username", ""}};
    QJsonArray favorites, progress;
    int issued = 0;

    const auto tokens = [&](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (body.contains("email")) user["email"] = body.value("email");
        if (body.contains("username")) user["username"] = body.value("username");
        ++issued;
        return TestResponse::json(json({{"data", QJsonObject{{"accessToken", QStringLiteral("access-%1").arg(issued)},
                                                             {"refreshToken", QStringLiteral("refresh-%1").arg(issued)},
                                                             {"user", user}}}}));
    };
    server.route("POST", "/api/auth/register", tokens);
    server.route("POST", "/api/auth/login", tokens);
    server.route("POST", "/api/auth/refresh", tokens);
    server.route("POST", "/api/auth/logout", TestResponse::json("{}"));
    server.route("GET", "/api/users/me", [&](const RecordedRequest&) {
        return TestResponse::json(json({{"data", user}}));
    });
    server.route("POST", "/api/sync/favorites", [&](const RecordedRequest& r) {
        favorites = QJsonDocument::fromJson(r.body).object().value("favorites").toArray();
        return TestResponse::json("{}");
    });
    server.route("POST", "/api/sync/progress", [&](const RecordedRequest& r) {
        progress = QJsonDocument::fromJson(r.body).object().value("items").toArray();
        return TestResponse::json("{}");
    });
    server.route("GET", "/api/sync/favorites", [&](const RecordedRequest&) {
        return TestResponse::json(json({{"favorites", favorites}}));
    });
    server.route("GET", "/api/sync/progress", [&](const RecordedRequest&) {
        return TestResponse::json(json({{"items", progress}}));
    });
    server.route("GET", "/api/updates/check", TestResponse::json(R"({"updateAvailable":false})"));
    QObject::connect(&server, &TestHttpServer::requestReceived, [](const RecordedRequest& r) {
        std::fprintf(stderr, "%s %s\n", r.method.constData(), qPrintable(r.path));
    });

    std::printf("account service on https://127.0.0.1:%u\ncertificate authority: %s/ca.pem\n", unsigned(server.port()),
                qPrintable(TestTls::material().directory));
    std::fflush(stdout);
    return app.exec();
}
