// The live catalogue's refresh roads into the database:
//   1. Xtream Codes: N "get_live_streams" records from a local server (on a thread of its own), the whole
//      refresh into an empty table, over the stored rows and with an identical answer; then the reads; then the
//      refresh over the stored rows alone and beside two other profiles of N channels each.
//   2. Playlist: the public playlists repeated to N entries, from the local server's last byte to the
//      last committed row; then the live screen's own road for that playlist added as a second profile beside
//      a catalogue of as many channels: its categories (download and parse), then the whole list, with the
//      first page of the screen's first category read again at each step of the write, as the screen does
//      (in a process of its own, so that its memory is its own).
// Then the reads the screens make on that table (a page without excluded categories, a search).
//
//   live_catalogue_bench <playlist folder> [--rows N]   (default 200,000)

#include "bench_playlists.h"
#include "catalogue_measure.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/answer_ceiling.h"
#include "core/catalogue/hidden_categories.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/parental/excluded_categories.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/m3u_provider.h"
#include "core/providers/provider_request.h"
#include "core/providers/provider_service.h"
#include "core/security/secure_storage.h"
#include "core/utils/category_sorter.h"
#include "core/utils/m3u_parser.h"
#include "core/utils/m3u_playlist.h"
#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"
#include "features/live/data/live_repository_impl.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <ctime>

namespace {

template <class T>
T wait(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
void wait(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

// Wall time and the process's CPU time (all threads) of each step: with other work on the machine the
// wall figures move, the CPU figures much less.
class StepTimer {
public:
    StepTimer() { restart(); }
    void restart() {
        wall_.start();
        cpu_ = cpuNow();
        thread_ = threadNow();
    }
    // "<wall> ms (cpu <cpu> ms)" since the last call, then restarts.
    QByteArray lap() {
        const double wall = double(wall_.nsecsElapsed()) / 1e6;
        const double cpu = cpuNow() - cpu_;
        const double th = threadNow() - thread_;
        total_ += wall;
        totalCpu_ += cpu;
        restart();
        return QByteArray::number(wall, 'f', 0) + " ms (cpu " + QByteArray::number(cpu, 'f', 0) + ", UI thread " +
               QByteArray::number(th, 'f', 0) + ")";
    }
    double lapMs() {
        const double wall = double(wall_.nsecsElapsed()) / 1e6;
        restart();
        return wall;
    }
    // The laps since the last call, summed.
    QByteArray sum() {
        const QByteArray out =
            QByteArray::number(total_, 'f', 0) + " ms (cpu " + QByteArray::number(totalCpu_, 'f', 0) + ")";
        total_ = totalCpu_ = 0;
        return out;
    }

private:
    static double cpuNow() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    static double threadNow() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    double thread_ = 0;
    QElapsedTimer wall_;
    double cpu_ = 0;
    double total_ = 0;
    double totalCpu_ = 0;
};

// `changed` > 0 renames every changed-th record, as a provider's next day would.
QByteArray xtreamStreams(int rows, int changed = 0) {
    QByteArray out = "[";
    out.reserve(rows * 230);
    const int categories = std::max(1, rows / 400);
    for (int i = 0; i < rows; ++i) {
        if (i) out += ",\n";
        const QByteArray n = QByteArray::number(i);
        const QByteArray suffix = changed > 0 && i % changed == 0 ? " HD+" : " HD";
        out += R"({"num":)" + n + R"(,"name":"Channel )" + QByteArray::number((i * 7919) % rows) + suffix +
               R"(","stream_type":"live","stream_id":)" + QByteArray::number(100000 + i) +
               R"(,"stream_icon":"http://img.example/)" + n + R"(.png","epg_channel_id":")" + n +
               R"(.tv","added":"1700000000","category_id":")" + QByteArray::number(i % categories) +
               R"(","tv_archive":0})";
    }
    out += "]";
    return out;
}

