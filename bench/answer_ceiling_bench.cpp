// An endless whole list refused at its ceiling: a local server (on a thread of its own) writes as fast as
// loopback takes it, chunked and then unframed, two times each, to the client the catalogue uses (received on
// its transfer thread, with the whole list's ceiling). For each refusal: the body bytes the server wrote
// before the client closed, the process's peak resident size while it read and its size once the refusal
// was over, against its size before. Then six endless answers at once with a small answer's ceiling, received on
// the caller's thread while it is kept busy: the most one of them sent.
//
//   answer_ceiling_bench [--ceiling-mb N]   (default: the whole list's ceiling)

#include "bench_playlists.h"
#include "catalogue_measure.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "platform/deployment_config.h"
#include "support/flood_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace {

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

// `answers` endless answers at once (the guide asks six rows at a time), on the caller's thread when
// `offThread` is off; `written` is the most any one connection sent.
Run refuse(HttpClient& client, bool chunked, qint64 ceiling, int answers = 1, bool offThread = true) {
    FloodServer server(chunked, qint64(8) << 30, 256 * 1024, answers);
    RequestOptions options = answer_ceiling::forList();
    options.maxBodyBytes = ceiling;
    options.offThread = offThread;
    options.rawFailure = true;
    Run run;
    run.refused = true;
    QElapsedTimer t;
    t.start();
    int done = 0;
    for (int i = 0; i < answers; ++i) {
        [](HttpClient& c, QUrl url, RequestOptions o, Run& r, int& d) -> QCoro::Task<> {
            bool refused = false;
            try {
                co_await c.get(url, o);
            } catch (const HttpFailure& failure) { refused = failure.kind == HttpFailureKind::tooLarge; }
            r.refused = r.refused && refused;
            ++d;
        }(client, server.url(), options, run, done);
    }
    while (done < answers) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.seconds = double(t.elapsed()) / 1000.0;
    while (!server.finished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.written = server.mostWritten();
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
    // Six guide rows at once (a small answer's ceiling) on the caller's thread, kept busy as a screen building
    // its rows would be.
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [] {
        QElapsedTimer spin;
        spin.start();
        while (spin.elapsed() < 40) {}
    });
    busy.start(5);
    bench::resetPeakRss();
    const Run several = refuse(*client, true, RequestOptions::kSmallAnswerBytes, 6, false);
    busy.stop();
    const double severalPeak = bench::peakRssMb();
    settle(1500);
    std::printf("six at once (chunked, busy caller's thread): refused=%d sent_mb_max=%.0f in %.1f s, "
                "peak_rss_mb=%.0f rss_after_mb=%.0f\n",
                int(several.refused), double(several.written) / (1 << 20), several.seconds, severalPeak,
                bench::rssMb());
    std::printf("load average at the end: %s\n", bench::loadAverage().constData());
    std::printf("summary: ceiling_mb=%lld refused=%d/4 sent_mb_max=%.0f rss_before_mb=%.0f peak_rss_mb_max=%.0f "
                "peak_over_ceiling_mb=%.0f rss_after_mb_max=%.0f rss_kept_mb=%.0f six_at_once_refused=%d "
                "six_at_once_sent_mb_max=%.0f six_at_once_peak_rss_mb=%.0f\n",
                ceiling >> 20, refused, sentMax, before, peakMax, peakMax - before - double(ceiling >> 20), afterMax,
                afterMax - before, int(several.refused), double(several.written) / (1 << 20), severalPeak);
    return 0;
}
