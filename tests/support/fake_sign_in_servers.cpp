/*
 * Imitates two sign-in servers over a shared base that owns the port, the session numbering and
 * the fault to play. Requests pass through faultAnswer() first, which settles those faults that
 * hit every address; the FastOGT login and the portal then apply their own. Sessions are not
 * stored: a token is accepted when it starts with the prefix of the current run, so raising the
 * run number disowns all earlier ones. listen() has to come before restart(), which reuses the
 * port it recorded.
 */
#include "fake_sign_in_servers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Any value that is not an array is written as an object, so a plain number or text would come out
// as {}.
QByteArray compact(const QJsonValue& value) {
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// A portal's answer: the value under "js".
TestResponse js(const QJsonValue& value) { return TestResponse::json(compact(QJsonObject{{"js", value}})); }

QString value(const RecordedRequest& r, const QString& key) { return r.query.queryItemValue(key, QUrl::FullyDecoded); }

const QByteArray kHls = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-ENDLIST\n";

const QByteArray kPage = "<!DOCTYPE html><html><head><title>Box</title></head><body><h1>Bienvenue</h1></body></html>";

// One page of a portal list, as portals send them.
TestResponse page(const QJsonArray& items, int number, int size = 2) {
    QJsonArray slice;
    // With 3 items and pages of 2, page 2 runs from index 2 up to min(3, 4) and holds one item;
    // page 3 starts at 4 and is empty while the total stays 3. The test on i leaves the page empty
    // for a number below 1.
    for (int i = (number - 1) * size; i >= 0 && i < qMin<int>(items.size(), number * size); ++i) slice.append(items[i]);
    return js(QJsonObject{{"total_items", items.size()}, {"max_page_items", size}, {"data", slice}});
}

} // namespace

SignInFault signInFaultNamed(const QString& name) {
    if (name == "wrong-password") return SignInFault::wrongPassword;
    if (name == "401") return SignInFault::unauthorized;
    if (name == "403") return SignInFault::forbidden;
    if (name == "500") return SignInFault::serverError;
    if (name == "down") return SignInFault::down;
    if (name == "html") return SignInFault::htmlPage;
    if (name == "blocked-mac") return SignInFault::blockedMac;
    if (name == "no-token") return SignInFault::handshakeRefused;
    if (name == "endless") return SignInFault::endless;
    return SignInFault::none;
}

// ---- common ----------------------------------------------------------------------------------------------

// Sessions of two runs never match, also across processes (a restarted hand-run server).
FakeSignInServer::FakeSignInServer() : run_(int(QRandomGenerator::global()->bounded(1000000))) {
    http_.setKeepAlive(true);
    http_.setFallback([this](const RecordedRequest& r) {
        if (auto answer = faultAnswer()) return *answer;
        if (r.path.startsWith("/play/")) return TestResponse::text(kHls, 200, "application/vnd.apple.mpegurl");
        return TestResponse::text("not found", 404);
    });
}

bool FakeSignInServer::listen(quint16 port) {
    if (!http_.listen(port)) return false;
    // With port 0 the system picks one, so the real number is read back for baseUrl() and for
    // later reopening.
    port_ = http_.port();
    // A server that is down still binds once, so that its address is known although nothing
    // answers there.
    if (fault_ == SignInFault::down) http_.close();
    return true;
}

bool FakeSignInServer::restart() {
    http_.close();
    // The prefix goes from, say, "run5-" to "run6-", and a token "run5-1" is no longer known. The
    // session counter runs on.
    ++run_;
    // While the fault is `down` the port stays closed and this still counts as success; setFault()
    // reopens it later.
    return fault_ == SignInFault::down || http_.listen(port_);
}

void FakeSignInServer::setFault(SignInFault fault) {
    const bool wasDown = fault_ == SignInFault::down;
    fault_ = fault;
    // Reopening needs a recorded port: before listen() it is 0, and listen() applies the fault by
    // itself.
    if (fault == SignInFault::down) http_.close();
    else if (wasDown && port_ != 0) http_.listen(port_);
}

