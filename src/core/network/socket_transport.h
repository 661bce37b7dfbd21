#pragma once

#include <QNetworkAccessManager>

#include <memory>

// A QNetworkAccessManager that carries http and https requests itself, over sockets read on its own thread,
// and hands every other scheme to Qt.
//
// Why: Qt's HTTP transfer runs on a thread of its own and learns a reply's read-buffer bound only from a
// signal, which it drops when the bound comes before the request reached that thread. Such a reply was read
// unbounded, as fast as the server wrote, for as long as the thread that checks the byte ceiling was busy
// (gigabytes of an endless answer with several answers in flight). Here the socket is read on the thread that
// reads the reply and only while the reply's buffer has room, so the bytes taken from the network never run
// further ahead of the ceiling's check than that buffer and the socket's own.
//
// What it speaks: HTTP/1.1 with persistent connections (at most six at a time per server, further requests
// wait their turn, as Qt's), chunked and unframed bodies, gzip and deflate when it asked for them, redirects
// under the request's policy (Qt's default: never from https to http), the cookie jar, Basic authentication
// from the address's user info when the server asks for it, and TLS under the request's configuration with
// sslErrors and encrypted signalled before any request byte goes out.
class SocketNetworkAccessManager : public QNetworkAccessManager {
public:
    explicit SocketNetworkAccessManager(QObject* parent = nullptr);
    ~SocketNetworkAccessManager() override;

    struct Pool;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    std::shared_ptr<Pool> pool_;
};
