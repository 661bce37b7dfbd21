// Measures the playlist parser on a real file, and the whole playlist-provider road (download from a
// local server, parse, stream maps).
//
//   m3u_bench <playlist.m3u | folder of playlists> [--repeat N | --mb N] [--parse-only]
//
// A folder is read as one playlist made of all its files; --repeat N concatenates the entries N times and
// --mb N as many times as it takes to reach N MB, so the public test playlists can stand in for a
// provider's 50 MB list. A folder is repeated to 50 MB unless told otherwise:
//   m3u_bench tests/fixtures/public/m3u
// The parse is timed several times (median and best); the machine's load is printed beside the figures,
// since the parse uses every core.

#include "bench_playlists.h"

#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/m3u_provider.h"
#include "core/utils/m3u_parser.h"
#include "core/utils/m3u_playlist.h"
#include "platform/deployment_config.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <QCoro/QCoroTask>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Timing {
    qint64 median;
    qint64 best;
    qint64 cpu; // CPU time of all threads, median run
    qsizetype entries;
};

qint64 processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Runs the parse `runs` times; the list is destroyed outside the timed part.
template <typename Input>
Timing timeParse(Input input, qsizetype chunkSize, int runs) {
    std::vector<qint64> ms;
    std::vector<qint64> cpu;
    qsizetype entries = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const qint64 cpuStart = processCpuMs();
        timer.start();
        const QList<M3uEntry> parsed = M3uParser::_parseSync(input, chunkSize);
        ms.push_back(timer.elapsed());
        cpu.push_back(processCpuMs() - cpuStart);
        entries = parsed.size();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return {ms[ms.size() / 2], ms.front(), cpu[cpu.size() / 2], entries};
}

// The same for the places of the entries only, as a playlist client keeps them (the bytes are shared, not copied).
Timing timeIndex(const QByteArray& input, int runs) {
    std::vector<qint64> ms;
    std::vector<qint64> cpu;
    qsizetype entries = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const qint64 cpuStart = processCpuMs();
        timer.start();
        const M3uPlaylist playlist(input);
        ms.push_back(timer.elapsed());
        cpu.push_back(processCpuMs() - cpuStart);
        entries = playlist.size();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return {ms[ms.size() / 2], ms.front(), cpu[cpu.size() / 2], entries};
}

// What the parse's result weighs in fresh memory: the list and the decoded fields (groups are shared).
qsizetype resultBytes(const QList<M3uEntry>& entries) {
    qsizetype units = 0;
    const auto add = [&units](const QString& s) { units += s.isEmpty() ? 0 : s.size() + 1; };
    for (const M3uEntry& e : entries) {
        add(e.name);
        add(e.streamUrl);
        add(e.logo.value_or(QString()));
        add(e.tvgId.value_or(QString()));
        add(e.tvgName.value_or(QString()));
    }
    return entries.size() * qsizetype(sizeof(M3uEntry)) + units * qsizetype(sizeof(char16_t));
}

// Time to get and first write that many bytes of fresh memory on every core, nothing else: no parse can
// go below it. On a virtual machine it depends much on the host's load.
qint64 freshMemoryMs(qsizetype bytes) {
    const int pieces = QThreadPool::globalInstance()->maxThreadCount();
    std::vector<qsizetype> sizes(size_t(pieces), bytes / pieces);
    QElapsedTimer timer;
    timer.start();
    QList<QByteArray> blocks = QtConcurrent::blockingMapped<QList<QByteArray>>(
        sizes, [](qsizetype size) { return QByteArray(size, Qt::Uninitialized).fill(1); });
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: m3u_bench <playlist.m3u | folder> [--repeat N | --mb N] [--parse-only]\n");
        return 2;
    }
    const QByteArray playlist = bench::readPlaylist(args[1]);
    if (playlist.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const qsizetype r = args.indexOf("--repeat");
    const qsizetype mb = args.indexOf("--mb");
    int repeat = 1;
    QByteArray bytes;
    if (r > 0 && r + 1 < args.size()) {
        repeat = args[r + 1].toInt();
        bytes = bench::repeated(playlist, repeat);
    } else if (mb > 0 && mb + 1 < args.size()) {
        bytes = bench::repeatedTo(playlist, args[mb + 1].toLongLong() * 1000 * 1000, &repeat);
    } else if (QFileInfo(args[1]).isDir()) {
        bytes = bench::repeatedTo(playlist, 50 * 1000 * 1000, &repeat);
    } else {
        bytes = playlist;
    }

    const Timing parallel = timeParse(QByteArrayView(bytes), M3uParser::defaultChunkSize, 7);
    const Timing single = timeParse(QByteArrayView(bytes), bytes.size(), 3);
    const Timing index = timeIndex(bytes, 7);
    const QList<M3uEntry> entries = M3uParser::_parseSync(QByteArrayView(bytes));
    QSet<QString> groups;
    for (const M3uEntry& e : entries) {
        if (e.group && !e.group->isEmpty()) groups.insert(*e.group);
    }

    QElapsedTimer timer;
    timer.start();
    const QString text = QString::fromUtf8(bytes);
    const qint64 decodeMs = timer.elapsed();
    const Timing fromText = timeParse(QStringView(text), M3uParser::defaultChunkSize, 3);

    std::printf("input: %s repeated x%d = %.1f MB, %lld entries, %lld groups\n", qPrintable(args[1]), repeat,
                double(bytes.size()) / 1e6, static_cast<long long>(entries.size()),
                static_cast<long long>(groups.size()));
    std::printf("load average: %s (%d threads in the pool)\n", bench::loadAverage().constData(),
                QThreadPool::globalInstance()->maxThreadCount());
    std::printf("PARSE of the playlist repeated x%d to %.1f MB: median %lld ms, best %lld ms, CPU %lld ms (on one "
                "thread: median %lld ms, best %lld ms)\n",
                repeat, double(bytes.size()) / 1e6, static_cast<long long>(parallel.median),
                static_cast<long long>(parallel.best), static_cast<long long>(parallel.cpu),
                static_cast<long long>(single.median), static_cast<long long>(single.best));
    std::printf("INDEX of the same (the entries' places and groups, no entry made): median %lld ms, best %lld ms, "
                "CPU %lld ms\n",
                static_cast<long long>(index.median), static_cast<long long>(index.best),
                static_cast<long long>(index.cpu));
    const qsizetype weight = resultBytes(entries);
    std::printf("fresh memory for the result (%.0f MB), written on every core and nothing else: %lld ms\n",
                double(weight) / 1e6, static_cast<long long>(freshMemoryMs(weight)));
    std::printf("parse from decoded text: %lld entries, median %lld ms (UTF-8 decoding %lld ms)\n",
                static_cast<long long>(fromText.entries), static_cast<long long>(fromText.median),
                static_cast<long long>(decodeMs));
    if (parallel.entries != entries.size() || single.entries != entries.size() || index.entries != entries.size()) {
        std::fprintf(stderr, "entry counts differ between runs\n");
        return 1;
    }
    if (args.contains("--parse-only")) return 0;

    // The whole provider road: download from a local server, parse, build the category and stream maps.
    bench::BodyServer server(bytes, "audio/x-mpegurl");
    auto http = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
    M3uProvider provider(http, server.base() + QStringLiteral("/playlist.m3u"));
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
