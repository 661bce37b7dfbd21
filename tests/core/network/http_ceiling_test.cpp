// The byte ceiling holds however fast the answer comes and whatever its framing: the client stops reading at
// the ceiling, so the server can write no more than the ceiling and what the buffers on the way hold, even
// while the thread that receives is busy (as on a loaded machine).

#include "core/network/http_client.h"
#include "support/flood_server.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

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
        FloodServer server(c.chunked, qint64(2) << 30, 64 * 1024);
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

// Answers in flight at once, as the guide's rows come six at a time, plus one whose request carries a body:
// each stops near the ceiling, whatever the others do, while the thread that receives them all is busy.
TEST(HttpCeiling, SeveralEndlessAnswersAtOnceEachStopAtTheCeiling) {
    constexpr qint64 kCeiling = qint64(4) << 20;
    constexpr qint64 kMargin = qint64(48) << 20; // as above, per connection
    constexpr int kGets = 6;
    constexpr int kAnswers = kGets + 1;
    FloodServer server(true, qint64(512) << 20, 64 * 1024, kAnswers);
    HttpClient client;
    BusyThread busy;

    std::vector<std::shared_ptr<TaskOutcome<HttpResponse>>> answers;
    for (int i = 0; i < kAnswers; ++i) {
        HttpRequest request;
        request.url = server.url();
        if (i == kGets) {
            request.method = "POST";
            request.body = R"({"login":"korva"})";
        }
        request.options.maxBodyBytes = kCeiling;
        request.options.rawFailure = true;
        answers.push_back(startTask(client.fetch(std::move(request))));
    }
    ASSERT_TRUE(
        spinUntil([&] { return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a->done; }); }));
    for (const auto& answer : answers) {
        const auto refusal = errorOf<HttpFailure>(*answer);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->kind, HttpFailureKind::tooLarge);
    }
    ASSERT_TRUE(spinUntil([&] { return server.finished(); }, 20s)) << "a connection was left open";
    EXPECT_LE(server.mostWritten(), kCeiling + kMargin) << server.mostWritten() / (1 << 20) << " MiB sent on one";
}
