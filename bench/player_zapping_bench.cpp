// Zapping between two live channels: from the selection (a PlayerArgs, its address resolved, `play`) to
// the first frame of the new channel, 20 zaps each way of showing it:
//   decoded: headless (no video output), up to the engine's first frame of the new load;
//   drawn:   through the video item in a window (run under Xvfb), up to the first frame swapped after it.
// The channels are an HLS stream (1 s segments) and an MPEG-TS stream that ffmpeg makes at start and a
// local server serves; the zaps go from one to the other. Then 200 more zaps measure memory: each draws
// through a new video item, as each channel opened in the app gets a new player screen (headless when
// there is no display), and the resident memory after the 200th is compared with that after the 10th.
// With a display, the whole application then zaps as a user does: signed in to a local panel with a long
// live list, on the Live page, each zap moves a line of tiles down to a channel not watched yet, opens the
// app's own player page over it and goes back; 10 zaps warm it up, then `--channels` more (default 500),
// and the median resident memory of the last ten is compared with that of the first ten.
// The last line is the decoded figures and the growth of the application's run (of the player core
// alone without a display):
//   summary: zaps=N median_ms=A p95_ms=B rss_growth_mb=C
//
//   player_zapping_bench [--zaps N] [--channels M] [--app-only]
//   (default 20 and 500; "drawn" and the application's run need a display, e.g. xvfb-run)

#include "bench_playlists.h"

#include "core/player/mpv_player.h"
#include "core/player/player_manager.h"
#include "core/services/stream_resolver.h"
#include "core/state/player_args.h"
#include "features/player/presentation/mpv_video_item.h"
#include "platform/clock.h"
#include "platform/freed_memory.h"
#include "platform/preferences_store.h"
#include "support/quick_whole_app.h"

