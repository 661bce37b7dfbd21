#include "../core/player/fake_player_engine.h"
#include "app/application_quit.h"
#include "app/configure_dependencies.h"
#include "core/cast/cast_service.h"
#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/player/player_manager.h"
#include "core/stats/stats_tracker.h"
#include "features/player/data/playback_repository_impl.h"
#include "features/player/domain/playback_repository.h"
#include "features/player/presentation/playback_recorder.h"
#include "features/player/presentation/player_screen_controller.h"
#include "platform/cast/cast_session.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include "support/fake_cast_receiver.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 kSubProfile = 5;
const QString kMovie = QStringLiteral("http://tv.example/movie/u/p/55.mp4");

// The application's core as the process runs it: the container wired at start-up over a data folder, a
// cast session playing a movie on the receiver, the player screen 30 s into that movie, and the quit path of
// main(): the event loop until something ends it, then `finish`. Both end on the quit, in the order they
// were made: the cast session first, or with KRV_QUIT_SCREEN_FIRST the player screen. Run by the test below
// in a child process.
TEST(QuitOnSignal, DISABLED_AppCoreRunsUntilASignal) {
    const QString root = qEnvironmentVariable("KRV_QUIT_ROOT");
    const auto port = quint16(qEnvironmentVariableIntValue("KRV_QUIT_RECEIVER_PORT"));
    const bool screenFirst = qEnvironmentVariableIsSet("KRV_QUIT_SCREEN_FIRST");
    ASSERT_FALSE(root.isEmpty());
    Folders::setRoot(root);
    ServiceLocator& locator = serviceLocator();
    StartupHooks hooks;
    runTask(configureDependencies(locator, hooks));
    runTask(locator.get<AppDatabase>()->open());
    const ApplicationQuit applicationQuit(*QCoreApplication::instance());

    auto clock = std::make_shared<FakeClock>();
    auto preferences = locator.get<PreferencesStore>();
    FakePlayerEngine* engine = nullptr;
    PlayerManager player(preferences, clock, [&engine](const EngineConfig& config) {
        auto made = std::make_unique<FakePlayerEngine>(config);
        engine = made.get();
        return made;
    });
    PlayerScreenController::Dependencies deps;
    deps.player = &player;
    deps.preferences = preferences;
    deps.clock = clock;
    deps.recorder = std::make_shared<ServicePlaybackRecorder>(locator.get<PlaybackRepository>(),
                                                              locator.get<StatsTracker>(), nullptr, preferences, clock);
    deps.activeSubProfileId = [] { return std::optional<qint64>(kSubProfile); };
    PlayerArgs args;
    args.streamUrl = kMovie;
    args.title = QStringLiteral("Film");
    args.vodId = QStringLiteral("55");
    std::optional<PlayerScreenController> screen;
    const auto openScreen = [&] {
        screen.emplace();
        screen->setDependencies(deps);
        screen->setArgs(args.toVariant());
        screen->start();
    };
    if (screenFirst) openScreen();

    auto cast = locator.get<CastService>();
    ASSERT_TRUE(runTask(cast->connectToDevice(CastReceiver{QStringLiteral("fake-salon._googlecast._tcp.local"),
                                                           QStringLiteral("Salon"), "127.0.0.1", port})));
    bool playing = false;
    QObject::connect(cast.get(), &CastService::mediaLoaded, [&playing] { playing = true; });
    runTask(cast->loadMedia(kMovie, false));
    // The receiver's answer names its media session, which the stop will name.
    ASSERT_TRUE(spinUntil([&] { return playing; }));

    if (!screenFirst) openScreen();
    ASSERT_TRUE(spinUntil([&] { return engine && !engine->opened.isEmpty(); }));
    engine->showFrame();
    clock->advance(30s);
    engine->position_ = 42;

    std::printf("app core ready\n");
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    ApplicationQuit::finish(locator);
    EXPECT_EQ(code, 0);
}