std::optional<TestResponse> FakeSignInServer::faultAnswer() const {
    switch (fault_) {
    case SignInFault::unauthorized: return TestResponse::json(R"({"error":"unauthorized"})", 401);
    case SignInFault::forbidden: return TestResponse::text("Forbidden", 403);
    case SignInFault::serverError: return TestResponse::text("Internal Server Error", 500);
    case SignInFault::htmlPage: return TestResponse::text(kPage, 200, "text/html; charset=utf-8");
    // JSON allows spaces before a value, so a parser meets no syntax error that would end the
    // reading early.
    case SignInFault::endless: return TestResponse::endless(QByteArray(256 * 1024, ' '), "application/json");
    // A wrong password, a blocked MAC and a refused handshake are left to the handlers, which
    // shape those answers themselves.
    default: return std::nullopt;
    }
}

// The third session of run 12 is "run12-3". The dash closes the run number, so run 1 does not
// accept the tokens of run 12.
QString FakeSignInServer::newSession() { return sessionPrefix() + QString::number(++sessions_); }

// ---- FastOGT ---------------------------------------------------------------------------------------------

FakeFastOgtServer::FakeFastOgtServer() {
    http_.route("POST", "/server/login", [this](const RecordedRequest& r) { return login(r); });
    // This takes the place of the base's fallback, so the fault check and the /play/ answer are
    // repeated here.
    http_.setFallback([this](const RecordedRequest& r) {
        if (auto answer = faultAnswer()) return *answer;
        if (r.path.startsWith("/server/")) return catalogue(r);
        if (r.path.startsWith("/play/")) return TestResponse::text(kHls, 200, "application/vnd.apple.mpegurl");
        return TestResponse::text("not found", 404);
    });
}

TestResponse FakeFastOgtServer::login(const RecordedRequest& r) {
    if (auto answer = faultAnswer()) return *answer;
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    // The refusal passes no status of its own, unlike the 401 in catalogue(), so the client has to
    // notice that the token is missing. A body that is not JSON ends here too.
    if (fault() == SignInFault::wrongPassword || body.value("login").toString() != username ||
        body.value("password").toString() != password)
        return TestResponse::json(R"({"error":"invalid login or password"})");
    ++signIns_;
    return TestResponse::json(compact(QJsonObject{{"token", newSession()}}));
}

TestResponse FakeFastOgtServer::catalogue(const RecordedRequest& r) const {
    if (!knows(value(r, "token"))) return TestResponse::json(R"({"error":"invalid token"})", 401);
    const QString action = r.path.mid(QStringLiteral("/server/").size());
    const QString play = baseUrl() + "/play/";
    // An action not listed below leaves this empty and is answered with an empty list.
    QJsonArray answer;
    if (action == "get_channel_category") {
        answer = {QJsonObject{{"id", "1"}, {"name", "Infos"}}, QJsonObject{{"id", "2"}, {"name", "Sport"}}};
    } else if (action == "get_channel_list") {
        answer = {
            QJsonObject{
                {"id", "c1"}, {"name", "Info &amp; Co"}, {"category_id", "1"}, {"urls", QJsonArray{play + "c1.m3u8"}}},
            QJsonObject{
                {"id", "c2"}, {"name", "Sport 1"}, {"category_id", "2"}, {"urls", QJsonArray{play + "c2.m3u8"}}}};
    }
    return TestResponse::json(compact(answer));
}

// ---- portal ----------------------------------------------------------------------------------------------

FakeStalkerPortal::FakeStalkerPortal(QString path) : path_(std::move(path)) {
    // The path is joined as it stands, so it needs a leading slash and no trailing one. Other
    // addresses go to the base's fallback.
    http_.route("GET", path_ + "/portal.php", [this](const RecordedRequest& r) { return portal(r); });
}

