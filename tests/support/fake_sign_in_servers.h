#pragma once

// A FastOGT server and a Stalker portal as they behave on their own, with the ways a sign-in goes wrong, for
// the sign-in tests and to try the app by hand (tests/tools/fake_sign_in_servers_main.cpp):
//
//   FastOGT  POST /server/login {"login","password"} -> {"token"}; GET /server/<action>?token=...
//            a token of an earlier run (before a restart) is refused with 401
//   portal   GET <path>/portal.php?type&action&JsHttpRequest with the MAC in the "Cookie" and the session in
//            "Authorization: Bearer"; a session it does not know is answered "Authorization failed."
//
// Both keep connections alive, as real servers do, and serve a tiny HLS playlist under /play/. Neither serves
// anything at its root ("/" answers 404) nor the Xtream Codes API.

#include "test_http_server.h"

#include <QString>

// What a server does wrong; `none` is a server that works.
enum class SignInFault {
    none,
    wrongPassword,    // FastOGT: a JSON answer without a token
    unauthorized,     // every request answered 401
    forbidden,        // every request answered 403
    serverError,      // every request answered 500
    down,             // nothing listens on the port
    htmlPage,         // a web page (a router, a parking page) at every address
    blockedMac,       // portal: the profile of the MAC address is flagged blocked
    handshakeRefused, // portal: a handshake answer without a token
    endless,          // an answer that never ends, at every address
};

// The fault named on the command line ("wrong-password", "401", "403", "500", "down", "html", "blocked-mac",
// "no-token", "endless"); none for any other word.
SignInFault signInFaultNamed(const QString& name);

class FakeSignInServer {
public:
    virtual ~FakeSignInServer() = default;

    bool listen(quint16 port = 0);
    // The server goes away and comes back on the same port, as a restarted process: every open connection is
    // closed and every session it gave is forgotten.
    bool restart();
    // `down` closes the port; any other fault applies from the next request.
    void setFault(SignInFault fault);
    SignInFault fault() const { return fault_; }

    TestHttpServer& http() { return http_; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    quint16 port() const { return port_; }
    int signIns() const { return signIns_; }

protected:
    FakeSignInServer();
    // The answer to a request when a fault decides it, else none.
    std::optional<TestResponse> faultAnswer() const;
    QString newSession();
    bool knows(const QString& session) const { return session.startsWith(sessionPrefix()); }
    QString sessionPrefix() const { return QStringLiteral("run%1-").arg(run_); }

    TestHttpServer http_;
    int signIns_ = 0;

private:
    SignInFault fault_ = SignInFault::none;
    quint16 port_ = 0;
    int run_;
    int sessions_ = 0;
};

class FakeFastOgtServer final : public FakeSignInServer {
public:
    FakeFastOgtServer();

    QString username = QStringLiteral("korva");
    QString password = QStringLiteral("s3cret");

private:
    TestResponse login(const RecordedRequest& request);
    TestResponse catalogue(const RecordedRequest& request) const;
};

class FakeStalkerPortal final : public FakeSignInServer {
public:
    // The portal's API sits under `path` ("/stalker_portal/c/portal.php"), as on many portals.
    explicit FakeStalkerPortal(QString path = QStringLiteral("/stalker_portal/c"));

    QString portalAddress() const { return baseUrl() + path_; }
    QString macAddress = QStringLiteral("00:1A:79:00:00:02");
    int createLinks() const { return createLinks_; }

private:
    TestResponse portal(const RecordedRequest& request);

    QString path_;
    int createLinks_ = 0;
};
