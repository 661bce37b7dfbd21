// The movie catalogue's refresh from a local Xtream Codes server: N "get_vod_streams" records through the
// repository into an empty table, over the stored rows with an answer that changed, and with the same
// answer again; the process's and the UI thread's CPU time, the longest gap of a 10 ms timer on the UI
// thread, the peak resident size and a name search. The server runs on a thread of its own, so its
// writes never count as the client's stalls.
//
//   vod_catalogue_bench [--rows N]   (default 200,000)

#include "bench_playlists.h"
#include "catalogue_measure.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/security/secure_storage.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_remote_datasource.h"
#include "features/vod/data/vod_repository_impl.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <cstring>

namespace {

// `changed` > 0 renames every changed-th record, as a provider's next day would.
QByteArray vodStreams(int rows, int changed = 0) {
    // The result is one JSON array with a comma between records, so zero rows still give a valid
    // "[]".
    QByteArray out = "[";
    // A record runs to roughly 210 bytes at the default size, so 260 per row leaves room and
    // spares the buffer repeated growth while it is filled.
    out.reserve(rows * 260);
    // About 400 films per category: 200,000 rows give 500 categories. The floor of 1 keeps the
    // modulo below from dividing by zero when there are fewer than 400 rows.
    const int categories = std::max(1, rows / 400);
    for (int i = 0; i < rows; ++i) {
        if (i) out += ",\n";
        const QByteArray n = QByteArray::number(i);
        // Multiplying by 7919 scatters the names against the ids: with 200,000 rows, record 1 is
        // "Film 7919" and record 26 is "Film 5894" (205,894 modulo 200,000). A renamed record
        // keeps its stream_id and differs only in the brackets round the year.
        out += R"({"num":)" + n + R"(,"name":"Film )" + QByteArray::number((i * 7919) % rows) +
               (changed > 0 && i % changed == 0 ? " (2019)" : " 2019") + R"(","stream_type":"movie","stream_id":)" +
               QByteArray::number(500000 + i) + R"(,"stream_icon":"http://img.example/)" + n + R"(.jpg","rating":")" +
               QByteArray::number(i % 10) + R"(.5","added":"1700000000","category_id":")" +
               QByteArray::number(i % categories) + R"(","container_extension":"mkv"})";
    }
    out += "]";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rows = 200000;
    // Stopping one short of argc means a trailing --rows without a value is ignored. If the option
    // is repeated, the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
    std::printf("load average at the start: %s\n", bench::loadAverage().constData());

    // Both answers are built before the server starts, so the cost of generating them stays out of
    // the measured rounds.
    const QByteArray body = vodStreams(rows);
    // Every hundredth record is renamed: 2,000 of the default 200,000.
    const QByteArray next = vodStreams(rows, 100);
    bench::ServerThread<bench::BodyServer> server(body, QByteArray("application/json"));
    const QString base = server->base();
    std::printf("get_vod_streams: %d records, %.1f MB\n", rows, body.size() / 1e6);

    // Filled inside the block but printed after it, once the database and the temporary directory
    // are gone.
    QByteArray summary;
    {
        // Declared first so that it is destroyed last, after the objects below that keep their
        // files in it.
        QTemporaryDir dir;
        Folders::setRoot(dir.path());
        auto database = std::make_shared<AppDatabase>();
        auto prefs = std::make_shared<PreferencesStore>();
        // The secure store lives in memory, so a run leaves nothing in the machine's keychain.
        auto secure = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
        auto profiles = std::make_shared<ActiveProfileProvider>(database, prefs, secure);
        auto http = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
        auto providers =
            std::make_shared<ProviderService>(http, std::make_shared<ActiveProfileSource>(profiles), prefs);
        auto repository =
            std::make_shared<VodRepositoryImpl>(std::make_shared<VodRemoteDatasource>(http, profiles, providers),
                                                std::make_shared<VodLocalDatasource>(database), database, prefs);
        const qint64 id = QCoro::waitFor(database->providerProfiles().insertProfile(
            ProfilesCompanion::insert("Bench", base, "korva", "s3cret", "xtream")));
        // Makes the inserted profile the active one, which is where the remote datasource gets the
        // server's address from.
        prefs->setInt("active_profile_id", int(id));
        // The result is dropped; waiting for it completes the profile reads before anything is
        // timed.
        QCoro::waitFor(database->providerProfiles().getProfiles());

        {
            // What the machine itself costs the timer: the same watch over a second of idle event loop.
            bench::StallWatch watch;
            QEventLoop idle;
            // Armed before the watch starts, but it can only fire once the loop below runs.
            QTimer::singleShot(1000, &idle, &QEventLoop::quit);
            watch.start();
            idle.exec();
            std::printf("  idle baseline: longest gap of the 10 ms timer %lld ms\n",
                        static_cast<long long>(watch.stopMs()));
        }
        const bench::Round empty = bench::measure([&] { QCoro::waitFor(repository->refreshVodItems(std::nullopt)); });
        // The body is swapped on the server's own thread, between two rounds, so no refresh is
        // under way while it changes.
        server.run([&](bench::BodyServer& s) { s.setBody(next); });
        const bench::Round stored = bench::measure([&] { QCoro::waitFor(repository->refreshVodItems(std::nullopt)); });
        // The server still holds the renamed answer, so this round shows what a refresh costs when
        // nothing differs.
        const bench::Round same = bench::measure([&] { QCoro::waitFor(repository->refreshVodItems(std::nullopt)); });
        for (const auto& [label, r] :
             {std::pair{"into an empty table", empty}, std::pair{"over the stored rows, 1 % renamed", stored},
              std::pair{"the same answer again", same}})
            std::printf("  refresh %s: %.0f ms, cpu %.0f ms, UI thread %.0f ms, longest UI stall %lld ms\n", label,
                        r.wallMs, r.cpuMs, r.uiCpuMs, static_cast<long long>(r.stallMs));
        // COUNT(*) yields one row even for an empty table, so front() has something to read.
        const qint64 stored_rows =
            QCoro::waitFor(database->customSelect("SELECT COUNT(*) AS n FROM vod_items")).front().readInt("n");
        std::printf("  rows stored: %lld\n", static_cast<long long>(stored_rows));

        // A lower-case query against "Film", a text found only in renamed records, one that
        // matches no name, a non-ASCII letter and a bare number.
        const char* queries[] = {"film 12", "(2019)", "zz", "Ü", "9999"};
        QElapsedTimer searchTimer;
        searchTimer.start();
        for (const char* q : queries) QCoro::waitFor(repository->search(QString::fromUtf8(q), {}));
        // Nanoseconds become milliseconds, then the mean over the five queries; the 5 must follow
        // the length of the list.
        const double searchMs = double(searchTimer.nsecsElapsed()) / 1e6 / 5;
        const double rss = bench::peakRssMb();
        std::printf("  search over every row: %.1f ms; peak resident size %.0f MB\n", searchMs, rss);
        // The UI figures are the worst of the three rounds, while the CPU time of the unchanged
        // round appears only in the line printed above.
        summary = QString::asprintf(
                      "summary: kind=vod rows=%d empty_cpu_ms=%.0f stored_cpu_ms=%.0f ui_cpu_ms=%.0f "
                      "ui_stall_max_ms=%lld peak_rss_mb=%.0f search_ms=%.0f",
                      rows, empty.cpuMs, stored.cpuMs, std::max({empty.uiCpuMs, stored.uiCpuMs, same.uiCpuMs}),
                      static_cast<long long>(std::max({empty.stallMs, stored.stallMs, same.stallMs})), rss, searchMs)
                      .toUtf8();
        // Resets the root before the temporary directory is removed at the end of the block.
        Folders::setRoot({});
    }
    std::printf("load average at the end: %s\n", bench::loadAverage().constData());
    std::printf("%s\n", summary.constData());
    return 0;
}
