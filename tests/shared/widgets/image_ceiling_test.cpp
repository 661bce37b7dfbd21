#include "shared/widgets/image_loading.h"

#include "support/flood_server.h"
#include "support/qml_harness.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QAbstractNetworkCache>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// What a picture's transfer may run past its ceiling, never the rest of an endless body: its own bounded
// buffer (1 MiB) and the sockets' (the kernel grows a receive buffer up to tcp_rmem's largest, 32 MiB on many
// systems).
constexpr qint64 kSlack = qint64(48) << 20;
constexpr qint64 kGiveUp = qint64(256) << 20;

} // namespace

// The loader's thread may be busy decoding other pictures while an endless one comes in: what arrives
// meanwhile must not pile up, and the refused reply keeps nothing, in memory or in the disk cache.
TEST(ImageCeiling, EndlessPictureChunkedOrUnframedIsRefusedWithItsMemoryBack) {
    QTemporaryDir root;
    Folders::setRoot(root.path());
    ImageNetworkFactory factory;
    for (const bool chunked : {true, false}) {
        SCOPED_TRACE(chunked ? "chunked" : "unframed");
        FloodServer server(chunked, kGiveUp, 64 * 1024);
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(server.url())));
        ASSERT_TRUE(spinUntil([&] { return server.written() > 0 || reply->isFinished(); }, 10s));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }, 30s));
        EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
        EXPECT_EQ(reply->bytesAvailable(), 0);
        EXPECT_TRUE(reply->readAll().isEmpty());
        EXPECT_TRUE(spinUntil([&] { return server.finished(); }, 10s));
        EXPECT_GT(server.written(), ImageNetworkFactory::kMaxBytes);
        EXPECT_LT(server.written(), ImageNetworkFactory::kMaxBytes + kSlack);
        EXPECT_FALSE(manager->cache()->metaData(server.url()).isValid());
    }
}

// A picture that never ends slowly, or never starts, is refused at its time limit; one that announces more
// than the ceiling is not read at all.
TEST(ImageCeiling, SlowSilentOrOversizedPicturesAreRefused) {
    QTemporaryDir root;
    Folders::setRoot(root.path());
    TestHttpServer server;
    TestResponse trickle = TestResponse::endless("x", "image/png");
    trickle.streamInterval = 20ms;
    server.route("GET", "/trickle.png", trickle);
    server.route("GET", "/silent.png", TestResponse::silent());
    server.route("GET", "/announced.png",
                 TestResponse::endless("x", "image/png").header("Content-Length", QByteArray::number(qint64(1) << 30)));
    ASSERT_TRUE(server.listen());
    struct Case {
        const char* path;
        std::chrono::milliseconds maxTime;
    };
    for (const Case& c : {Case{"/trickle.png", 300ms}, Case{"/silent.png", 300ms}, Case{"/announced.png", 60s}}) {
        SCOPED_TRACE(c.path);
        ImageNetworkFactory factory(ImageNetworkFactory::kMaxBytes, c.maxTime);
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(server.url(c.path))));
        ASSERT_TRUE(spinUntil([&] { return reply->isFinished(); }, 10s));
        EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
        EXPECT_TRUE(reply->readAll().isEmpty());
    }
    EXPECT_TRUE(spinUntil([&] { return server.openConnections() == 0; }, 10s));
}

// As a screen shows it: the picture's error state, with the transfer stopped near the ceiling.
TEST(ImageCeiling, EndlessPictureShowsItsErrorStateInAScene) {
    QmlScene scene;
    FloodServer server(true, kGiveUp, 64 * 1024);
    const QByteArray qml = QStringLiteral(R"(
        import QtQuick
        Item { Image { objectName: "picture"; source: "%1"; asynchronous: true } })")
                               .arg(server.url().toString())
                               .toUtf8();
    ASSERT_TRUE(scene.load(qml)) << scene.errors.toStdString();
    auto* picture = scene.find("picture");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(spinUntil([&] { return picture->property("status").toInt() == 3; }, 30s)); // Image.Error
    EXPECT_TRUE(spinUntil([&] { return server.finished(); }, 10s));
    EXPECT_LT(server.written(), ImageNetworkFactory::kMaxBytes + kSlack);

    // A picture still coming when its screen goes (a live stream given as a logo) stops coming then.
    TestHttpServer stream;
    TestResponse endless = TestResponse::endless(QByteArray(4096, 'x'), "image/png");
    endless.streamInterval = 20ms;
    stream.route("GET", "/live.ts", endless);
    ASSERT_TRUE(stream.listen());
    ASSERT_TRUE(scene.load(QStringLiteral(R"(
        import QtQuick
        Item { Image { source: "%1"; asynchronous: true } })")
                               .arg(stream.url("/live.ts").toString())
                               .toUtf8()));
    ASSERT_TRUE(spinUntil([&] { return stream.openConnections() == 1; }, 10s));
    ASSERT_TRUE(scene.load("import QtQuick\nItem {}"));
    EXPECT_TRUE(spinUntil([&] { return stream.openConnections() == 0; }, 5s));
}

// A picture received whole is kept and served from the cache afterwards, also by a manager made later (each
// loader thread has its own); one its server forbids storing, or asks to check each time, is fetched again.
TEST(ImageCeiling, WholePicturesAreKeptAsTheirServerAllows) {
    QTemporaryDir root;
    Folders::setRoot(root.path());
    TestHttpServer server;
    const QByteArray picture(200 * 1024, 'p');
    server.route("GET", "/kept.png", TestResponse::text(picture, 200, "image/png"));
    server.route("GET", "/no-store.png",
                 TestResponse::text(picture, 200, "image/png").header("Cache-Control", "no-store"));
    server.route("GET", "/check.png",
                 TestResponse::text(picture, 200, "image/png").header("Cache-Control", "no-cache"));
    server.route("GET", "/missing.png", TestResponse::withStatus(404, "gone"));
    ASSERT_TRUE(server.listen());
    ImageNetworkFactory factory;
    const auto fetch = [&](const QString& path) {
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(server.url(path))));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }, 10s));
        return reply->readAll();
    };
    const struct {
        const char* path;
        int requests; // after three fetches
        bool whole;
    } cases[] = {
        {"/kept.png", 1, true}, {"/no-store.png", 3, true}, {"/check.png", 3, true}, {"/missing.png", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(fetch(c.path) == picture, c.whole);
        EXPECT_EQ(server.requestCount(c.path), c.requests);
    }
}