// Another catalogue's small write, asked of the writer every 50 ms while a refresh runs: the longest it
// waited for its turn is how long a movie or series refresh would wait behind the live write.
class WriterProbe {
public:
    explicit WriterProbe(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { ask(); });
    }
    void start() {
        *longest_ = 0;
        timer_.start();
    }
    qint64 stopMs() {
        timer_.stop();
        // The last probe's answer comes after the refresh's last job.
        while (*pending_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return *longest_;
    }

private:
    void ask() {
        if (*pending_) return;
        *pending_ = true;
        auto asked = std::make_shared<QElapsedTimer>();
        asked->start();
        database_->submit(
            [asked, pending = pending_, longest = longest_](DatabaseConnection&) -> DatabaseExecutor::Completion {
                const qint64 waited = asked->elapsed();
                return [waited, pending, longest] {
                    *longest = std::max(*longest, waited);
                    *pending = false;
                };
            });
    }

    std::shared_ptr<AppDatabase> database_;
    QTimer timer_;
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
    std::shared_ptr<qint64> longest_ = std::make_shared<qint64>(0);
};

// One database, one provider profile and the live data stack over them, in a fresh folder.
struct Stack {
    explicit Stack(const QString& folder) {
        Folders::setRoot(folder);
        database = std::make_shared<AppDatabase>();
        prefs = std::make_shared<PreferencesStore>();
        auto secure = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
        profiles = std::make_shared<ActiveProfileProvider>(database, prefs, secure);
        http = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
        providers = std::make_shared<ProviderService>(http, std::make_shared<ActiveProfileSource>(profiles), prefs);
        remote = std::make_shared<LiveRemoteDatasource>(http, profiles, providers);
        local = std::make_shared<LiveLocalDatasource>(database);
        repository = std::make_shared<LiveRepositoryImpl>(remote, local, profiles, database, prefs);
    }
    void activate(const QString& url, const QString& user, const QString& password, const QString& kind) {
        const qint64 id = wait(
            database->providerProfiles().insertProfile(ProfilesCompanion::insert("Bench", url, user, password, kind)));
        prefs->setInt("active_profile_id", int(id));
    }
    qint64 channelRows() {
        return wait(database->customSelect("SELECT COUNT(*) AS n FROM channels")).front().readInt("n");
    }

    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<ActiveProfileProvider> profiles;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<ProviderService> providers;
    std::shared_ptr<LiveRemoteDatasource> remote;
    std::shared_ptr<LiveLocalDatasource> local;
    std::shared_ptr<LiveRepositoryImpl> repository;
};

