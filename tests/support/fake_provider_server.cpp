/*
 * Answers provider requests from fixture files, through three fixed routes and a fallback that
 * sorts other paths by prefix or suffix. The catalogue handlers check credentials first, then
 * build a fixture name from the request and narrow lists by category. A missing fixture reads as
 * empty bytes, which become an empty list, a null or a 404 instead of a test failure. Credentials
 * and page size are read at each request, so a test can change them between requests.
 */
#include "fake_provider_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// Bytes that are empty or not valid JSON give a null value, so callers test for an array before
// they filter.
QJsonValue parse(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isArray()) return doc.array();
    if (doc.isObject()) return doc.object();
    return QJsonValue();
}

QByteArray toBytes(const QJsonValue& value) {
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return "null";
}

// Items of a list whose `key` (number or text) equals `wanted`.
QJsonArray filtered(const QJsonArray& items, const QString& key, const QString& wanted) {
    QJsonArray out;
    for (const QJsonValue& item : items) {
        const QJsonValue v = item.toObject().value(key);
        // Fixtures may hold ids as numbers or as text: 3 and "3" both match a wanted "3".
        const QString text = v.isDouble() ? QString::number(v.toDouble()) : v.toString();
        if (text == wanted) out.append(item);
    }
    return out;
}

// Decoding fully lets percent-encoded parameters compare equal to plain text; an absent key gives
// an empty string.
QString value(const RecordedRequest& r, const QString& key) { return r.query.queryItemValue(key, QUrl::FullyDecoded); }

const QByteArray kHls = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-ENDLIST\n";

} // namespace

FakeProviderServer::FakeProviderServer(QString fixtureFolder) : folder_(std::move(fixtureFolder)) {
    if (folder_.isEmpty()) folder_ = qEnvironmentVariable("KRV_FIXTURES") + QStringLiteral("/providers");
    http_.route("GET", "/player_api.php", [this](const RecordedRequest& r) { return xtream(r); });
    http_.route("GET", "/portal.php", [this](const RecordedRequest& r) { return stalker(r); });
    http_.route("POST", "/server/login", [this](const RecordedRequest& r) { return fastOgtLogin(r); });
    http_.setFallback([this](const RecordedRequest& r) { return fallback(r); });
}

bool FakeProviderServer::listen() { return http_.listen(); }

