// The home dashboard's load: from HomeStarted to the first ready state, over a catalogue of N channels (some
// watched) and M movies in progress, and again after a channel is watched (the next ready state showing it).
// Usage: home_bench [channels] [movies]   (default 200000 channels, 2000 movies in progress)

#include "core/database/app_database.h"
#include "core/database/live_queries.h"
#include "core/errors/error_zone.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/home/data/home_repository_impl.h"
#include "features/home/presentation/home_bloc.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <cstdlib>

namespace {

// QCoro's waitFor never returns when the task throws: the error is caught inside and ends the program.
QCoro::Task<> reporting(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        std::exit(1);
    }
}
void wait(QCoro::Task<>&& task) { QCoro::waitFor(reporting(std::move(task))); }

// Milliseconds until the controller's next state that `done` accepts.
double untilState(HomeBloc& bloc, const std::function<void()>& start,
                  const std::function<bool(const HomeState&)>& done) {
    QEventLoop loop;
    const auto connection = QObject::connect(&bloc, &HomeBloc::stateChanged, &loop, [&](const HomeState& s) {
        if (s.kind() == HomeState::Kind::error) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(s.message()));
            std::exit(1);
        }
        if (done(s)) loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    start();
    loop.exec();
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int channels = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int movies = argc > 2 ? QByteArray(argv[2]).toInt() : 2000;
    QTemporaryDir dir;
    Folders::setRoot(dir.path());
    auto db = std::make_shared<AppDatabase>(Clock::system());
    wait(db->open());

    // Seeded in SQL, row by row inside SQLite: one channel in a hundred was watched at some point.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    wait(db->customStatement(
        QByteArray("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ") +
        QByteArray::number(channels) +
        ") INSERT INTO channels (id, name, stream_url, category_id, is_favorite, last_watched, last_position) "
        "SELECT i, 'Chaîne ' || i, 'http://127.0.0.1:9/live/{cred}/{cred}/' || i || '.ts', 'cat' || (i % 200), 0, "
        "CASE WHEN i % 100 = 0 THEN " +
        QByteArray::number(now - 86400) + " - i END, 0 FROM n"));
    wait(db->customStatement(
        QByteArray("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ") +
        QByteArray::number(movies * 5) +
        ") INSERT INTO vod_items (id, name, stream_url, category_id, container_extension, rating, duration_secs, "
        "is_favorite, last_position) SELECT 'm' || i, 'Film ' || i, 'http://127.0.0.1:9/movie/{cred}/{cred}/' || i || "
        "'.mp4', 'vcat' || (i % 50), 'mp4', (i % 100) / 10.0, 5400, 0, CASE WHEN i < " +
        QByteArray::number(movies) + " THEN 61 + i ELSE 0 END FROM n"));

    auto prefs = std::make_shared<PreferencesStore>();
    auto viewers = std::make_shared<SubProfileService>();
    const HomeBloc::RecommendationSource none = [](QSet<QString>,
                                                   QStringList) -> QCoro::Task<QList<RecommendationSection>> {
        co_return QList<RecommendationSection>{};
    };
    const auto ready = [](const HomeState& s) { return s.kind() == HomeState::Kind::ready; };

    const int rounds = 20;
    double firstTotal = 0;
    double worst = 0;
    for (int round = 0; round < rounds; ++round) {
        HomeBloc bloc(std::make_shared<HomeRepositoryImpl>(db), prefs, none, viewers, nullptr, nullptr);
        const double ms = untilState(
            bloc, [&] { bloc.add(HomeStarted{}); }, ready);
        firstTotal += ms;
        worst = std::max(worst, ms);
    }
    std::printf("HomeStarted to first ready state, %d channels, %d movies in progress: mean %.1f ms, worst %.1f ms (%d "
                "rounds)\n",
                channels, movies, firstTotal / rounds, worst, rounds);

    HomeBloc bloc(std::make_shared<HomeRepositoryImpl>(db), prefs, none, viewers, nullptr, nullptr);
    untilState(
        bloc, [&] { bloc.add(HomeStarted{}); }, ready);
    // Watched in the same second, channels tie and fall back to name order under the row's cap of ten: more
    // rounds than that could push the newest one out of the row, and the bench would wait for it for ever.
    const int watchRounds = 10;
    double watchTotal = 0;
    for (int round = 0; round < watchRounds; ++round) {
        const QString id = QString::number(1 + round);
        watchTotal += untilState(
            bloc, [&] { launchGuarded(db->live().updateChannelLastWatched(id)); },
            [&](const HomeState& s) {
                for (const auto& c : s.recentChannels())
                    if (c.id == id) return true;
                return false;
            });
    }
    std::printf("A channel watched to the ready state that shows it: mean %.1f ms (%d rounds)\n",
                watchTotal / watchRounds, watchRounds);
    return 0;
}
