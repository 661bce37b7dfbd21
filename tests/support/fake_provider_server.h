#pragma once

// A local provider server for tests and for trying the app by hand: it speaks the Xtream Codes API,
// serves M3U playlists, a Stalker portal and a FastOGT server at once, answering from the files of a
// fixture folder (tests/fixtures/providers by default):
//
//   xtream/auth.json, xtream/<action>.json        GET /player_api.php?username&password[&action][&category_id]
//   m3u/<name>.m3u                                GET /<name>.m3u
//   stalker/<type>_<action>.json                  GET /portal.php?type&action&JsHttpRequest[&p]
//   fastogt/<action>.json                         POST /server/login, GET /server/<action>?token
//
// Lists are filtered by "category_id" (Xtream, FastOGT) or "genre"/"category" (Stalker); Stalker lists are
// served in pages of `stalkerPageSize` with "total_items". Stream addresses (/live/..., /movie/..., /series/...)
// answer a tiny HLS playlist. Tests add odd answers on top with `http().route(...)` (the latest route wins).

#include "test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class FakeProviderServer {
public:
    explicit FakeProviderServer(QString fixtureFolder = {});

    bool listen();
    TestHttpServer& http() { return http_; }
    const TestHttpServer& http() const { return http_; }
    QString baseUrl() const { return http_.baseUrl(); }

    // Accepted credentials (Xtream and FastOGT) and MAC address (Stalker).
    QString username = QStringLiteral("korva");
    QString password = QStringLiteral("s3cret");
    QString macAddress = QStringLiteral("00:1A:79:00:00:01");
    QString stalkerToken = QStringLiteral("stalker-token-1");
    QString fastOgtToken = QStringLiteral("fastogt-token-1");
    int stalkerPageSize = 2;
    // What a stream address answers: an empty HLS playlist unless a real media file is handed in (hand checks).
    QByteArray media;
    QByteArray mediaType = "video/mp2t";

    QByteArray fixture(const QString& relativePath) const;

private:
    TestResponse xtream(const RecordedRequest& request) const;
    TestResponse stalker(const RecordedRequest& request) const;
    TestResponse fastOgtLogin(const RecordedRequest& request) const;
    TestResponse fastOgt(const RecordedRequest& request) const;
    TestResponse fallback(const RecordedRequest& request) const;

    QString folder_;
    TestHttpServer http_;
};