QByteArray FakeProviderServer::fixture(const QString& relativePath) const {
    QFile f(QDir(folder_).filePath(relativePath));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TestResponse FakeProviderServer::xtream(const RecordedRequest& r) const {
    if (value(r, "username") != username || value(r, "password") != password) {
        // What panels answer for refused credentials: a map without the catalogue.
        return TestResponse::json(R"({"user_info":{"auth":0}})");
    }
    const QString action = value(r, "action");
    // A request without an action is the sign-in itself.
    if (action.isEmpty()) return TestResponse::json(fixture("xtream/auth.json"));
    const QByteArray body = fixture("xtream/" + action + ".json");
    if (body.isEmpty()) return TestResponse::json("[]");
    if (r.query.hasQueryItem("category_id")) {
        const QJsonValue all = parse(body);
        // A body that is not a list cannot be filtered and is served whole below.
        if (all.isArray())
            return TestResponse::json(toBytes(filtered(all.toArray(), "category_id", value(r, "category_id"))));
    }
    return TestResponse::json(body);
}

TestResponse FakeProviderServer::stalker(const RecordedRequest& r) const {
    // The cookie is searched for the MAC with its colons as they are; one that sends them
    // percent-encoded gets the 403.
    if (!r.header("Cookie").contains("mac=" + macAddress.toUtf8())) return TestResponse::withStatus(403, "forbidden");
    const QString type = value(r, "type");
    const QString action = value(r, "action");
    // The handshake comes before the Authorization check because the client has no token until it
    // is answered.
    if (action == "handshake") {
        return TestResponse::json(toBytes(QJsonObject{{"js", QJsonObject{{"token", stalkerToken}}}}));
    }
    if (r.header("Authorization") != "Bearer " + stalkerToken.toUtf8()) {
        return TestResponse::json(R"({"js":[]})"); // what portals answer to a session they do not know
    }
    const QJsonValue answer = parse(fixture("stalker/" + type + "_" + action + ".json"));
    // Objects skip filtering and paging, and so does the null that a missing fixture parses to.
    if (!answer.isArray()) return TestResponse::json(toBytes(QJsonObject{{"js", answer}}));

    QJsonArray items = answer.toArray();
    if (r.query.hasQueryItem("genre")) items = filtered(items, "tv_genre_id", value(r, "genre"));
    if (r.query.hasQueryItem("category")) items = filtered(items, "category_id", value(r, "category"));
    if (!r.query.hasQueryItem("p")) return TestResponse::json(toBytes(QJsonObject{{"js", items}}));
    // A page number that is absent, unreadable or below 1 counts as page 1.
    const int page = qMax(1, value(r, "p").toInt());
    QJsonArray slice;
    // With 5 items and pages of 2, page 3 runs from index 4 up to min(5, 6) and holds one item;
    // page 4 starts at 6 and is empty. The total sent with it counts the items left after
    // filtering, not those of the page.
    for (int i = (page - 1) * stalkerPageSize; i < qMin<int>(items.size(), page * stalkerPageSize); ++i) {
        slice.append(items.at(i));
    }
    const QJsonObject js{{"total_items", items.size()}, {"max_page_items", stalkerPageSize}, {"data", slice}};
    return TestResponse::json(toBytes(QJsonObject{{"js", js}}));
}

TestResponse FakeProviderServer::fastOgtLogin(const RecordedRequest& r) const {
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    // A body that is not a JSON object yields empty fields, so it is refused like a wrong
    // password.
    if (body.value("login").toString() != username || body.value("password").toString() != password) {
        return TestResponse::json(R"({"error":"invalid credentials"})", 401);
    }
    return TestResponse::json(toBytes(QJsonObject{{"token", fastOgtToken}}));
}

TestResponse FakeProviderServer::fastOgt(const RecordedRequest& r) const {
    if (value(r, "token") != fastOgtToken) return TestResponse::json(R"({"error":"unauthorized"})", 401);
    // What follows the prefix names the fixture: "/server/get_channel_list" reads
    // fastogt/get_channel_list.json.
    const QString action = r.path.mid(QStringLiteral("/server/").size());
    const QByteArray body = fixture("fastogt/" + action + ".json");
    if (body.isEmpty()) return TestResponse::json("[]");
    if (r.query.hasQueryItem("category_id")) {
        const QJsonValue all = parse(body);
        if (all.isArray()) {
            return TestResponse::json(toBytes(filtered(all.toArray(), "category_id", value(r, "category_id"))));
        }
    }
    return TestResponse::json(body);
}

TestResponse FakeProviderServer::fallback(const RecordedRequest& r) const {
    if (r.path.startsWith("/server/")) return fastOgt(r);
    if (r.path.endsWith(".m3u") || r.path.endsWith(".m3u8")) {
        const QString name = r.path.mid(1);
        const QByteArray playlist = fixture("m3u/" + name);
        // Without a matching fixture the request goes on, so a stream address such as
        // /live/a/b/1.m3u8 still reaches the media answer below.
        if (!playlist.isEmpty()) return TestResponse::text(playlist, 200, "audio/x-mpegurl");
    }
    if (r.path.startsWith("/live/") || r.path.startsWith("/movie/") || r.path.startsWith("/series/")) {
        if (!media.isEmpty()) return TestResponse::text(media, 200, mediaType);
        return TestResponse::text(kHls, 200, "application/vnd.apple.mpegurl");
    }
    return TestResponse::text("not found", 404);
}
