// fake_provider_server [--port N] [--fixtures DIR] [--user NAME] [--password TEXT] [--media FILE]
//
// Serves the fake Xtream Codes, M3U, Stalker and FastOGT provider on 127.0.0.1 (only), so the app can be
// pointed at it: Xtream "http://127.0.0.1:N" with the user and password, M3U "http://127.0.0.1:N/playlist.m3u",
// Stalker "http://127.0.0.1:N" with MAC 00:1A:79:00:00:01, FastOGT "http://127.0.0.1:N".
// With --media, every channel, movie and episode plays that MPEG-TS file, so playback can be tried by hand.
// Under /fault/ it serves the answers a broken or hostile playlist address gives (see --help), to try how
// adding an M3U profile refuses them.

#include "support/fake_provider_server.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {

// The test server listens on an ephemeral port; a fixed port asked for on the command line is relayed to it.
void relay(QTcpServer& front, quint16 backPort) {
    QObject::connect(&front, &QTcpServer::newConnection, &front, [&front, backPort] {
        while (QTcpSocket* client = front.nextPendingConnection()) {
            auto* back = new QTcpSocket(client);
            QObject::connect(client, &QTcpSocket::readyRead, back, [client, back] { back->write(client->readAll()); });
            QObject::connect(back, &QTcpSocket::readyRead, client, [client, back] { client->write(back->readAll()); });
            QObject::connect(back, &QTcpSocket::connected, back, [client, back] { back->write(client->readAll()); });
            QObject::connect(back, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
            back->connectToHost(QHostAddress::LocalHost, backPort);
        }
    });
}

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

const char kUsage[] =
    "fake_provider_server [--port N] [--fixtures DIR] [--user NAME] [--password TEXT] [--media FILE]\n"
    "Playlist faults, on the same port:\n"
    "  /fault/html.m3u         an HTML page with status 200\n"
    "  /fault/binary.m3u       64 KiB of random bytes\n"
    "  /fault/empty.m3u        an empty body\n"
    "  /fault/junk.m3u         200 MB of junk text lines, streamed\n"
    "  /fault/header-junk.m3u  \"#EXTM3U\" followed by 200 MB of junk text lines\n";

void addFaults(TestHttpServer& http) {
    QByteArray junk;
    while (junk.size() < 64 * 1024) junk += "lorem ipsum dolor sit amet, consectetur adipiscing elit 0123456789\n";
    const int chunks = int((200LL * 1024 * 1024) / junk.size());
    const auto streamed = [&](const QByteArray& head) {
        TestResponse r = TestResponse::endless(junk, "audio/x-mpegurl");
        r.body = head;
        r.streamChunks = chunks;
        r.streamInterval = std::chrono::milliseconds(1);
        return r;
    };
    QByteArray random(64 * 1024, '\0');
    for (char& c : random) c = char(QRandomGenerator::global()->bounded(256));
    http.route("GET", "/fault/html.m3u",
               TestResponse::text(
                   "<!DOCTYPE html><html><head><title>Offre</title></head><body><h1>Bienvenue</h1></body></html>", 200,
                   "text/html; charset=utf-8"));
    http.route("GET", "/fault/binary.m3u", TestResponse::text(random, 200, "application/octet-stream"));
    http.route("GET", "/fault/empty.m3u", TestResponse::text(""));
    http.route("GET", "/fault/junk.m3u", streamed({}));
    http.route("GET", "/fault/header-junk.m3u", streamed("#EXTM3U\n"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    FakeProviderServer server(option(args, "--fixtures", QStringLiteral(KRV_DEFAULT_PROVIDER_FIXTURES)));
    server.username = option(args, "--user", server.username);
    server.password = option(args, "--password", server.password);
    const QString mediaPath = option(args, "--media", {});
    if (!mediaPath.isEmpty()) {
        QFile file(mediaPath);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(mediaPath));
            return 1;
        }
        server.media = file.readAll();
    }
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    addFaults(server.http());
    QTcpServer front;
    quint16 port = server.http().port();
    const quint16 wanted = option(args, "--port", "0").toUShort();
    if (wanted != 0) {
        if (!front.listen(QHostAddress::LocalHost, wanted)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", wanted);
            return 1;
        }
        relay(front, port);
        port = wanted;
    }
    std::printf("fake provider on http://127.0.0.1:%u (user %s)\n", port, qPrintable(server.username));
    std::printf("  M3U playlist: http://127.0.0.1:%u/playlist.m3u\n", port);
    std::printf("  Stalker MAC:  %s\n", qPrintable(server.macAddress));
    std::printf("  Playlist faults: http://127.0.0.1:%u/fault/{html,binary,empty,junk,header-junk}.m3u\n", port);
    std::fflush(stdout);
    return app.exec();
}