// The summary's figures: the whole refresh through the repository into an empty table, then over the
// stored rows with an answer that changed, then with the same answer again; the searches after.
// Returns the summary line, printed last; the peak resident size is read before the playlist road runs.
QByteArray xtreamRoad(int rows) {
    const QByteArray first = xtreamStreams(rows);
    const QByteArray next = xtreamStreams(rows, 100);
    bench::ServerThread<bench::BodyServer> server(first, QByteArray("application/json"));
    std::printf("xtream: %d records, %.1f MB\n", rows, first.size() / 1e6);

    QTemporaryDir dir;
    Stack stack(dir.path());
    std::printf("  resident size at the start of the road: %.0f MB\n", bench::rssMb());
    stack.activate(server->base(), "korva", "s3cret", "xtream");
    wait(stack.database->providerProfiles().getProfiles());
    WriterProbe probe(stack.database);
    probe.start();
    const bench::Round empty = bench::measure([&] { wait(stack.repository->refreshChannels(std::nullopt)); });
    const qint64 writerWaitMs = probe.stopMs();
    server.run([&](bench::BodyServer& s) { s.setBody(next); });
    const bench::Round stored = bench::measure([&] { wait(stack.repository->refreshChannels(std::nullopt)); });
    const bench::Round same = bench::measure([&] { wait(stack.repository->refreshChannels(std::nullopt)); });
    for (const auto& [label, r] :
         {std::pair{"into an empty table", empty}, std::pair{"over the stored rows, 1 % renamed", stored},
          std::pair{"the same answer again", same}})
        std::printf("  refresh %s: %.0f ms, cpu %.0f ms, UI thread %.0f ms, longest UI stall %lld ms\n", label,
                    r.wallMs, r.cpuMs, r.uiCpuMs, static_cast<long long>(r.stallMs));
    std::printf("  another write asked for meanwhile (into the empty table) waited at most %lld ms for the writer\n",
                static_cast<long long>(writerWaitMs));
    std::printf("  rows stored: %lld\n", static_cast<long long>(stack.channelRows()));

    const QSet<QString> excluded{"1", "2", "3"};
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5; ++i) wait(stack.repository->getChannelsPaginated(QString::number(10 + i), 50, 0, excluded));
    const double pageMs = double(timer.restart()) / 5;
    for (int i = 0; i < 5; ++i) wait(stack.repository->getChannelsPaginated(std::nullopt, 50, i * 500, excluded));
    const double allMs = double(timer.restart()) / 5;
    const char* queries[] = {"channel 12", "hd+", "zz", "Ü", "9999"};
    QElapsedTimer searchTimer;
    searchTimer.start();
    for (const char* q : queries) wait(stack.repository->searchChannels(QString::fromUtf8(q), excluded));
    const double searchMs = double(searchTimer.nsecsElapsed()) / 1e6 / 5;
    std::printf(
        "  page of 50 with an excluded set: of a category %.2f ms, of all categories (offsets 0 to 2,000) %.1f ms\n",
        pageMs, allMs);
    std::printf("  search over every row: %.1f ms; peak resident size %.0f MB\n", searchMs, bench::peakRssMb());
    const double peakRss = bench::peakRssMb();

    // A profile's refresh over its stored rows costs what its own rows cost, whatever other profiles hold: the
    // least of three (each renaming 1 %) alone, then beside two other profiles of as many channels. The least
    // rather than the median: other work on the machine only ever adds to a round.
    // The answers take turns, so each round renames 1 % (the stored one is `next`'s).
    int turn = 0;
    const auto storedLeast = [&] {
        bench::Round least;
        for (int i = 0; i < 3; ++i) {
            const bool even = turn++ % 2 == 0;
            server.run([&, even](bench::BodyServer& s) { s.setBody(even ? first : next); });
            const bench::Round r = bench::measure([&] { wait(stack.repository->refreshChannels(std::nullopt)); });
            least.wallMs = i == 0 ? r.wallMs : std::min(least.wallMs, r.wallMs);
            least.cpuMs = i == 0 ? r.cpuMs : std::min(least.cpuMs, r.cpuMs);
        }
        return least;
    };
    const bench::Round alone = storedLeast();
    for (const char* name : {"Other panel", "Another panel"}) {
        const qint64 other = wait(stack.database->providerProfiles().insertProfile(
            ProfilesCompanion::insert(name, "http://other.example", "korva", "s3cret", "xtream")));
        wait(stack.database->customStatement(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(rows - 1) +
            ") INSERT INTO channels (id, name, stream_url, logo_url, category_id, epg_channel_id, profile_id) "
            "SELECT 100000 + i, 'Channel ' || ((i * 7919) % " +
            QByteArray::number(rows) +
            ") || ' HD', 'http://other.example/live/{cred}/{cred}/' || (100000 + i) || '.ts', 'http://img.example/' "
            "|| i || '.png', i % " +
            QByteArray::number(std::max(1, rows / 400)) + ", i || '.tv', " + QByteArray::number(other) + " FROM n"));
    }
    const bench::Round beside = storedLeast();
    const double besideCpuPercent = alone.cpuMs > 0 ? 100.0 * beside.cpuMs / alone.cpuMs : 0;
    std::printf("  refresh over the stored rows, 1 %% renamed (least of 3): alone %.0f ms (cpu %.0f ms); beside two "
                "other profiles of %d channels each %.0f ms (cpu %.0f ms): %.0f %% of its time alone, %.0f %% of its "
                "cpu; rows stored: %lld\n",
                alone.wallMs, alone.cpuMs, rows, beside.wallMs, beside.cpuMs,
                alone.wallMs > 0 ? 100.0 * beside.wallMs / alone.wallMs : 0, besideCpuPercent,
                static_cast<long long>(stack.channelRows()));
    return QString::asprintf("summary: kind=live rows=%d empty_cpu_ms=%.0f stored_cpu_ms=%.0f ui_cpu_ms=%.0f "
                             "ui_stall_max_ms=%lld peak_rss_mb=%.0f search_ms=%.0f stored_alone_cpu_ms=%.0f "
                             "stored_beside_two_profiles_cpu_ms=%.0f stored_beside_cpu_pct=%.0f",
                             rows, empty.cpuMs, stored.cpuMs, std::max({empty.uiCpuMs, stored.uiCpuMs, same.uiCpuMs}),
                             static_cast<long long>(std::max({empty.stallMs, stored.stallMs, same.stallMs})), peakRss,
                             searchMs, alone.cpuMs, beside.cpuMs, besideCpuPercent)
        .toUtf8();
}

