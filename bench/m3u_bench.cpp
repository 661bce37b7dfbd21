// Measures the playlist parser on a real file, and the whole playlist-provider road (download from a
// local server, parse, stream maps).
//
//   m3u_bench <playlist.m3u | folder of playlists> [--repeat N]
//
// A folder is read as one playlist made of all its files; --repeat N concatenates the entries N times,
// so the public test playlists can stand in for a provider's 50 MB list.

#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/m3u_provider.h"
#include "core/utils/m3u_parser.h"
#include "platform/deployment_config.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

QByteArray readPlaylist(const QString& path) {
    if (!QFileInfo(path).isDir()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    QByteArray all("#EXTM3U\n");
    QDirIterator it(path, {"*.m3u", "*.m3u8"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray body = f.readAll();
        const qsizetype firstBreak = body.indexOf('\n');
        all.append(firstBreak < 0 ? QByteArray() : body.mid(firstBreak + 1));
        all.append('\n');
    }
    return all;
}

QByteArray repeated(const QByteArray& playlist, int times) {
    if (times <= 1) return playlist;
    const qsizetype firstBreak = playlist.indexOf('\n');
    const QByteArray header = playlist.left(firstBreak + 1);
    const QByteArray body = playlist.mid(firstBreak + 1);
    QByteArray out = header;
    out.reserve(header.size() + body.size() * times + times);
    for (int i = 0; i < times; ++i) {
        out.append(body);
        if (!body.endsWith('\n')) out.append('\n');
    }
    return out;
}

// Serves one body to every request on 127.0.0.1, just enough HTTP for the provider's download.
class PlaylistServer {
public:
    explicit PlaylistServer(QByteArray body) : body_(std::move(body)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool()) return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/x-mpegurl\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n");
                    socket->write(body_);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/playlist.m3u").arg(server_.serverPort()); }

private:
    QByteArray body_;
    QTcpServer server_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: m3u_bench <playlist.m3u | folder> [--repeat N]\n");
        return 2;
    }
    int repeat = 1;
    const qsizetype r = args.indexOf("--repeat");
    if (r > 0 && r + 1 < args.size()) repeat = args[r + 1].toInt();

    const QByteArray bytes = repeated(readPlaylist(args[1]), repeat);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const QList<M3uEntry> entries = M3uParser::_parseSync(QByteArrayView(bytes));
    const qint64 totalMs = timer.elapsed();

    timer.restart();
    const QString text = QString::fromUtf8(bytes);
    const qint64 decodeMs = timer.elapsed();
    const qsizetype textEntries = M3uParser::_parseSync(QStringView(text)).size();
    const qint64 textMs = timer.elapsed();

    QSet<QString> groups;
    for (const M3uEntry& e : entries) {
        if (e.group && !e.group->isEmpty()) groups.insert(*e.group);
    }
    std::printf("bytes: %lld\nentries: %lld\ngroups: %lld\nparse ms: %lld\n", static_cast<long long>(bytes.size()),
                static_cast<long long>(entries.size()), static_cast<long long>(groups.size()),
                static_cast<long long>(totalMs));
    std::printf("from decoded text: %lld entries in %lld ms (UTF-8 decoding %lld)\n",
                static_cast<long long>(textEntries), static_cast<long long>(textMs), static_cast<long long>(decodeMs));

    // The whole provider road: download from a local server, parse, build the category and stream maps.
    PlaylistServer server(bytes);
    auto http = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
    M3uProvider provider(http, server.url());
    timer.restart();
    const QJsonArray categories = QCoro::waitFor(provider.getLiveCategories());
    const qint64 loadMs = timer.elapsed();
    const QJsonArray streams = QCoro::waitFor(provider.getLiveStreams());
    const qint64 allMs = timer.elapsed();
    std::printf("provider: %lld categories, %lld stream maps; download + parse %lld ms, stream maps %lld ms, "
                "total %lld ms\n",
                static_cast<long long>(categories.size()), static_cast<long long>(streams.size()),
                static_cast<long long>(loadMs), static_cast<long long>(allMs - loadMs), static_cast<long long>(allMs));
    return 0;
}
