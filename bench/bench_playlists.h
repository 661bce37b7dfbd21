#pragma once

// Playlist input and a one-body HTTP server for the benchmarks that take the playlist road.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace bench {

// A playlist file, or every playlist of a folder (and its sub-folders) read as one.
inline QByteArray readPlaylist(const QString& path) {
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

// The playlist's entries `times` over, under one header.
inline QByteArray repeated(const QByteArray& playlist, int times) {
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

// Whole copies of the playlist up to at least `bytes`; `times` says how many.
inline QByteArray repeatedTo(const QByteArray& playlist, qsizetype bytes, int* times) {
    const qsizetype firstBreak = playlist.indexOf('\n');
    const qsizetype body = qMax<qsizetype>(1, playlist.size() - firstBreak);
    *times = int(qMax<qsizetype>(1, (bytes - firstBreak - 1 + body - 1) / body));
    return repeated(playlist, *times);
}

// The playlist with every address written once: a repeated address gets "krv-copy=<entry number>" added to
// its query, so N entries load as N channels rather than as the public playlists' distinct addresses.
inline QByteArray withDistinctAddresses(const QByteArray& playlist) {
    QByteArray out;
    out.reserve(playlist.size() + playlist.size() / 8);
    QSet<QByteArray> seen;
    qsizetype entry = 0;
    for (const QByteArray& line : playlist.split('\n')) {
        const QByteArray address = line.trimmed();
        if (address.isEmpty() || address.startsWith('#')) {
            out += line + '\n';
            continue;
        }
        ++entry;
        if (seen.contains(address))
            out += address + (address.contains('?') ? "&" : "?") + "krv-copy=" + QByteArray::number(entry) + '\n';
        else out += line + '\n';
        seen.insert(address);
    }
    return out;
}

// The machine's load averages (1, 5 and 15 minutes), printed beside the figures.
inline QByteArray loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    return f.readAll().split(' ').mid(0, 3).join(' ');
}

// Serves one body to every request on 127.0.0.1, just enough HTTP for a provider's download.
class BodyServer {
public:
    BodyServer(QByteArray body, QByteArray contentType) : body_(std::move(body)), type_(std::move(contentType)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool()) return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type_ +
                                  "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body_.size()) +
                                  "\r\n\r\n");
                    socket->write(body_);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    // The body of the next answers (called on the server's thread).
    void setBody(QByteArray body) { body_ = std::move(body); }

private:
    QByteArray body_;
    QByteArray type_;
    QTcpServer server_;
};

} // namespace bench
