// An endless whole list refused at its ceiling: a local server (on a thread of its own) writes as fast as
// loopback takes it, chunked and then unframed, two times each, to the client the catalogue uses (received on
// its transfer thread, with the whole list's ceiling). For each refusal: the body bytes the server wrote
// before the client closed, the process's peak resident size while it read and its size once the refusal
// was over, against its size before.
//
//   answer_ceiling_bench [--ceiling-mb N]   (default: the whole list's ceiling)

#include "bench_playlists.h"
#include "catalogue_measure.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "platform/deployment_config.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// One endless answer on one connection, as fast as the client takes it; counts the body bytes written.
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
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/player_api.php").arg(port_)); }
    qint64 written() const { return written_; }
    bool finished() const { return finished_; }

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
        const std::string piece(256 * 1024, ' ');
        char frame[16];
        const int frameLength = std::snprintf(frame, sizeof frame, "%zx\r\n", piece.size());
        const std::string framed = std::string(frame, size_t(frameLength)) + piece + "\r\n";
        const std::string& out = chunked_ ? framed : piece;
        while (written_ < (qint64(8) << 30)) {
            size_t sent = 0;
            while (sent < out.size()) {
                const ssize_t n = ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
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

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Run {
    bool refused = false;
    qint64 written = 0;
    double seconds = 0;
};

Run refuse(HttpClient& client, bool chunked, qint64 ceiling) {
    FloodServer server(chunked);
    RequestOptions options = answer_ceiling::forList();
    options.maxBodyBytes = ceiling;
    options.offThread = true;
    options.rawFailure = true;
    Run run;
    QElapsedTimer t;
    t.start();
    bool done = false;
    [](HttpClient& c, QUrl url, RequestOptions o, Run& r, bool& d) -> QCoro::Task<> {
        try {
            co_await c.get(url, o);
        } catch (const HttpFailure& failure) { r.refused = failure.kind == HttpFailureKind::tooLarge; }
        d = true;
    }(client, server.url(), options, run, done);
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.seconds = double(t.elapsed()) / 1000.0;
    while (!server.finished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.written = server.written();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf("--ceiling-mb");
    const qint64 ceiling =
        at > 0 && at + 1 < args.size() ? args[at + 1].toLongLong() << 20 : answer_ceiling::kListBytes;
    std::printf("load average at the start: %s\n", bench::loadAverage().constData());
    auto client = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
    settle(300);
    malloc_trim(0);
    const double before = bench::rssMb();
    double peakMax = 0, afterMax = 0, sentMax = 0;
    int refused = 0;
    int n = 0;
    for (const bool chunked : {true, false, true, false}) {
        bench::resetPeakRss();
        const Run run = refuse(*client, chunked, ceiling);
        const double peak = bench::peakRssMb();
        settle(1500); // the refusal gives its memory back on a pool thread
        const double after = bench::rssMb();
        refused += run.refused ? 1 : 0;
        peakMax = std::max(peakMax, peak);
        afterMax = std::max(afterMax, after);
        sentMax = std::max(sentMax, double(run.written) / (1 << 20));
        std::printf("refusal %d (%s): refused=%d sent_mb=%.0f in %.1f s, peak_rss_mb=%.0f rss_after_mb=%.0f "
                    "(before %.0f)\n",
                    ++n, chunked ? "chunked" : "unframed", int(run.refused), double(run.written) / (1 << 20),
                    run.seconds, peak, after, before);
        std::fflush(stdout);
    }
    std::printf("load average at the end: %s\n", bench::loadAverage().constData());
    std::printf("summary: ceiling_mb=%lld refused=%d/4 sent_mb_max=%.0f rss_before_mb=%.0f peak_rss_mb_max=%.0f "
                "peak_over_ceiling_mb=%.0f rss_after_mb_max=%.0f rss_kept_mb=%.0f\n",
                ceiling >> 20, refused, sentMax, before, peakMax, peakMax - before - double(ceiling >> 20), afterMax,
                afterMax - before);
    return 0;
}
