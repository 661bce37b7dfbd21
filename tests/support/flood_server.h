#pragma once

#include <QString>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <memory>
#include <thread>
#include <vector>

// Serves an endless answer on each of `connections` connections, each from a thread of its own, writing as fast
// as loopback takes it, chunked or unframed, and counts the body bytes the client took on each before it
// closed. Past `giveUpBytes` a connection stops by itself, so a client that never stops fails without filling
// the machine. With `refusingHead()`, a HEAD is answered 405 on its own connection, as many live panels do, so
// a client falls back to a GET that meets the flood.
class FloodServer {
public:
    FloodServer(bool chunked, qint64 giveUpBytes, size_t pieceBytes, int connections = 1)
        : chunked_(chunked),
          giveUp_(giveUpBytes),
          pieceBytes_(pieceBytes),
          connections_(connections),
          written_(new std::atomic<qint64>[size_t(connections)]) {
        for (int i = 0; i < connections; ++i) written_[size_t(i)] = 0;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { accept(); });
    }
    ~FloodServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        for (auto& worker : workers_) worker.join();
    }
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/list").arg(port_)); }
    // Takes one connection more, for the HEAD it refuses.
    FloodServer& refusingHead() {
        refuseHead_ = true;
        return *this;
    }
    // Whether a body has started on some connection.
    bool flooding() const { return flooding_; }
    // Over every connection.
    qint64 written() const {
        qint64 sum = 0;
        for (int i = 0; i < connections_; ++i) sum += written_[size_t(i)];
        return sum;
    }
    // On the connection that took the most.
    qint64 mostWritten() const {
        qint64 most = 0;
        for (int i = 0; i < connections_; ++i) most = std::max<qint64>(most, written_[size_t(i)]);
        return most;
    }
    bool finished() const { return finished_ == connections_; }

private:
    void accept() {
        for (int i = 0; i < connections_;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::string head;
            char c = 0;
            while (head.find("\r\n\r\n") == std::string::npos && ::recv(connection, &c, 1, 0) == 1) head += c;
            if (refuseHead_ && head.rfind("HEAD", 0) == 0) {
                static const std::string refused =
                    "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(connection, refused.data(), refused.size(), MSG_NOSIGNAL);
                ::close(connection);
                continue;
            }
            workers_.emplace_back([this, connection, i] { serve(connection, written_[size_t(i)]); });
            ++i;
        }
    }

    void serve(int connection, std::atomic<qint64>& written) {
        flooding_ = true;
        const std::string status = chunked_ ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                              "Transfer-Encoding: chunked\r\n\r\n"
                                            : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                              "Connection: close\r\n\r\n";
        ::send(connection, status.data(), status.size(), MSG_NOSIGNAL);
        const std::string piece(pieceBytes_, ' ');
        char frame[24];
        const int frameLength = std::snprintf(frame, sizeof frame, "%zx\r\n", piece.size());
        const std::string framed = std::string(frame, size_t(frameLength)) + piece + "\r\n";
        const std::string& out = chunked_ ? framed : piece;
        while (written < giveUp_) {
            size_t sent = 0;
            while (sent < out.size()) {
                const ssize_t n = ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            // Frames are counted by what they carry: the body the client reads.
            written += qint64(sent) * qint64(piece.size()) / qint64(out.size());
            if (sent < out.size()) break;
        }
        ::close(connection);
        ++finished_;
    }

    bool chunked_;
    qint64 giveUp_;
    size_t pieceBytes_;
    int connections_;
    std::unique_ptr<std::atomic<qint64>[]> written_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::vector<std::thread> workers_;
    std::atomic<int> finished_{0};
    std::atomic<bool> refuseHead_{false};
    std::atomic<bool> flooding_{false};
};