// The order matters: a fault first, then the handshake, which needs no session, and then the
// session check that guards the rest.
TestResponse FakeStalkerPortal::portal(const RecordedRequest& r) {
    if (auto answer = faultAnswer()) return *answer;
    const QString type = value(r, "type");
    const QString action = value(r, "action");
    if (action == "handshake") {
        if (fault() == SignInFault::handshakeRefused) return js(QJsonObject{{"msg", "device not allowed"}});
        ++signIns_;
        return js(QJsonObject{{"token", newSession()}});
    }
    const QByteArray bearer = r.header("Authorization");
    if (!bearer.startsWith("Bearer ") || !knows(QString::fromUtf8(bearer.mid(7)))) {
        return TestResponse::text("Authorization failed.");
    }
    const bool knownMac = r.header("Cookie").contains("mac=" + macAddress.toUtf8());
    if (action == "get_profile") {
        // An unknown MAC is not refused at the handshake or by the lists; it shows only here, as a
        // blocked profile.
        const bool blocked = fault() == SignInFault::blockedMac || !knownMac;
        return js(QJsonObject{{"id", "7"}, {"mac", macAddress}, {"blocked", blocked ? "1" : "0"}});
    }
    const QString play = baseUrl() + "/play/";
    const int number = qMax(1, value(r, "p").toInt());
    if (type == "itv" && action == "get_genres") {
        return js(QJsonArray{QJsonObject{{"id", "*"}, {"title", "All"}}, QJsonObject{{"id", "1"}, {"title", "Infos"}},
                             QJsonObject{{"id", "2"}, {"title", "Sport"}}});
    }
    if (type == "itv" && action == "get_all_channels") {
        // The first and third channels carry a localhost command that create_link turns into a
        // playable address; the second already holds one.
        QJsonArray channels{
            QJsonObject{{"id", "10001"},
                        {"name", "Info 24"},
                        {"tv_genre_id", "1"},
                        {"cmd", "ffmpeg http://localhost/ch/10001_"}},
            QJsonObject{
                {"id", "10002"}, {"name", "Sport 1"}, {"tv_genre_id", "2"}, {"cmd", "ffmpeg " + play + "10002.m3u8"}},
            QJsonObject{{"id", "10003"},
                        {"name", "Sport 2"},
                        {"tv_genre_id", "2"},
                        {"cmd", "ffmpeg http://localhost/ch/10003_"}}};
        if (r.query.hasQueryItem("genre")) {
            QJsonArray kept;
            for (const auto& c : channels)
                if (c.toObject().value("tv_genre_id").toString() == value(r, "genre")) kept.append(c);
            channels = kept;
        }
        return page(channels, number);
    }
    if (type == "itv" && action == "create_link") {
        ++createLinks_;
        const auto match = QRegularExpression("/ch/(\\d+)").match(value(r, "cmd"));
        if (!match.hasMatch()) return js(QJsonObject{{"cmd", ""}});
        return js(QJsonObject{{"id", match.captured(1)}, {"cmd", "ffmpeg " + play + match.captured(1) + ".m3u8"}});
    }
    if (type == "vod" && action == "get_categories") {
        return js(
            QJsonArray{QJsonObject{{"id", "*"}, {"title", "All"}}, QJsonObject{{"id", "30"}, {"title", "Films"}}});
    }
    if (type == "vod" && action == "get_ordered_list") {
        static const std::pair<QString, QString> kMovies[] = {
            {"501", "Le Grand Voyage"}, {"502", "Night Train"}, {"503", "Retour"}};
        QJsonArray movies;
        for (const auto& [id, name] : kMovies) {
            // With a movie_id the answer keeps its paged form but holds that film alone, or none
            // for an unknown id.
            if (r.query.hasQueryItem("movie_id") && value(r, "movie_id") != id) continue;
            movies.append(QJsonObject{{"id", id},
                                      {"name", name},
                                      {"category_id", "30"},
                                      {"description", name + " : le film"},
                                      {"cmd", "/media/" + id + ".mpg"},
                                      {"screenshot_uri", ""}});
        }
        return page(movies, number);
    }
    return js(QJsonArray{});
}
