// Database throughput: one batched upsert of N channels, N movies and N series, then the reads the list screens
// make, and the global search from a query to its success state. Ends with one line:
//   summary: rows=N search1_ms=A deep_page_ms=B continue_ms=C read_during_write_ms=D toggle_ms=E
// search1_ms: a one-letter search that every name holds, query to success state (the three kinds);
// deep_page_ms: a page of 50 of all channels by name, scrolling on past 90 % of the catalogue;
// continue_ms: the continue-watching read; read_during_write_ms: the slowest of a few category pages asked
// while a batch rewrites every channel; toggle_ms: one favourite flag inverted and committed.
// Usage: database_bench [rows] [upsert-only|quick-check]   (default 226000 rows; upsert-only stops after the
// first batch, quick-check times the page check of the filled file after it)

#include "bench_playlists.h"

#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"
#include "features/live/data/live_repository_impl.h"
#include "features/search/presentation/search_bloc.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_repository_impl.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_repository_impl.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <class T>
T wait(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
void wait(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

// Mean time of `rounds` calls, in milliseconds.
template <class F>
double meanMs(int rounds, F&& call) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) call(i);
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

// Milliseconds from the start of a query's handling (its loading state, after the debounce) to its success
// state, median of `rounds`.
double searchToSuccessMs(SearchBloc& bloc, const QString& query, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        bloc.add(SearchCleared{});
        QElapsedTimer timer;
        QEventLoop loop;
        const auto connection = QObject::connect(&bloc, &SearchBloc::stateChanged, &loop, [&](const SearchState& s) {
            if (s.kind() == SearchState::Kind::loading) timer.start();
            else if (s.kind() != SearchState::Kind::idle) loop.quit();
        });
        bloc.add(SearchQueryChanged{query});
        loop.exec();
        QObject::disconnect(connection);
        if (bloc.state().kind() != SearchState::Kind::success) {
            std::printf("search for %s failed: %s\n", qPrintable(query), qPrintable(bloc.state().message()));
            return -1;
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 226000;
    const int categories = std::max(1, rows / 400);

    QTemporaryDir dir;
    Folders::setRoot(dir.path());
    AppDatabase db;
    wait(db.providerProfiles().getProfiles()); // open and create the file outside the measurements

    QList<ChannelsCompanion> channels;
    channels.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const QString id = QString::number(100000 + i);
        channels << ChannelsCompanion::insert(
            id, QStringLiteral("Channel %1 HD").arg((qint64(i) * 7919) % rows),
            QStringLiteral("http://provider.example:8080/live/{cred}/{cred}/") + id + QStringLiteral(".m3u8"),
            QString::number(i % categories),
            std::optional<QString>(QStringLiteral("http://img.example/") + id + ".png"),
            std::optional<QString>(id + ".tv"));
    }
    QElapsedTimer timer;
    timer.start();
    wait(db.live().upsertChannels(channels));
    const double upsertSecs = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    wait(db.live().upsertChannels(channels)); // every row conflicts: the update path
    if (argc > 2 && qstrcmp(argv[2], "quick-check") == 0) {
        // What checking the file's pages at every start would cost once the catalogue is this large.
        timer.restart();
        const auto verdict = wait(db.customSelect("PRAGMA quick_check"));
        const double checkMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("quick_check over %d channels: %.1f ms (%s)\n", rows, checkMs,
                    verdict.empty() ? "no answer" : qPrintable(verdict.front().readString("quick_check")));
        return 0;
    }
    if (argc > 2 && qstrcmp(argv[2], "upsert-only") == 0) {
        std::printf("upsert channels, one batch: %.0f rows/s (%.3f s)\n", rows / upsertSecs, upsertSecs);
        return 0;
    }
    const double reupsertSecs = double(timer.nsecsElapsed()) / 1e9;

    const double pageMs =
        meanMs(200, [&](int i) { wait(db.live().getChannelsPaginated(QString::number(i % categories), 0)); });
    const double deepPageMs =
        meanMs(50, [&](int i) { wait(db.live().getChannelsPaginated(std::nullopt, (i * 50) % rows)); });
    // The list screen scrolling on deep in the catalogue: one page asked cold, then the ones after it.
    const QSet<QString> hidden{QStringLiteral("hidden")};
    const qint64 deepStart = (qint64(rows) * 9 / 10) / 50 * 50;
    timer.restart();
    wait(db.live().getChannelsPaginated(std::nullopt, deepStart, hidden));
    const double coldDeepPageMs = double(timer.nsecsElapsed()) / 1e6;
    const double scrollDeepPageMs = meanMs(
        20, [&](int i) { wait(db.live().getChannelsPaginated(std::nullopt, deepStart + 50 * (i + 1), hidden)); });
    const double toggleMs =
        meanMs(100, [&](int i) { wait(db.live().invertChannelFavorite(QString::number(100000 + i % 50))); });
    // Category pages asked while one batch rewrites every channel.
    double readDuringWriteMs = 0;
    {
        QList<ChannelsCompanion> renamed = channels;
        for (auto& row : renamed) row.name = row.name.value() + QStringLiteral(" +");
        QElapsedTimer writeTimer;
        writeTimer.start();
        auto write = db.live().upsertChannels(std::move(renamed));
        QThread::msleep(50); // the writer is into the batch
        for (int i = 0; i < 5; ++i) {
            timer.restart();
            wait(db.live().getChannelsPaginated(QString::number((i * 37) % categories), 0, hidden));
            readDuringWriteMs = std::max(readDuringWriteMs, double(timer.nsecsElapsed()) / 1e6);
        }
        const double readsDoneMs = double(writeTimer.nsecsElapsed()) / 1e6;
        wait(std::move(write));
        std::printf("reads during a batch of %d rows: slowest %.3f ms (reads done at %.0f ms, batch done at %.0f ms)\n",
                    rows, readDuringWriteMs, readsDoneMs, double(writeTimer.nsecsElapsed()) / 1e6);
    }

    QList<VodItemsCompanion> movies;
    movies.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const QString id = QString::number(i);
        movies << VodItemsCompanion{
            .id = id,
            .name = QStringLiteral("Movie %1 (%2)").arg((qint64(i) * 104729) % rows).arg(1950 + i % 75),
            .streamUrl = QStringLiteral("http://provider.example/movie/{cred}/{cred}/") + id + ".mkv",
            .coverUrl = std::optional<QString>(QStringLiteral("http://img.example/m") + id),
            .categoryId = QString::number(i % categories),
            .containerExtension = QStringLiteral("mkv"),
            .rating = std::optional<double>((i % 100) / 10.0)};
    }
    timer.restart();
    wait(db.catalogue().upsertVodItems(movies));
    const double vodUpsertSecs = double(timer.nsecsElapsed()) / 1e9;
    // One movie in 100 has a resume position.
    wait(db.run([rows](DatabaseConnection& c) {
        c.execute(
            "UPDATE vod_items SET last_position = (CAST(id AS INTEGER) % 7200) WHERE CAST(id AS INTEGER) % 100 = 0", {},
            tableBit(tables::vodItems));
        (void)rows;
    }));

    const char* terms[] = {"movie 12", "(19", "99", "zz", "Movie 4"};
    const double searchMs =
        meanMs(10, [&](int i) { wait(db.catalogue().searchVodItems(QString::fromLatin1(terms[i % 5]))); });
    const auto continueStream = db.catalogue().watchContinueWatching();
    const double continueMs = meanMs(100, [&](int) { wait(continueStream.first()); });
    const auto continueOutside = db.catalogue().watchContinueWatching(QSet<QString>{QStringLiteral("hidden")});
    const double continueOutsideMs = meanMs(100, [&](int) { wait(continueOutside.first()); });

    QList<SeriesItemsCompanion> shows;
    shows.reserve(rows);
    for (int i = 0; i < rows; ++i)
        shows << SeriesItemsCompanion{
            .id = QString::number(i),
            .name = QStringLiteral("Series %1 S%2").arg((qint64(i) * 7907) % rows).arg(1 + i % 12),
            .coverUrl = std::optional<QString>(QStringLiteral("http://img.example/s") + QString::number(i)),
            .categoryId = QString::number(i % categories)};
    timer.restart();
    wait(db.catalogue().upsertSeriesItems(shows));
    const double seriesUpsertSecs = double(timer.nsecsElapsed()) / 1e9;

    // The global search through the real repositories of a provider profile, as the search screen runs it.
    auto database = std::shared_ptr<AppDatabase>(&db, [](AppDatabase*) {});
    auto preferences = std::make_shared<PreferencesStore>();
    const qint64 profileId = wait(db.providerProfiles().insertProfile(ProfilesCompanion::insert(
        QStringLiteral("Bench"), QStringLiteral("http://provider.example:8080"), QStringLiteral("u"), QString())));
    preferences->setInt(QStringLiteral("active_profile_id"), int(profileId));
    auto profiles = std::make_shared<ActiveProfileProvider>(database, preferences, nullptr);
    auto live = std::make_shared<LiveRepositoryImpl>(std::make_shared<LiveRemoteDatasource>(nullptr, profiles, nullptr),
                                                     std::make_shared<LiveLocalDatasource>(database), profiles,
                                                     database, preferences);
    auto vod = std::make_shared<VodRepositoryImpl>(nullptr, std::make_shared<VodLocalDatasource>(database), database,
                                                   preferences);
    auto series = std::make_shared<SeriesRepositoryImpl>(nullptr, std::make_shared<SeriesLocalDatasource>(database),
                                                         database, preferences);
    SearchBloc bloc(SearchBloc::Dependencies{live, series, vod, preferences, Clock::system(), nullptr});
    // One letter every name holds: all 3 x N rows come back.
    const double oneLetterMs = searchToSuccessMs(bloc, QStringLiteral("e"), 5);
    // A letter only some names hold.
    const double rareLetterMs = searchToSuccessMs(bloc, QStringLiteral("x"), 5);
    const double threeLetterMs = searchToSuccessMs(bloc, QStringLiteral("123"), 5);
    const QString e = QStringLiteral("e");
    const QSet<QString> none;
    const double channels1Ms = meanMs(5, [&](int) { wait(live->searchChannels(e, none)); });
    const double movies1Ms = meanMs(5, [&](int) { wait(vod->search(e, none)); });
    const double series1Ms = meanMs(5, [&](int) { wait(series->search(e, none)); });
    const QString three = QStringLiteral("123");
    const double channels3Ms = meanMs(10, [&](int) { wait(live->searchChannels(three)); });
    const double movies3Ms = meanMs(10, [&](int) { wait(vod->search(three)); });
    const double series3Ms = meanMs(10, [&](int) { wait(series->search(three)); });
    const size_t found3 =
        wait(live->searchChannels(three)).size() + wait(vod->search(three)).size() + wait(series->search(three)).size();

    std::printf("rows: %d (%d categories)\n", rows, categories);
    std::printf("upsert channels, one batch: %.0f rows/s (%.3f s)\n", rows / upsertSecs, upsertSecs);
    std::printf("upsert channels again (all conflicts): %.0f rows/s (%.3f s)\n", rows / reupsertSecs, reupsertSecs);
    std::printf("upsert movies, one batch: %.0f rows/s (%.3f s)\n", rows / vodUpsertSecs, vodUpsertSecs);
    std::printf("page of 50 channels of a category: %.3f ms\n", pageMs);
    std::printf("page of 50 channels, whole catalogue at growing offsets: %.3f ms\n", deepPageMs);
    std::printf("movie name search (LIKE, no limit): %.3f ms\n", searchMs);
    std::printf("continue-watching read: %.3f ms, without a hidden category: %.3f ms\n", continueMs, continueOutsideMs);
    std::printf("page of 50 channels at offset %lld, asked cold: %.3f ms; the 20 pages after it: %.3f ms each\n",
                static_cast<long long>(deepStart), coldDeepPageMs, scrollDeepPageMs);
    std::printf("favourite flag inverted and committed: %.3f ms\n", toggleMs);
    std::printf("upsert series, one batch: %.0f rows/s (%.3f s)\n", rows / seriesUpsertSecs, seriesUpsertSecs);
    std::printf("search \"e\" (every row of the three kinds) query to success: %.3f ms\n", oneLetterMs);
    std::printf("search \"x\" (one letter, some rows) query to success: %.3f ms\n", rareLetterMs);
    std::printf("search \"123\" (%zu rows) query to success: %.3f ms\n", found3, threeLetterMs);
    std::printf("search \"123\" per kind: channels %.3f ms, movies %.3f ms, series %.3f ms\n", channels3Ms, movies3Ms,
                series3Ms);
    std::printf("search \"e\" per kind: channels %.3f ms, movies %.3f ms, series %.3f ms\n", channels1Ms, movies1Ms,
                series1Ms);
    std::printf("load average: %s\n", bench::loadAverage().constData());
    std::printf("summary: rows=%d search1_ms=%.1f deep_page_ms=%.2f continue_ms=%.2f read_during_write_ms=%.1f "
                "toggle_ms=%.2f\n",
                rows, oneLetterMs, scrollDeepPageMs, continueOutsideMs, readDuringWriteMs, toggleMs);
    return 0;
}