// What the screen's re-reads of its first page saw while a first load was written.
struct Peeks {
    QElapsedTimer clock;
    bool peeking = false;
    // (ms since the road began, rows on the page) of each read.
    QList<std::pair<double, qsizetype>> seen;
};

QCoro::Task<> peekFirstPage(std::shared_ptr<LiveRepositoryImpl> repository, std::optional<QString> category,
                            std::shared_ptr<Peeks> peeks) {
    peeks->peeking = true;
    const QList<Channel> page = co_await repository->getChannelsPaginated(category, 50, 0, {});
    peeks->seen.append({double(peeks->clock.nsecsElapsed()) / 1e6, page.size()});
    peeks->peeking = false;
}

// The live screen's road for a playlist profile added beside another profile holding as many channels. Memory
// is counted from the start of the road (the peak started again there).
QByteArray playlistAsSecondProfile(const QString& url, int rows) {
    QTemporaryDir dir;
    Stack stack(dir.path());
    const qint64 other = wait(stack.database->providerProfiles().insertProfile(
        ProfilesCompanion::insert("Panel", "http://panel.example", "korva", "s3cret", "xtream")));
    wait(stack.database->providerProfiles().setActiveProfile(other));
    wait(stack.database->customStatement(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(rows) +
        ") INSERT INTO channels (id, name, stream_url, logo_url, category_id, epg_channel_id, profile_id) "
        "SELECT i, 'Panel channel ' || ((i * 7919) % " +
        QByteArray::number(rows) +
        "), 'http://panel.example/live/{cred}/{cred}/' || i || '.m3u8', 'http://img.example/' || i || '.png', "
        "i % 500, i || '.tv', krv_profile() FROM n"));
    const qint64 id =
        wait(stack.database->providerProfiles().insertProfile(ProfilesCompanion::insert("Liste", url, "", "", "m3u")));
    stack.prefs->setInt("active_profile_id", int(id));
    wait(stack.database->providerProfiles().setActiveProfile(id));
    // What building the playlist and the other catalogue freed goes back to the system first, here and now
    // (freed_memory hands it back later, on a pool thread), so the road starts from the same size every run.
    malloc_trim(0);
    bench::resetPeakRss();
    const double rssStart = bench::rssMb();

    auto peeks = std::make_shared<Peeks>();
    const double cpuStart = bench::processCpuMs();
    peeks->clock.start();
    const QList<Category> categories = wait(stack.repository->getCategories());
    CategorySorter::autoInitFilter(*stack.prefs, categories, HiddenCategories::activeProfile(*stack.prefs));
    const QSet<QString> hidden = ExcludedCategories::current(*stack.prefs, nullptr).all();
    std::optional<QString> first;
    for (const Category& category : CategorySorter::sort(categories))
        if (!hidden.contains(category.id)) {
            first = category.id;
            break;
        }
    const double categoriesMs = double(peeks->clock.nsecsElapsed()) / 1e6;
    const double rssCategories = bench::rssMb();
    const std::shared_ptr<RefreshProgress> progress = stack.repository->refreshProgress();
    const QMetaObject::Connection following =
        QObject::connect(progress.get(), &RefreshProgress::changed, progress.get(), [&] {
            // As the screen: read again until the page is full.
            const bool full = !peeks->seen.isEmpty() && peeks->seen.constLast().second >= 50;
            if (progress->value().stored > 0 && !peeks->peeking && !full) peekFirstPage(stack.repository, first, peeks);
        });
    wait(stack.repository->refreshChannels(std::nullopt));
    QObject::disconnect(following);
    const double loadMs = double(peeks->clock.nsecsElapsed()) / 1e6;
    const double rssLoaded = bench::rssMb();
    const double cpuMs = bench::processCpuMs() - cpuStart;
    while (peeks->peeking) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qsizetype full = wait(stack.repository->getChannelsPaginated(first, 50, 0, {})).size();
    double firstTilesMs = loadMs;
    double firstPageMs = loadMs;
    for (auto it = peeks->seen.crbegin(); it != peeks->seen.crend(); ++it) {
        if (it->second > 0) firstTilesMs = it->first;
        if (it->second >= full) firstPageMs = it->first;
    }
    const qint64 stored = wait(stack.database->customSelect("SELECT COUNT(*) AS n FROM channels WHERE profile_id = " +
                                                            QByteArray::number(id)))
                              .front()
                              .readInt("n");
    std::printf("  as a second profile beside %d channels, as the live screen loads it: categories (download and "
                "parse) %.0f ms, first tiles %.0f ms, first page of its first category (%lld rows) %.0f ms, whole "
                "list %.0f ms (cpu %.0f ms), %lld rows; resident size %.0f MB at the start, peak %.0f MB\n",
                rows, categoriesMs, firstTilesMs, static_cast<long long>(full), firstPageMs, loadMs, cpuMs,
                static_cast<long long>(stored), rssStart, bench::peakRssMb());
    std::printf("  resident size once the categories are read (the playlist's bytes kept by its client) %.0f MB, "
                "once the list is written %.0f MB\n",
                rssCategories, rssLoaded);
    return QString::asprintf("summary: kind=m3u rows=%d first_page_ms=%.0f first_tiles_ms=%.0f load_ms=%.0f "
                             "cpu_ms=%.0f rss_start_mb=%.0f peak_rss_mb=%.0f",
                             rows, firstPageMs, firstTilesMs, loadMs, cpuMs, rssStart, bench::peakRssMb())
        .toUtf8();
}