// Each quit signal, with the cast session and the player screen made in either order, many times over
// (KRV_QUIT_ROUNDS, 2 by default): the receiver is stopped and closed, the database closed, and the viewing
// in progress is in the history every time.
TEST(QuitOnSignal, EachQuitSignalStopsTheCastSessionRecordsTheViewingAndClosesTheDatabase) {
    const int rounds =
        qEnvironmentVariableIsSet("KRV_QUIT_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("KRV_QUIT_ROUNDS")) : 2;
    int quits = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const bool screenFirst : {false, true}) {
            for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(QString("round %1, signal %2, %3 first")
                                 .arg(round)
                                 .arg(signalNumber)
                                 .arg(screenFirst ? "screen" : "cast")
                                 .toStdString());
                FakeCastReceiver receiver;
                ASSERT_TRUE(receiver.listen());
                QTemporaryDir root;
                ASSERT_TRUE(root.isValid());
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert("KRV_QUIT_ROOT", root.path());
                environment.insert("KRV_QUIT_RECEIVER_PORT", QString::number(receiver.device().port));
                if (screenFirst) environment.insert("KRV_QUIT_SCREEN_FIRST", "1");
                QProcess child;
                child.setProcessEnvironment(environment);
                QByteArray output, errors;
                QObject::connect(&child, &QProcess::readyReadStandardOutput,
                                 [&] { output += child.readAllStandardOutput(); });
                QObject::connect(&child, &QProcess::readyReadStandardError,
                                 [&] { errors += child.readAllStandardError(); });
                child.start(QCoreApplication::applicationFilePath(),
                            {"--gtest_also_run_disabled_tests",
                             "--gtest_filter=QuitOnSignal.DISABLED_AppCoreRunsUntilASignal"});
                // The receiver answers from this process's event loop while the child connects.
                ASSERT_TRUE(spinUntil([&] {
                    return output.contains("app core ready") || child.state() == QProcess::NotRunning;
                })) << output.toStdString();
                ASSERT_TRUE(output.contains("app core ready")) << output.toStdString() << errors.toStdString();
                EXPECT_EQ(receiver.types(cast_ns::media), QStringList{"LOAD"});
                EXPECT_EQ(receiver.types(cast_ns::connection).count("CLOSE"), 0);

                ASSERT_EQ(::kill(pid_t(child.processId()), signalNumber), 0);
                ASSERT_TRUE(spinUntil([&] { return child.state() == QProcess::NotRunning; }));
                EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();
                // Nothing was dropped on the way out.
                EXPECT_FALSE(errors.contains("not recorded")) << errors.toStdString();

                // The receiver's player and application were stopped and both connections closed.
                ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::connection).count("CLOSE") == 2; }));
                EXPECT_EQ(receiver.types(cast_ns::media), QStringList({"LOAD", "STOP"}));
                EXPECT_EQ(receiver.types(cast_ns::receiver), QStringList({"LAUNCH", "STOP"}));

                // Closed: the last connection out folded the write-ahead log into the file.
                Folders::setRoot(root.path());
                const QString file = QDir(Folders::documents()).filePath("korvalune.db");
                Folders::setRoot({});
                ASSERT_TRUE(QFile::exists(file));
                EXPECT_FALSE(QFile::exists(file + "-wal"));
                // The viewing in progress is in the viewer's history, at its position.
                AppDatabase database(std::make_shared<FakeClock>(), [file] { return file; });
                const auto rows = runTask(database.selectAll<SubProfileHistoryData>());
                ASSERT_EQ(rows.size(), 1);
                EXPECT_EQ(rows[0].subProfileId, kSubProfile);
                EXPECT_EQ(rows[0].contentId, "55");
                EXPECT_EQ(rows[0].totalWatchedSeconds, 30);
                EXPECT_EQ(rows[0].lastPosition, 42);
                ++quits;
            }
        }
    }
    std::printf("quits recorded: %d\n", quits);
}

// A record that comes once the database is closed cannot be made: the log says which.
TEST(QuitOnSignal, ARecordAfterTheDatabaseClosedIsNamedInTheLog) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString file = root.filePath("korvalune.db");
    auto database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>(), [file] { return file; });
    runTask(database->open());
    database->close();
    LogCapture log;
    ServicePlaybackRecorder recorder(std::make_shared<PlaybackRepositoryImpl>(database, nullptr), nullptr, nullptr);
    recorder.upsertHistory(kSubProfile, "55", "vod", 30, std::nullopt, "Film", 42);
    recorder.saveVodPosition("55", 42);
    EXPECT_EQ(log.count(R"([Player] History of "Film" for viewer 5 (30 s watched, at 42 s) not recorded: )"), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("[Player] Position 42 s of movie 55 not recorded: "), 1);
}

// Another program holds the file's write lock through the whole quit: the records waiting behind it are
// given up once the flush is over, each named in the log, and none is left unanswered to hold the exit.
TEST(QuitOnSignal, RecordsHeldUpByAnotherProgramsLockAreNamedWhenTheQuitGivesUp) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString file = root.filePath("korvalune.db");
    auto database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>(), [file] { return file; });
    runTask(database->open());
    ServiceLocator locator;
    locator.registerSingleton(database);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    ServicePlaybackRecorder recorder(std::make_shared<PlaybackRepositoryImpl>(database, nullptr), nullptr, nullptr);
    recorder.upsertHistory(kSubProfile, "55", "vod", 30, std::nullopt, "Film", 42);
    recorder.saveVodPosition("55", 42);
    ApplicationQuit::finish(locator, 200ms);
    EXPECT_TRUE(database->isClosed());
    EXPECT_EQ(log.count(R"([Player] History of "Film" for viewer 5 (30 s watched, at 42 s) not recorded: )"), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("[Player] Position 42 s of movie 55 not recorded: "), 1);
    EXPECT_EQ(log.count("[DB] Closed with"), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
}

} // namespace
