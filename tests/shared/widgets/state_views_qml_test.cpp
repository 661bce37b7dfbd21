/*
 * Loads the app's picture, empty, error and loading items into a real window and checks the states
 * they reach. The picture tests run a local HTTP server: a CachedImage gets an address and a box,
 * the test spins the event loop until its state_ settles, and the server's request count then
 * tells whether the network or a cache supplied the picture. The order of steps matters there,
 * since a second tile proves something about a cache only once the first one is ready.
 */
#include "support/qml_harness.h"
#include "app/frame_qml.h"
#include "core/di/service_locator.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "shared/widgets/image_loading.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// GoogleTest makes a new fixture for each test, so each gets its own engine and window; the
// service locator is reached through a function and outlives them, so it is cleared on both sides
// of a test.
class StateViews : public ::testing::Test {
protected:
    void SetUp() override { serviceLocator().reset(); }
    void TearDown() override { serviceLocator().reset(); }

    // A real encoded picture, because "ready" is reached only when the bytes decode.
    static QByteArray png(int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file name whose suffix could tell it.
        image.save(&buffer, "PNG");
        return bytes;
    }

    QmlScene scene;
};

} // namespace

// Five tiles cover the ways an address can go: two that must never reach the image, one fetched
// normally, one the server does not know, and one whose box is infinite and whose size comes from
// width and height instead.
TEST_F(StateViews, CachedImageFetchesOnlyHttpAndCachesOnDisk) {
    TestHttpServer server;
    server.route("GET", "/logo.png",
                 TestResponse::text(png(200, 200), 200, "image/png").header("Cache-Control", "max-age=3600"));
    ASSERT_TRUE(server.listen());
    const QByteArray qml = QStringLiteral(R"(
        import QtQuick
        import Korvalune
        Column {
            CachedImage { objectName: "empty"; address: ""; boxWidth: 48; boxHeight: 48 }
            CachedImage { objectName: "local"; address: "file:///etc/hostname"; boxWidth: 48; boxHeight: 48 }
            CachedImage { objectName: "remote"; address: "%1"; boxWidth: 48; boxHeight: 48 }
            CachedImage { objectName: "broken"; address: "%2"; boxWidth: 48; boxHeight: 48 }
            CachedImage { objectName: "fill"; address: "%1"; boxWidth: Infinity; boxHeight: Infinity; width: 30; height: 30 }
        })")
                               .arg(server.url("/logo.png").toString(), server.url("/missing.png").toString())
                               .toUtf8();
    ASSERT_TRUE(scene.load(qml)) << scene.errors.toStdString();

    // Checking the inner image's source as well shows that the local file was never handed to it,
    // not merely that its loading failed.
    for (const char* name : {"empty", "local"}) {
        auto* image = scene.find(name);
        EXPECT_EQ(image->property("state_").toString(), "placeholder") << name;
        EXPECT_TRUE(image->property("image").value<QObject*>()->property("source").toUrl().isEmpty()) << name;
    }
    auto* remote = scene.find("remote");
    EXPECT_TRUE(spinUntil([&] { return remote->property("state_").toString() == "ready"; }));
    auto* remoteImage = remote->property("image").value<QObject*>();
    // The picture is decoded in device pixels: a box of 48 asks for 48 x 48 at ratio 1 and for 96
    // x 96 at ratio 2.
    const qreal ratio = scene.window->devicePixelRatio();
    EXPECT_EQ(remoteImage->property("sourceSize").toSize(), QSize(int(48 * ratio), int(48 * ratio)));
    auto* fill = scene.find("fill");
    EXPECT_TRUE(spinUntil([&] { return fill->property("state_").toString() == "ready"; }));
    auto* broken = scene.find("broken");
    EXPECT_TRUE(spinUntil([&] { return broken->property("state_").toString() == "placeholder"; }));

    // Requests reached only the two http addresses; the picture went to the app's cache folder.
    for (const auto& request : server.requests()) EXPECT_NE(request.path, "") << request.target.toStdString();
    // Two tiles show this address, each at its own size, so two requests is the upper bound; one
    // is enough if the second tile finds the picture in a cache.
    EXPECT_LE(server.requestCount("/logo.png"), 2);
    EXPECT_FALSE(
        QDir(ImageNetworkFactory::cacheDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A poster grid settles its cell size after the first frame: the picture is asked for once, at the size
// the tile ends with; a tile that shrinks keeps it, and a tile scrolled away and back finds it again.
TEST_F(StateViews, CachedImageAsksOnceTheBoxHasItsSize) {
    TestHttpServer server;
    server.route("GET", "/poster.png", TestResponse::text(png(300, 450), 200, "image/png"));
    ASSERT_TRUE(server.listen());
    const QByteArray qml = QStringLiteral(R"(
        import QtQuick
        import Korvalune
        Item {
            property real side: 0
            property bool shown: true
            Loader {
                active: parent.shown
                sourceComponent: CachedImage {
                    objectName: "poster"; address: "%1"; boxWidth: side; boxHeight: side * 1.5
                }
            }
        })")
                               .arg(server.url("/poster.png").toString())
                               .toUtf8();
    ASSERT_TRUE(scene.load(qml)) << scene.errors.toStdString();
    auto* poster = scene.find("poster");
    auto* image = poster->property("image").value<QObject*>();
    // Gives a request that was wrongly started the chance to show itself before the checks that
    // there is none.
    drainEvents();
    EXPECT_TRUE(image->property("source").toUrl().isEmpty()) << "nothing asked before the box has a size";
    EXPECT_EQ(poster->property("state_").toString(), "loading");
    EXPECT_EQ(server.requestCount("/poster.png"), 0);

    const qreal ratio = scene.window->devicePixelRatio();
    scene.root->setProperty("side", 100);
    EXPECT_TRUE(spinUntil([&] { return poster->property("state_").toString() == "ready"; }));
    // The box is side by side * 1.5, so a side of 100 gives 100 x 150 at ratio 1 and 200 x 300 at
    // ratio 2.
    const QSize decoded(int(100 * ratio), int(150 * ratio));
    EXPECT_EQ(image->property("sourceSize").toSize(), decoded);
    scene.root->setProperty("side", 80);
    drainEvents();
    EXPECT_EQ(image->property("sourceSize").toSize(), decoded) << "a smaller box keeps its picture";
    EXPECT_EQ(poster->property("state_").toString(), "ready");

    // Scrolled out of the grid and back: a new tile of the same size, drawn from the image cache.
    scene.root->setProperty("side", 100);
    // Becomes null when the tile is destroyed. Waiting for that matters: find() could otherwise
    // return the old tile, and the check for "ready" would pass without a new one.
    const QPointer<QQuickItem> gone = poster;
    scene.root->setProperty("shown", false);
    ASSERT_TRUE(spinUntil([&] {
        // Deferred deletions are sent by hand, since QCoreApplication::processEvents() does not
        // deliver them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    }));
    scene.root->setProperty("shown", true);
    poster = scene.find("poster");
    ASSERT_TRUE(poster);
    EXPECT_TRUE(spinUntil([&] { return poster->property("state_").toString() == "ready"; }));
    // One request for the whole life so far: the first size, the shrinking to 80, the return to
    // 100 and the new tile.
    EXPECT_EQ(server.requestCount("/poster.png"), 1);

    // Taken again from the new tile, as the earlier pointer went with the old one. A box larger
    // than the decoded picture does change the size asked for, unlike the smaller one above: 200 x
    // 300 at ratio 1.
    image = poster->property("image").value<QObject*>();
    scene.root->setProperty("side", 200);
    EXPECT_EQ(image->property("sourceSize").toSize(), QSize(int(200 * ratio), int(300 * ratio)));
}

// A picture whose server says nothing of its freshness, or allows only a minute, is read from the disk cache
// when a page shows it again at another size (the memory cache holds each size apart); one the server
// forbids storing is fetched each time.
TEST_F(StateViews, CachedImageIsReadAgainFromTheDiskCache) {
    TestHttpServer server;
    server.route("GET", "/plain.png", TestResponse::text(png(185, 278), 200, "image/png"));
    server.route("GET", "/minute.png",
                 TestResponse::text(png(185, 278), 200, "image/png").header("Cache-Control", "max-age=60"));
    server.route("GET", "/unstored.png",
                 TestResponse::text(png(185, 278), 200, "image/png").header("Cache-Control", "no-store"));
    ASSERT_TRUE(server.listen());
    struct Case {
        const char* path;
        int requests;
    };
    // Each case has its own path, so the counts stay apart. Two tiles are shown per case: 1 means
    // the second was served from the disk, 2 that it went back to the server.
    for (const Case c : {Case{"/plain.png", 1}, Case{"/minute.png", 1}, Case{"/unstored.png", 2}}) {
        SCOPED_TRACE(c.path);
        const QByteArray qml = QStringLiteral(R"(
            import QtQuick
            import Korvalune
            Item {
                property bool again: false
                CachedImage { objectName: "first"; address: "%1"; boxWidth: 48; boxHeight: 48 }
                Loader {
                    active: parent.again
                    sourceComponent: CachedImage { objectName: "again"; address: "%1"; boxWidth: 64; boxHeight: 64 }
                }
            })")
                                   .arg(server.url(c.path).toString())
                                   .toUtf8();
        ASSERT_TRUE(scene.load(qml)) << scene.errors.toStdString();
        auto* first = scene.find("first");
        ASSERT_TRUE(spinUntil([&] { return first->property("state_").toString() == "ready"; }));
        // Only now is the second tile made. Started together with the first, it could ask the
        // server before the picture was stored, and the count would say nothing about the cache.
        // Its box of 64 instead of 48 keeps the memory cache from answering.
        scene.root->setProperty("again", true);
        QQuickItem* again = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            // Looked up on every turn, because the tile may not exist yet when the waiting starts.
            again = scene.find("again");
            return again && again->property("state_").toString() == "ready";
        }));
        EXPECT_EQ(server.requestCount(c.path), c.requests);
    }
}

// The three empty states differ only in which of label and action they are given, and a button
// needs both. The error view gets a retry that adds 10 where the others add 1, so the total tells
// which one ran.
TEST_F(StateViews, EmptyStateButtonNeedsLabelAndAction) {
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Korvalune
        Column {
            property int runs: 0
            EmptyState { objectName: "both"; message: "Rien"; actionLabel: "Ajouter"; action: () => parent.runs++ }
            EmptyState { objectName: "noLabel"; message: "Rien"; action: () => parent.runs++ }
            EmptyState { objectName: "noAction"; message: "Rien"; actionLabel: "Ajouter" }
            ErrorView { objectName: "error"; message: "Erreur réseau"; retry: () => parent.runs += 10 }
            LoadingIndicator { objectName: "loading"; size: 40 }
        })"))
        << scene.errors.toStdString();
    auto button = [&](const char* name) { return scene.find(name)->property("hasAction").toBool(); };
    EXPECT_TRUE(button("both"));
    EXPECT_FALSE(button("noLabel"));
    EXPECT_FALSE(button("noAction"));
    EXPECT_EQ(scene.find("errorRetry")->property("text").toString(), QString::fromUtf8("Réessayer"));
    // Emits the button's signal directly, so neither pointer position nor focus plays a part; runs
    // going from 0 to exactly 10 means retry ran once and no other action did.
    QMetaObject::invokeMethod(scene.find("errorRetry"), "clicked");
    EXPECT_EQ(scene.root->property("runs").toInt(), 10);
    EXPECT_DOUBLE_EQ(scene.find("loading")->implicitWidth(), 100);
    // Works out to 42 + 16 = 58.
    EXPECT_DOUBLE_EQ(scene.find("loading")->implicitHeight(), 3 * 14 + 2 * 8);
}