// The public playlists repeated to `rows` entries, each address written once; empty when there is none.
QByteArray playlistOf(const QString& folder, int rows, qsizetype* perCopyOut = nullptr) {
    const QByteArray once = bench::readPlaylist(folder);
    const qsizetype perCopy = M3uParser::_parseSync(QByteArrayView(once)).size();
    if (perCopyOut) *perCopyOut = perCopy;
    if (perCopy == 0) {
        std::fprintf(stderr, "no playlist entries in %s\n", qPrintable(folder));
        return {};
    }
    // Whole copies, then the first entries of one more up to `rows`.
    const int copies = int(rows / perCopy);
    QByteArray bytes = copies > 0 ? bench::repeated(once, copies) : QByteArray("#EXTM3U\n");
    {
        const qsizetype missing = rows - (rows / perCopy) * perCopy;
        const QList<M3uEntry> all = M3uParser::_parseSync(QByteArrayView(once));
        for (qsizetype i = 0; i < missing; ++i)
            bytes += "#EXTINF:-1 group-title=\"" + all[i].group.value_or(QString()).toUtf8() + "\"," +
                     all[i].name.toUtf8() + "\n" + all[i].streamUrl.toUtf8() + "\n";
    }
    return bench::withDistinctAddresses(bytes);
}

