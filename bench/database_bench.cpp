// Database throughput: one batched upsert of N channels and N movies, then the reads the list screens make.
// Usage: database_bench [rows] [upsert-only]   (default 200000 rows; upsert-only stops after the first batch)

#include "core/database/app_database.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    const int categories = std::max(1, rows / 400);

    QTemporaryDir dir;
    Folders::setRoot(dir.path());
    AppDatabase db;
    wait(db.getProfiles()); // open and create the file outside the measurements

    QList<ChannelsCompanion> channels;
    channels.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const QString id = QString::number(100000 + i);
        channels << ChannelsCompanion::insert(id, QStringLiteral("Channel %1 HD").arg((i * 7919) % rows),
                                              QStringLiteral("http://provider.example:8080/live/{cred}/{cred}/") + id +
                                                  QStringLiteral(".m3u8"),
                                              QString::number(i % categories),
                                              std::optional<QString>(QStringLiteral("http://img.example/") + id + ".png"),
                                              std::optional<QString>(id + ".tv"));
    }
    QElapsedTimer timer;
    timer.start();
    wait(db.upsertChannels(channels));
    const double upsertSecs = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    wait(db.upsertChannels(channels)); // every row conflicts: the update path
    if (argc > 2 && qstrcmp(argv[2], "upsert-only") == 0) {
        std::printf("upsert channels, one batch: %.0f rows/s (%.3f s)\n", rows / upsertSecs, upsertSecs);
        return 0;
    }
    const double reupsertSecs = double(timer.nsecsElapsed()) / 1e9;

    const double pageMs = meanMs(200, [&](int i) {
        wait(db.getChannelsPaginated(QString::number(i % categories), 0));
    });
    const double deepPageMs = meanMs(50, [&](int i) { wait(db.getChannelsPaginated(std::nullopt, (i * 50) % rows)); });

    QList<VodItemsCompanion> movies;
    movies.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const QString id = QString::number(i);
        movies << VodItemsCompanion{.id = id,
                                    .name = QStringLiteral("Movie %1 (%2)").arg((i * 104729) % rows).arg(1950 + i % 75),
                                    .streamUrl = QStringLiteral("http://provider.example/movie/{cred}/{cred}/") + id + ".mkv",
                                    .coverUrl = std::optional<QString>(QStringLiteral("http://img.example/m") + id),
                                    .categoryId = QString::number(i % categories),
                                    .containerExtension = QStringLiteral("mkv"),
                                    .rating = std::optional<double>((i % 100) / 10.0)};
    }
    timer.restart();
    wait(db.upsertVodItems(movies));
    const double vodUpsertSecs = double(timer.nsecsElapsed()) / 1e9;
    // One movie in 100 has a resume position.
    wait(db.run([rows](DatabaseConnection& c) {
        c.execute("UPDATE vod_items SET last_position = (CAST(id AS INTEGER) % 7200) WHERE CAST(id AS INTEGER) % 100 = 0",
                  {}, tableBit(tables::vodItems));
        (void)rows;
    }));

    const char* terms[] = {"movie 12", "(19", "99", "zz", "Movie 4"};
    const double searchMs = meanMs(10, [&](int i) { wait(db.searchVodItems(QString::fromLatin1(terms[i % 5]))); });
    const auto continueStream = db.watchContinueWatching();
    const double continueMs = meanMs(100, [&](int) { wait(continueStream.first()); });

    std::printf("rows: %d (%d categories)\n", rows, categories);
    std::printf("upsert channels, one batch: %.0f rows/s (%.3f s)\n", rows / upsertSecs, upsertSecs);
    std::printf("upsert channels again (all conflicts): %.0f rows/s (%.3f s)\n", rows / reupsertSecs, reupsertSecs);
    std::printf("upsert movies, one batch: %.0f rows/s (%.3f s)\n", rows / vodUpsertSecs, vodUpsertSecs);
    std::printf("page of 50 channels of a category: %.3f ms\n", pageMs);
    std::printf("page of 50 channels, whole catalogue at growing offsets: %.3f ms\n", deepPageMs);
    std::printf("movie name search (LIKE, no limit): %.3f ms\n", searchMs);
    std::printf("continue-watching read: %.3f ms\n", continueMs);
    return 0;
}
