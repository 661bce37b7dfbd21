// The byte ceiling holds however fast the answer comes and whatever its framing: the client stops reading at
// the ceiling, so the server can write no more than the ceiling and what the buffers on the way hold, even
// while the thread that receives is busy (as on a loaded machine).

#include "core/network/http_client.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Serves one endless answer per connection on a thread of its own, writing as fast as loopback takes it, and
// counts the body bytes the client took before it closed.
class FloodServer {
public:
    explicit FloodServer(bool chunked) : chunked_(chunked) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FloodServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/list").arg(port_)); }
    qint64 written() const { return written_; }
    bool finished() const { return finished_; }

    // Past this the server stops by itself: a client that never stops fails without filling the machine.
    static constexpr qint64 kGiveUp = qint64(2) << 30;

private:
    void serve() {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        std::string head;
        char c = 0;
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(connection, &c, 1, 0) == 1) head += c;
        const std::string status = chunked_ ? "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                              "Transfer-Encoding: chunked\r\n\r\n"
                                            : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                              "Connection: close\r\n\r\n";
        ::send(connection, status.data(), status.size(), MSG_NOSIGNAL);
        const std::string piece(64 * 1024, 'x');
        char frame[16];
        const int frameLength = std::snprintf(frame, sizeof frame, "%zx\r\n", piece.size());
        const std::string framed = std::string(frame, size_t(frameLength)) + piece + "\r\n";
        const std::string& out = chunked_ ? framed : piece;
        while (written_ < kGiveUp) {
            size_t sent = 0;
            while (sent < out.size()) {
                const ssize_t n = ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            // Frames are counted by what they carry: the body the client reads.
            written_ += qint64(sent) * qint64(piece.size()) / qint64(out.size());
            if (sent < out.size()) break;
        }
        ::close(connection);
        finished_ = true;
    }

    bool chunked_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<qint64> written_{0};
    std::atomic<bool> finished_{false};
};

// Keeps the thread it runs on busy most of the time, as a loaded machine would.
class BusyThread {
public:
    BusyThread() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 40) {}
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

} // namespace

TEST(HttpCeiling, AFastEndlessAnswerIsRefusedAtTheCeilingWhateverItsFraming) {
    constexpr qint64 kCeiling = qint64(4) << 20;
    // What may still be on the way when the client stops: the transfer's own bounded buffer (4 MiB) and the
    // sockets' (the kernel grows a receive buffer up to tcp_rmem's largest, 32 MiB on many systems).
    constexpr qint64 kMargin = qint64(48) << 20;
    HttpClientOptions transport;
    transport.transferThread = true;
    HttpClient client(transport);

    const struct {
        const char* what;
        bool chunked;
        bool offThread;
    } cases[] = {
        {"chunked, read on a busy caller's thread", true, false},
        {"unframed, read on a busy caller's thread", false, false},
        {"chunked, read on the transfer thread", true, true},
        {"unframed, read on the transfer thread", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FloodServer server(c.chunked);
        BusyThread busy;
        RequestOptions options;
        options.maxBodyBytes = kCeiling;
        options.offThread = c.offThread;
        options.rawFailure = true;
        HttpFailureKind kind = HttpFailureKind::unknown;
        try {
            runTask(client.get(server.url(), options));
            ADD_FAILURE() << "the answer was taken";
        } catch (const HttpFailure& failure) { kind = failure.kind; }
        EXPECT_EQ(kind, HttpFailureKind::tooLarge);
        QElapsedTimer waiting;
        waiting.start();
        while (!server.finished() && waiting.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(server.finished()) << "the connection was left open";
        EXPECT_LE(server.written(), kCeiling + kMargin) << server.written() / (1 << 20) << " MiB sent";
    }
}
