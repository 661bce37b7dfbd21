// fake_provider_server [--port N] [--fixtures DIR] [--user NAME] [--password TEXT] [--media FILE]
//
// Serves the fake Xtream Codes, M3U, Stalker and FastOGT provider on 127.0.0.1 (only), so the app can be
// pointed at it: Xtream "http://127.0.0.1:N" with the user and password, M3U "http://127.0.0.1:N/playlist.m3u",
// Stalker "http://127.0.0.1:N" with MAC 00:1A:79:00:00:01, FastOGT "http://127.0.0.1:N".
// With --media, every channel, movie and episode plays that MPEG-TS file, so playback can be tried by hand.

#include "support/fake_provider_server.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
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
    std::fflush(stdout);
    return app.exec();
}
