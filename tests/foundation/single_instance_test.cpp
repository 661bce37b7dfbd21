// One running copy per data folder: the program started a second time on a folder that a copy holds writes
// nothing there, raises that copy's window or, when it does not answer, says that it is already open.

#include "platform/single_instance.h"

#include "support/run_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Every file and folder under `root` with its size, time and content.
QMap<QString, QString> snapshot(const QString& root) {
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = QString::number(info.size()) + ' ' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        (info.isDir() ? " folder" : " file");
        QFile file(info.filePath());
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            entry +=
                ' ' + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
        entries.insert(QDir(root).relativeFilePath(info.filePath()), entry);
    }
    return entries;
}

// The program itself, started on a data root.
class Start {
public:
    explicit Start(const QString& root) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KORVALUNE_DATA_ROOT", root);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        process_.setProcessEnvironment(environment);
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { errors_ += process_.readAllStandardError(); });
        process_.start(QStringLiteral(KRV_APP_BINARY), {});
    }
    ~Start() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    bool ended() const { return process_.state() == QProcess::NotRunning; }
    int exitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
    const QByteArray& errors() const { return errors_; }

private:
    QProcess process_;
    QByteArray errors_;
};

// Where the program keeps its lock under a data root (its preferences' folder), made as the running copy had it.
QString appFolder(const QTemporaryDir& root) {
    const QString folder = QDir(root.path()).filePath("AppData");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(SingleInstance, ASecondStartRaisesTheRunningCopyAndWritesNothing) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    SingleInstance running(appFolder(root));
    ASSERT_EQ(running.claim(), SingleInstance::Claim::Own);
    int raised = 0;
    QObject::connect(&running, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    const auto before = snapshot(root.path());

    Start second(root.path());
    ASSERT_TRUE(spinUntil([&] { return second.ended(); })) << second.errors().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.errors().toStdString();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(snapshot(root.path()), before);
}

// The copy that holds the folder accepts the connection and never answers (stopped, or busy for seconds).
TEST(SingleInstance, ASecondStartThatGetsNoAnswerSaysKorvaluneIsOpenAndWritesNothing) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = appFolder(root);
    QLockFile held(QDir(folder).filePath("korvalune.lock"));
    ASSERT_TRUE(held.tryLock(0));
    QLocalServer silent;
    QLocalServer::removeServer(SingleInstance::serverName(folder));
    ASSERT_TRUE(silent.listen(SingleInstance::serverName(folder)));
    const auto before = snapshot(root.path());

    Start second(root.path());
    ASSERT_TRUE(spinUntil([&] { return second.errors().contains("already open"); })) << second.errors().toStdString();
    EXPECT_TRUE(silent.hasPendingConnections()) << "the start did not ask the running copy";
    // The start now shows its word and waits for the user. A start that ran on instead would write the folder
    // within these seconds.
    EXPECT_FALSE(spinUntil([&] { return snapshot(root.path()) != before; }, std::chrono::seconds(10)))
        << second.errors().toStdString();
    EXPECT_FALSE(second.ended()) << second.errors().toStdString();
    EXPECT_EQ(snapshot(root.path()), before);
}

// Run by the test below in a child process: holds the folder, then dies without letting it go.
TEST(SingleInstance, DISABLED_HoldsTheFolderAndDies) {
    SingleInstance copy(qEnvironmentVariable("KRV_INSTANCE_FOLDER"));
    ASSERT_EQ(copy.claim(), SingleInstance::Claim::Own);
    std::_Exit(0);
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOverAndAnotherFolderIsAnotherCopy) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = appFolder(root);
    QProcess dying;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KRV_INSTANCE_FOLDER", folder);
    dying.setProcessEnvironment(environment);
    dying.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstance.DISABLED_HoldsTheFolderAndDies"});
    ASSERT_TRUE(dying.waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath("korvalune.lock")));

    SingleInstance next(folder);
    ASSERT_EQ(next.claim(), SingleInstance::Claim::Own);
    int raised = 0;
    QObject::connect(&next, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    // It answers on the socket the dead copy left behind.
    QLocalSocket asking;
    asking.connectToServer(SingleInstance::serverName(folder));
    ASSERT_TRUE(asking.waitForConnected(5000));
    asking.write("raise\n");
    ASSERT_TRUE(spinUntil([&] { return asking.canReadLine(); }));
    EXPECT_EQ(asking.readLine(), "raised\n");
    EXPECT_EQ(raised, 1);

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    EXPECT_EQ(SingleInstance(appFolder(elsewhere)).claim(), SingleInstance::Claim::Own);
    EXPECT_EQ(SingleInstance::serverName(folder), SingleInstance::serverName(folder + "/../AppData/"));
}
