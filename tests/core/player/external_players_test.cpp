#include "core/player/external_players.h"
#include "platform/external_programs.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Outcome = ExternalPlayers::Outcome;

class FakeRunner : public ProcessRunner {
public:
    QString findProgram(const QString& name, const QStringList& folders) const override {
        asked << name;
        searched = folders;
        return installed;
    }
    bool startDetached(const QString& path, const QStringList& arguments) override {
        started << path;
        lastArguments = arguments;
        return starts;
    }
    QString installed;
    bool starts = true;
    mutable QStringList asked;
    mutable QStringList searched;
    QStringList started;
    QStringList lastArguments;
};

class FakeOpener : public UrlOpener {
public:
    bool open(const QUrl& address) override {
        opened << address.toString();
        return answer;
    }
    bool answer = true;
    QStringList opened;
};

class ExternalPlayersTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    // Stands in for the active profile's credentials.
    ExternalPlayers players{[](QString address) -> QCoro::Task<QString> {
                                co_return address.replace(QStringLiteral("{cred}"), QStringLiteral("user/secret"));
                            },
                            runner, opener};
};

} // namespace

TEST_F(ExternalPlayersTest, VlcGetsTheResolvedAddressAfterTheEndOfOptions) {
    LogCapture log;
    runner->installed = "/opt/Video LAN/vlc";
    EXPECT_EQ(runTask(players.launchVlc("http://tv.example:8080/live/{cred}/42.ts")), Outcome::started);
    EXPECT_EQ(runner->asked, QStringList{"vlc"});
    EXPECT_EQ(runner->searched, vlcInstallFolders());
    EXPECT_EQ(runner->started, QStringList{"/opt/Video LAN/vlc"});
    EXPECT_EQ(runner->lastArguments, (QStringList{"--", "http://tv.example:8080/live/user/secret/42.ts"}));

    runner->installed.clear();
    EXPECT_EQ(runTask(players.launchVlc("http://tv.example:8080/live/{cred}/42.ts")), Outcome::vlcNotFound);
    runner->installed = "/usr/bin/vlc";
    runner->starts = false;
    EXPECT_EQ(runTask(players.launchVlc("http://tv.example:8080/live/{cred}/42.ts")), Outcome::vlcNotFound);
    EXPECT_FALSE(log.lines().join('\n').contains("secret"));
}

TEST_F(ExternalPlayersTest, OnlyPlayableSchemesReachVlc) {
    runner->installed = "/usr/bin/vlc";
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "data:text/plain,hi", "-vvv http://a/b",
                                "--extraintf=lua", "smb://share/x", "", "http:/no-host"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(runTask(players.launchVlc(address)), Outcome::cannotOpenStream);
    }
    EXPECT_TRUE(runner->started.isEmpty());
    for (const char* address : {"https://a.example/x.m3u8", "rtmp://a.example/live", "rtsp://a.example/s",
                                "udp://239.0.0.1:1234", "RTP://a.example:5004"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(runTask(players.launchVlc(address)), Outcome::started);
        EXPECT_EQ(runner->lastArguments, (QStringList{"--", address}));
    }
}

TEST_F(ExternalPlayersTest, MxPlayerIsNotFoundOnTheDesktop) {
    EXPECT_EQ(runTask(players.launchMxPlayer("http://a.example/{cred}/1.ts")), Outcome::mxPlayerNotFound);
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(runner->started.isEmpty());
    EXPECT_EQ(ExternalPlayers::mxPlayerIntent("http://a.example/1.ts"),
              "intent://http://a.example/1.ts#Intent;package=com.mxtech.videoplayer.ad;end");
}

TEST_F(ExternalPlayersTest, TheSystemOpenerGetsHttpAndHttpsOnly) {
    EXPECT_EQ(runTask(players.launchDefault("https://tv.example/movie/{cred}/7.mp4")), Outcome::started);
    EXPECT_EQ(opener->opened, QStringList{"https://tv.example/movie/user/secret/7.mp4"});
    for (const char* address : {"rtmp://a.example/live", "file:///etc/passwd", "javascript:alert(1)",
                                "data:text/html,x", "-http://a.example", "mailto:a@b.c", "http://"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(runTask(players.launchDefault(address)), Outcome::cannotOpenStream);
    }
    EXPECT_EQ(opener->opened.size(), 1);
    opener->answer = false;
    EXPECT_EQ(runTask(players.launchDefault("http://a.example/1.ts")), Outcome::notOpened);
}

// The real layer: a stand-in program in a folder whose name has spaces is found there, gets its
// arguments as they are and goes on running once the layer that started it is gone.
TEST(ProcessRunner, StartsDetachedByPathWithArgumentsAsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("Video LAN");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = dir.filePath("args.txt");
    const QString program = folder + "/krv-stand-in";
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.pid'\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n"
                                    "echo ok; echo fail >&2\nsleep 30\n")
                         .arg(out)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString found;
    {
        auto runner = ProcessRunner::system();
        found = runner->findProgram("krv-stand-in", {folder});
        EXPECT_EQ(found, program);
        EXPECT_TRUE(runner->findProgram("krv-no-such-program", {folder}).isEmpty());
        ASSERT_TRUE(runner->startDetached(found, {"--", "http://a.example/x y;$(id)"}));
        EXPECT_FALSE(runner->startDetached("krv-stand-in", {}));
    }
    ASSERT_TRUE(spinUntil([&] { return QFile(out).size() > 0 && QFile(out + ".pid").size() > 0; }));
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "--\nhttp://a.example/x y;$(id)\n");
    QFile pidFile(out + ".pid");
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the started program ended with the layer";
    ::kill(pid, SIGTERM);
}
