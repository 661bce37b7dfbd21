// The movie catalogue's refresh from a local Xtream Codes server: N "get_vod_streams" records downloaded,
// read on a pool thread and written in chunks of 200 rows, with the longest stretch the UI thread was held
// (a 1 ms timer on the UI thread notes the largest gap between its ticks). The server runs on a thread of
// its own, so its writes never count as the client's stalls. For comparison: the same list read on the
// calling thread.
//
//   vod_catalogue_bench [--rows N]   (default 200,000)

#include "bench_playlists.h"

#include "core/auth/active_profile_provider.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/database/app_database.h"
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

QByteArray vodStreams(int rows) {
    QByteArray out = "[";
    out.reserve(rows * 260);
    const int categories = std::max(1, rows / 400);
    for (int i = 0; i < rows; ++i) {
        if (i) out += ",\n";
        const QByteArray n = QByteArray::number(i);
        out += R"({"num":)" + n + R"(,"name":"Film )" + QByteArray::number((i * 7919) % rows) +
               R"( 2019","stream_type":"movie","stream_id":)" + QByteArray::number(500000 + i) +
               R"(,"stream_icon":"http://img.example/)" + n + R"(.jpg","rating":")" + QByteArray::number(i % 10) +
               R"(.5","added":"1700000000","category_id":")" + QByteArray::number(i % categories) +
               R"(","container_extension":"mkv"})";
    }
    out += "]";
    return out;
}

// Notes the largest gap between the ticks of a 1 ms timer on the thread that runs it.
class StallWatch {
public:
    StallWatch() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 stopMs() {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rows = 200000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);

    const QByteArray body = vodStreams(rows);
    QThread serverThread;
    serverThread.start();
    QObject anchor;
    anchor.moveToThread(&serverThread);
    std::unique_ptr<bench::BodyServer> server;
    QString base;
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            server = std::make_unique<bench::BodyServer>(body, "application/json");
            base = server->base();
        },
        Qt::BlockingQueuedConnection);
    std::printf("get_vod_streams: %d records, %.1f MB\n", rows, body.size() / 1e6);

    {
        QTemporaryDir dir;
        Folders::setRoot(dir.path());
        auto database = std::make_shared<AppDatabase>();
        auto prefs = std::make_shared<PreferencesStore>();
        auto secure = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
        auto profiles = std::make_shared<ActiveProfileProvider>(database, prefs, secure);
        auto http = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
        auto providers = std::make_shared<ProviderService>(http, std::make_shared<ActiveProfileSource>(profiles), prefs);
        auto repository = std::make_shared<VodRepositoryImpl>(std::make_shared<VodRemoteDatasource>(http, profiles, providers),
                                                              std::make_shared<VodLocalDatasource>(database), database, prefs);
        const qint64 id = QCoro::waitFor(database->insertProfile(ProfilesCompanion::insert("Bench", base, "korva", "s3cret", "xtream")));
        prefs->setInt("active_profile_id", int(id));

        {
            // What the machine itself costs the timer: the same watch over a second of idle event loop.
            StallWatch watch;
            QEventLoop idle;
            QTimer::singleShot(1000, &idle, &QEventLoop::quit);
            watch.start();
            idle.exec();
            std::printf("  idle baseline: longest gap %lld ms\n", static_cast<long long>(watch.stopMs()));
        }
        for (const char* round : {"into an empty table", "over the stored rows"}) {
            StallWatch watch;
            QElapsedTimer wall;
            watch.start();
            wall.start();
            QCoro::waitFor(repository->refreshVodItems(std::nullopt));
            const qint64 ms = wall.elapsed();
            std::printf("  refresh %s: %lld ms, longest UI-thread stall %lld ms\n", round, static_cast<long long>(ms),
                        static_cast<long long>(watch.stopMs()));
        }
        {
            auto remote = std::make_shared<VodRemoteDatasource>(http, profiles, providers);
            StallWatch watch;
            QElapsedTimer wall;
            watch.start();
            wall.start();
            const QList<VodItemModel> models = QCoro::waitFor(remote->getVodItems(std::nullopt));
            std::printf("  the list alone (download and reading): %lld ms, longest UI-thread stall %lld ms\n",
                        static_cast<long long>(wall.elapsed()), static_cast<long long>(watch.stopMs()));
        }
        {
            StallWatch watch;
            watch.start();
            ProfileData profile = QCoro::waitFor(profiles->requireActiveProfile());
            const QByteArray raw = QCoro::waitFor(xtream_catalogue::body(http, profile, "get_vod_streams", std::nullopt));
            std::printf("  the download alone: %.1f MB, longest UI-thread stall %lld ms\n", raw.size() / 1e6,
                        static_cast<long long>(watch.stopMs()));
        }
        const qint64 stored =
            QCoro::waitFor(database->customSelect("SELECT COUNT(*) AS n FROM vod_items")).front().readInt("n");
        std::printf("  rows stored: %lld\n", static_cast<long long>(stored));

        QElapsedTimer wall;
        wall.start();
        const QList<VodItemModel> read = xtream_catalogue::readListBody(body, &VodItemModel::fromJson, "[BENCH]");
        std::printf("  for comparison, the same list decoded and read on the calling thread: %lld ms (%lld records)\n",
                    static_cast<long long>(wall.elapsed()), static_cast<long long>(read.size()));
        Folders::setRoot({});
    }

    QMetaObject::invokeMethod(&anchor, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