#include <QDir>
#include <QColor>
#include <QUrlQuery>
#include <QUrl>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QImage>
#include <QFileInfo>
#include <QDateTime>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <functional>
#include <optional>
#include <vector>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// One answer per connection on 127.0.0.1: `respond` gets each request's head once, writes the whole answer,
// and the connection closes after it.
class LoopbackServer {
public:
    using Respond = std::function<void(QTcpSocket*, const QByteArray& head)>;
    explicit LoopbackServer(Respond respond) : respond_(std::move(respond)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void answer(QTcpSocket* socket) {
        const QByteArray head = socket->peek(8192);
        if (!head.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
        socket->readAll();
        socket->setProperty("answered", true);
        respond_(socket, head);
        socket->disconnectFromHost();
    }

    Respond respond_;
    QTcpServer server_;
};

// Serves the files of one folder by name on 127.0.0.1.
class FolderServer {
public:
    explicit FolderServer(QString folder)
        : folder_(std::move(folder)),
          server_([this](QTcpSocket* socket, const QByteArray& head) { answer(socket, head); }) {}
    QString base() const { return server_.base(); }

private:
    void answer(QTcpSocket* socket, const QByteArray& head) {
        const QByteArray name = head.split(' ').value(1).mid(1);
        QFile file(QDir(folder_).filePath(QString::fromLatin1(name)));
        if (name.contains("..") || !file.open(QIODevice::ReadOnly)) {
            socket->write("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        } else {
            const QByteArray body = file.readAll();
            const QByteArray type = name.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    QString folder_;
    LoopbackServer server_;
};

// `hls`: a playlist of 1 s segments, else one MPEG-TS file.
bool makeChannel(const QString& folder, const QString& name, const char* pattern, bool hls) {
    QStringList args{"-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     QString::fromLatin1(pattern),
                     "-f",
                     "lavfi",
                     "-i",
                     "sine=frequency=440:duration=60",
                     "-c:v",
                     "libx264",
                     "-preset",
                     "ultrafast",
                     "-g",
                     "25",
                     "-pix_fmt",
                     "yuv420p",
                     "-c:a",
                     "aac",
                     "-shortest"};
    if (hls) {
        args << "-f"
             << "hls"
             << "-hls_time"
             << "1"
             << "-hls_list_size"
             << "0"
             << "-hls_segment_filename" << QDir(folder).filePath(name + "_%d.ts")
             << QDir(folder).filePath(name + ".m3u8");
    } else {
        args << "-f"
             << "mpegts" << QDir(folder).filePath(name + ".ts");
    }
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitCode() == 0;
}

bool spin(const std::function<bool()>& done, int limitMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// One zap: from the selection to the first frame; milliseconds, or -1 when no frame came.
double zap(PlayerManager& manager, StreamResolver& resolver, const PlayerArgs& args, QQuickWindow* window) {
    QElapsedTimer timer;
    timer.start();
    bool frame = false;
    bool swapped = false;
    QObject guard;
    QObject::connect(&manager, &PlayerManager::firstFrame, &guard, [&] { frame = true; });
    if (window) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &guard, [&] { swapped = swapped || frame; });
    }
    const auto selected = PlayerArgs::fromVariant(args.toVariant());
    const QString address = QCoro::waitFor(resolver.resolve(selected->streamUrl));
    QCoro::waitFor(manager.play(address));
    if (!spin([&] { return window ? swapped : frame; })) return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

std::vector<double> run(const char* label, PlayerManager& manager, const std::vector<PlayerArgs>& channels, int zaps,
                        QQuickWindow* window) {
    StreamResolver resolver(nullptr);
    zap(manager, resolver, channels[1], window); // warm-up: the first open also starts the decoders
    std::vector<double> times;
    for (int i = 0; i < zaps; ++i) {
        const double ms = zap(manager, resolver, channels[i % 2], window);
        if (ms < 0) {
            std::printf("%s: zap %d gave no frame\n", label, i + 1);
            return {};
        }
        times.push_back(ms);
    }
    std::printf("%-8s %d zaps: median %.1f ms, p95 %.1f ms, min %.1f ms, max %.1f ms\n", label, zaps,
                percentile(times, 0.5), percentile(times, 0.95), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
    QCoro::waitFor(manager.stop());
    return times;
}

// The resident memory of this process, in MiB.
double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.value(1).toDouble();
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

constexpr int kMemoryZaps = 200;
constexpr int kMemoryBaseline = 10;

// The growth of resident memory between the 10th and the 200th zap, in MiB; none when a zap gave no
// frame. With a window, each zap gets a new video item and the one before goes, as with player screens.
std::optional<double> memoryGrowth(PlayerManager& manager, const std::vector<PlayerArgs>& channels,
                                   QQuickWindow* window) {
    StreamResolver resolver(nullptr);
    std::unique_ptr<MpvVideoItem> item;
    double baseline = 0;
    for (int i = 1; i <= kMemoryZaps; ++i) {
        if (window) {
            item.reset();
            item = std::make_unique<MpvVideoItem>(window->contentItem());
            item->setSize(QSizeF(window->width(), window->height()));
            item->setPlayer(manager.player());
        }
        if (zap(manager, resolver, channels[i % 2], window) < 0) {
            std::printf("memory: zap %d gave no frame\n", i);
            return std::nullopt;
        }
        if (i == kMemoryBaseline) baseline = residentMb();
    }
    const double growth = residentMb() - baseline;
    std::printf("memory   %d zaps (%s): %.1f MiB after the %dth, %.1f MiB after the %dth\n", kMemoryZaps,
                window ? "a video item each" : "headless", baseline, kMemoryBaseline, baseline + growth, kMemoryZaps);
    item.reset();
    QCoro::waitFor(manager.stop());
    return growth;
}

// An Xtream Codes panel on 127.0.0.1 with a live list of `channels` channels in one category, each with its
// own stream address (all answering the same MPEG-TS file), its own logo and its own guide, as a
// provider's list has them.
class LivePanel {
public:
    static constexpr const char* kUser = "zap";
    static constexpr const char* kPassword = "zap";

    LivePanel(int channels, QByteArray media)
        : channels_(channels),
          media_(std::move(media)),
          server_([this](QTcpSocket* socket, const QByteArray& head) { answer(socket, head); }) {}
    QString base() const { return server_.base(); }

private:
    void answer(QTcpSocket* socket, const QByteArray& head) {
        const QUrl url(base() + QString::fromLatin1(head.split(' ').value(1)));
        const QUrlQuery query(url);
        const QString path = url.path();
        QByteArray type = "application/json";
        QByteArray body;
        int status = 200;
        if (path == QLatin1String("/player_api.php")) {
            body = api(query.queryItemValue("action"), query.queryItemValue("stream_id"));
        } else if (path.startsWith(QLatin1String("/live/"))) {
            type = "video/mp2t";
            body = media_;
        } else if (path.startsWith(QLatin1String("/logo/"))) {
            type = "image/png";
            body = logo(QFileInfo(path).baseName().toInt());
        } else {
            status = 404;
        }
        socket->write(
            "HTTP/1.1 " + QByteArray(status == 200 ? "200 OK" : "404 Not Found") + "\r\nContent-Type: " + type +
            "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    QByteArray api(const QString& action, const QString& streamId) const {
        if (action.isEmpty()) {
            return R"({"user_info":{"username":"zap","password":"zap","message":"","auth":1,"status":"Active",)"
                   R"("exp_date":"1893456000","is_trial":"0","active_cons":"0","created_at":"1700000000",)"
                   R"("max_connections":"1","allowed_output_formats":["ts"]},"server_info":{"url":"127.0.0.1",)"
                   R"("port":"80","https_port":"443","server_protocol":"http","timezone":"UTC"}})";
        }
        if (action == QLatin1String("get_live_categories")) {
            return R"([{"category_id":"1","category_name":"Chaînes","parent_id":0}])";
        }
        if (action == QLatin1String("get_live_streams")) {
            QJsonArray list;
            for (int i = 1; i <= channels_; ++i) {
                list.append(QJsonObject{{"num", i},
                                        {"name", QStringLiteral("Chaîne %1").arg(i)},
                                        {"stream_type", "live"},
                                        {"stream_id", i},
                                        {"stream_icon", base() + QStringLiteral("/logo/%1.png").arg(i)},
                                        {"epg_channel_id", QStringLiteral("chaine%1.fr").arg(i)},
                                        {"added", "1700000000"},
                                        {"category_id", "1"},
                                        {"tv_archive", 0}});
            }
            return QJsonDocument(list).toJson(QJsonDocument::Compact);
        }
        if (action == QLatin1String("get_short_epg")) {
            // The programme on now and the next one, around the clock.
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            QJsonArray listings;
            for (int i = 0; i < 2; ++i) {
                const qint64 start = now - 1800 + i * 3600;
                const QString title = QStringLiteral("Émission %1 de la chaîne %2").arg(i + 1).arg(streamId);
                listings.append(QJsonObject{{"id", QString::number(i + 1)},
                                            {"epg_id", streamId},
                                            {"title", QString::fromLatin1(title.toUtf8().toBase64())},
                                            {"description", QString::fromLatin1(QByteArray(200, 'x').toBase64())},
                                            {"lang", "fr"},
                                            {"channel_id", QStringLiteral("chaine%1.fr").arg(streamId)},
                                            {"start_timestamp", QString::number(start)},
                                            {"stop_timestamp", QString::number(start + 3600)}});
            }
            return QJsonDocument(QJsonObject{{"epg_listings", listings}}).toJson(QJsonDocument::Compact);
        }
        return "[]";
    }

    // A 400 px square of the channel's own colour, as channel logos are.
    static QByteArray logo(int channel) {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(channel * 37 % 360, 160 + channel % 96, 120 + channel % 136));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    int channels_;
    QByteArray media_;
    LoopbackServer server_;
};

constexpr int kAppWarmUp = 10;
constexpr size_t kAppWindow = 10;

// The application's run: signed in to a panel with a long live list, the Live page zaps as a user does
// with Down and Return: each zap scrolls its list one line of tiles down to a channel not watched yet,
// opens it (the page's own `openChannel`: a push of "/player" with its arguments) up to the first frame,
// and goes back. The growth of resident memory over `zaps` channels after the warm-up, in MiB; none when
// the application did not start or a zap gave no frame.
std::optional<double> appMemoryGrowth(const QByteArray& media, int zaps) {
    // Lines of up to eight tiles, one line per zap, and some lines more for the page's lookahead.
    LivePanel panel((kAppWarmUp + zaps + 20) * 8, media);
    WholeApp app;
    const auto failed = [](const char* what) {
        std::printf("app: %s\n", what);
        return std::nullopt;
    };
    if (!app.start()) return failed("the application did not start");
    if (const auto live = app.openLiveAsXtream(panel.base(), LivePanel::kUser, LivePanel::kPassword); !live)
        return failed(live.message());
    PlayerManager* manager = serviceLocator().get<PlayerManager>().get();
    QQuickItem* liveScreen = app.page();
    auto* controller = liveScreen->property("controller").value<QObject*>();
    const auto view = [&app]() -> QQuickItem* {
        QQuickItem* grid = app.find("channelGrid");
        return grid ? grid : app.find("channelList");
    };
    if (!spin([&] { return view() && view()->property("count").toInt() > 0; }, 60000))
        return failed("the live list did not load");
    const int line = std::max(1, controller->property("columns").toInt());

    std::vector<double> times;
    std::vector<double> resident;
    for (int i = 1; i <= kAppWarmUp + zaps; ++i) {
        // Down: the next line of tiles, scrolled into view (further pages load as it nears the end).
        const int row = (i - 1) * line;
        QMetaObject::invokeMethod(view(), "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4 /* Contain */));
        const auto argsOf = [&] {
            QVariant args;
            QMetaObject::invokeMethod(controller, "playerArgs", Q_RETURN_ARG(QVariant, args), Q_ARG(int, row));
            return args;
        };
        if (!spin([&] {
                QMetaObject::invokeMethod(view(), "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4));
                return argsOf().isValid();
            })) {
            std::printf("app: row %d did not load\n", row);
            return std::nullopt;
        }
        QElapsedTimer timer;
        timer.start();
        bool frame = false;
        QObject guard;
        QObject::connect(manager, &PlayerManager::firstFrame, &guard, [&] { frame = true; });
        // Return, from the event loop as a key press is: what the page change leaves to be deleted later is
        // then deleted once the loop comes back to its level, as in the app.
        QTimer::singleShot(0, liveScreen, [liveScreen, row] {
            QMetaObject::invokeMethod(liveScreen, "openChannel", Q_ARG(QVariant, row));
        });
        if (!spin([&] { return frame; }) || !app.shows("playerScreen")) {
            std::printf("app: zap %d (row %d) gave no frame\n", i, row);
            return std::nullopt;
        }
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        // Escape.
        QTimer::singleShot(0, app.router, [&app] { app.router->pop(); });
        if (!spin([&] { return app.shows("liveScreen"); })) return failed("the Live page did not come back");
        if (i > kAppWarmUp) times.push_back(ms);
        if (i >= kAppWarmUp) resident.push_back(residentMb());
    }
    // The application's resident size swings by MiBs from one zap to the next (the engine's cache of the
    // channel just left, the page just gone, the script heap before a collection): one reading at each end
    // would measure the swing, so the medians of the first and the last ten readings measure the trend.
    const auto window = [&resident](size_t from) {
        return percentile(std::vector<double>(resident.begin() + from, resident.begin() + from + kAppWindow), 0.5);
    };
    const double baseline = window(0);
    const double growth = window(resident.size() - kAppWindow) - baseline;
    std::printf("app      %d zaps: median %.1f ms, p95 %.1f ms (to the first frame)\n", zaps, percentile(times, 0.5),
                percentile(times, 0.95));
    std::printf("memory   %d zaps (the app's player page, a channel each, lines of %d tiles): median %.1f MiB "
                "after the %dth, %.1f MiB after %d more\n",
                zaps, line, baseline, kAppWarmUp, baseline + growth, zaps);
    return growth;
}

} // namespace

int main(int argc, char** argv) {
    freed_memory::limitHeaps(); // as the application's main does
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    int zaps = 20;
    int distinct = 500;
    const QStringList args = app.arguments();
    if (const auto i = args.indexOf("--zaps"); i > 0 && i + 1 < args.size()) zaps = args[i + 1].toInt();
    if (const auto i = args.indexOf("--channels"); i > 0 && i + 1 < args.size())
        distinct = std::max(int(kAppWindow), args[i + 1].toInt());
    // Only the application's run, to look into its memory (e.g. under heaptrack); no summary then.
    const bool appOnly = args.contains("--app-only");

    QTemporaryDir folder;
    if (!makeChannel(folder.path(), "one", "smptebars=size=1280x720:rate=25:duration=60", true) ||
        !makeChannel(folder.path(), "two", "testsrc2=size=1280x720:rate=25:duration=60", false)) {
        std::printf("ffmpeg could not make the channels\n");
        return 1;
    }
    FolderServer server(folder.path());
    std::vector<PlayerArgs> channels(2);
    channels[0].streamUrl = server.base() + "/one.m3u8";
    channels[0].isLive = true;
    channels[1].streamUrl = server.base() + "/two.ts";
    channels[1].isLive = true;
    // As the Live page hands them to the player: a channel of the catalogue, with its guide strip.
    for (int i = 0; i < 2; ++i) {
        channels[i].channelId = QString::number(i + 1);
        channels[i].title = QStringLiteral("Channel %1").arg(i + 1);
    }
    std::printf("load %s\n", bench::loadAverage().constData());

    if (appOnly) {
        QFile media(QDir(folder.path()).filePath("two.ts"));
        return media.open(QIODevice::ReadOnly) && appMemoryGrowth(media.readAll(), distinct) ? 0 : 1;
    }
    auto preferences = std::make_shared<PreferencesStore>();
    std::vector<double> decoded;
    std::optional<double> growth;
    const bool display = QGuiApplication::platformName() != QLatin1String("offscreen");
    {
        PlayerManager headless(preferences, Clock::system(), [](const EngineConfig& config) {
            EngineConfig c = config;
            c.videoOutput = "null";
            c.audioOutput = "null";
            return std::make_unique<MpvPlayer>(c);
        });
        decoded = run("decoded", headless, channels, zaps, nullptr);
        if (!display) growth = memoryGrowth(headless, channels, nullptr);
    }
    if (display) {
        PlayerManager drawn(preferences, Clock::system(), [](const EngineConfig& config) {
            EngineConfig c = config;
            c.audioOutput = "null";
            return std::make_unique<MpvPlayer>(c);
        });
        QQuickWindow window;
        window.resize(1280, 720);
        auto* item = new MpvVideoItem(window.contentItem());
        item->setSize(QSizeF(1280, 720));
        item->setPlayer(drawn.player());
        window.show();
        run("drawn", drawn, channels, zaps, &window);
        delete item;
        growth = memoryGrowth(drawn, channels, &window);
    }
    if (display && growth) {
        QFile media(QDir(folder.path()).filePath("two.ts"));
        growth = media.open(QIODevice::ReadOnly) ? appMemoryGrowth(media.readAll(), distinct) : std::nullopt;
    }
    if (decoded.empty() || !growth) {
        std::printf("summary: zaps=0 median_ms=0 p95_ms=0 rss_growth_mb=0\n");
        return 1;
    }
    std::printf("summary: zaps=%zu median_ms=%.1f p95_ms=%.1f rss_growth_mb=%.1f\n", decoded.size(),
                percentile(decoded, 0.5), percentile(decoded, 0.95), *growth);
    return 0;
}