// The playlist added as a second profile, in a process of its own (this program run again with
// --second-profile): its memory counts from a heap that no earlier road has left anything in.
int secondProfileProcess(const QString& folder, int rows) {
    const QByteArray bytes = playlistOf(folder, rows);
    if (bytes.isEmpty()) return 1;
    bench::BodyServer server(bytes, "audio/x-mpegurl");
    const QByteArray summary = playlistAsSecondProfile(server.base() + "/playlist.m3u", rows);
    std::printf("%s\n", summary.constData());
    return 0;
}

// Runs the road above in a new process; prints what it prints but its summary, which it gives back.
QByteArray secondProfileRoad(const QString& folder, int rows) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {folder, "--rows", QString::number(rows), "--second-profile"});
    child.waitForFinished(-1);
    QByteArray summary;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("summary:")) summary = line;
        else if (!line.isEmpty()) std::printf("%s\n", line.constData());
    }
    return summary;
}

QByteArray playlistRoad(const QString& folder, int rows) {
    qsizetype perCopy = 0;
    const QByteArray bytes = playlistOf(folder, rows, &perCopy);
    if (bytes.isEmpty()) return {};
    bench::BodyServer server(bytes, "audio/x-mpegurl");
    const QString url = server.base() + "/playlist.m3u";

    // Step by step: download, then each step from the last byte on.
    {
        QTemporaryDir dir;
        Stack stack(dir.path());
        wait(stack.database->providerProfiles().getProfiles());
        StepTimer timer;
        const HttpResponse response = wait(stack.http->get(QUrl(url), answer_ceiling::forList()));
        const QByteArray download = timer.lap();
        timer.sum();
        const auto playlist = std::make_shared<const M3uPlaylist>(response.body);
        const QJsonArray categories = M3uProvider::buildCategories(*playlist);
        const QByteArray parse = timer.lap();
        const QList<ChannelModel> models = LiveRemoteDatasource::playlistChannels(playlist, std::nullopt);
        const QByteArray records = timer.lap();
        wait(stack.local->saveChannels(models, url, "", ""));
        const QByteArray saved = timer.lap();
        std::printf("playlist: %lld entries (%lld per copy of the public playlists), %.1f MB, %lld categories, %lld "
                    "distinct addresses (rows written)\n",
                    static_cast<long long>(playlist->size()), static_cast<long long>(perCopy), bytes.size() / 1e6,
                    static_cast<long long>(categories.size()), static_cast<long long>(models.size()));
        std::printf("  download: %s\n  entries' places and categories: %s, channel records: %s, rows made and "
                    "written: %s\n",
                    download.constData(), parse.constData(), records.constData(), saved.constData());
        std::printf("  last byte to last committed row: %s\n", timer.sum().constData());
    }
    // Whole, through the repository (the download included).
    {
        QTemporaryDir dir;
        Stack stack(dir.path());
        stack.activate(url, "", "", "m3u");
        wait(stack.database->providerProfiles().getProfiles());
        StepTimer timer;
        wait(stack.repository->refreshChannels(std::nullopt));
        std::printf("  whole refresh through the repository, download included: %s\n", timer.lap().constData());
    }
    return secondProfileRoad(folder, rows);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: live_catalogue_bench <playlist folder> [--rows N]\n");
        return 2;
    }
    const qsizetype at = args.indexOf("--rows");
    const int rows = at > 0 && at + 1 < args.size() ? std::max(1, args[at + 1].toInt()) : 200000;
    if (args.contains("--second-profile")) return secondProfileProcess(args[1], rows);
    std::printf("load average at the start: %s\n", bench::loadAverage().constData());
    const QByteArray summary = xtreamRoad(rows);
    const QByteArray playlistSummary = playlistRoad(args[1], rows);
    std::printf("load average at the end: %s\n", bench::loadAverage().constData());
    std::printf("%s\n", summary.constData());
    if (!playlistSummary.isEmpty()) std::printf("%s\n", playlistSummary.constData());
    return 0;
}
