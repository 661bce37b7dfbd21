// The home dashboard's load: from HomeStarted to the first ready state, over a catalogue of N channels (some
// watched) and M movies in progress, and again after a channel is watched (the next ready state).
// Usage: home_bench [channels] [movies]   (default 200000 channels, 2000 movies in progress)

#include "core/database/app_database.h"
#include "core/errors/error_zone.h"
#include "core/sub_profile/sub_profile_service.h"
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

namespace {

void wait(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

// Milliseconds until the controller's next state that `done` accepts.
double untilState(HomeBloc& bloc, const std::function<void()>& start, const std::function<bool(const HomeState&)>& done) {
    QEventLoop loop;
    const auto connection = QObject::connect(&bloc, &HomeBloc::stateChanged, &loop, [&](const HomeState& s) {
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

    const QDateTime now = QDateTime::currentDateTime();
    QList<ChannelsCompanion> channelRows;
    channelRows.reserve(channels);
    for (int i = 0; i < channels; ++i) {
        auto row = ChannelsCompanion::insert(QString::number(i), QStringLiteral("Chaîne %1").arg(i),
                                             QStringLiteral("http://127.0.0.1:9/live/{cred}/{cred}/%1.ts").arg(i),
                                             QStringLiteral("cat%1").arg(i % 200));
        // One channel in a hundred was watched at some point.
        if (i % 100 == 0) row.lastWatched = std::optional<QDateTime>(now.addSecs(-i));
        channelRows << row;
    }
    wait(db->upsertChannels(channelRows));
    QList<VodItemsCompanion> movieRows;
    for (int i = 0; i < movies * 5; ++i) {
        VodItemsCompanion row;
        row.id = QStringLiteral("m%1").arg(i);
        row.name = QStringLiteral("Film %1").arg(i);
        row.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/{cred}/{cred}/%1.mp4").arg(i);
        row.categoryId = QStringLiteral("vcat%1").arg(i % 50);
        row.containerExtension = QStringLiteral("mp4");
        row.rating = std::optional<double>((i % 100) / 10.0);
        row.durationSecs = std::optional<qint64>(5400);
        row.lastPosition = i < movies ? 61 + i : 0;
        movieRows << row;
    }
    wait(db->upsertVodItems(movieRows));

    auto prefs = std::make_shared<PreferencesStore>();
    auto viewers = std::make_shared<SubProfileService>();
    const HomeBloc::RecommendationSource none = [](QSet<QString>, QStringList) -> QCoro::Task<QList<RecommendationSection>> {
        co_return QList<RecommendationSection>{};
    };
    const auto ready = [](const HomeState& s) { return s.kind() == HomeState::Kind::ready; };

    const int rounds = 20;
    double firstTotal = 0;
    double worst = 0;
    for (int round = 0; round < rounds; ++round) {
        HomeBloc bloc(db, prefs, none, viewers, nullptr, nullptr);
        const double ms = untilState(bloc, [&] { bloc.add(HomeStarted{}); }, ready);
        firstTotal += ms;
        worst = std::max(worst, ms);
    }
    std::printf("HomeStarted to first ready state, %d channels, %d movies in progress: mean %.1f ms, worst %.1f ms (%d rounds)\n",
                channels, movies, firstTotal / rounds, worst, rounds);

    HomeBloc bloc(db, prefs, none, viewers, nullptr, nullptr);
    untilState(bloc, [&] { bloc.add(HomeStarted{}); }, ready);
    double watchTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString id = QString::number(1 + round);
        watchTotal += untilState(bloc, [&] { launchGuarded(db->updateChannelLastWatched(id)); },
                                 [&](const HomeState& s) { return !s.recentChannels().isEmpty() && s.recentChannels().first().id == id; });
    }
    std::printf("A channel watched to the ready state that shows it first: mean %.1f ms (%d rounds)\n", watchTotal / rounds, rounds);
    return 0;
}
