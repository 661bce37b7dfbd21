/*
 * Checks where the application's folders land on disk and how deployment settings are read. Both
 * tests work in a temporary directory but also touch process-wide state, the folder root in one
 * and an environment variable in the other, and each puts that state back itself. The settings
 * test loads the same path twice, before and after the file exists.
 */
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Folders, DataRootMovesEveryFolderAndShareIsPrivate) {
    QTemporaryDir root;
    // QTemporaryDir creates only its own directory, so "fresh" does not exist yet and the isDir()
    // checks below prove that the folders get created.
    Folders::setRoot(root.path() + "/fresh");
    const QString folders[] = {Folders::documents(), Folders::applicationSupport(), Folders::temporary(),
                               Folders::cache(), Folders::privateShare()};
    for (const auto& f : folders) {
        EXPECT_TRUE(f.startsWith(root.path() + "/fresh/")) << f.toStdString();
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    }
    const auto permissions = QFileInfo(Folders::privateShare()).permissions();
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const auto groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(permissions & groupOrOthers); // mode 0700
    // The root outlives this test while the temporary directory is deleted with it, so it must not
    // stay set.
    Folders::setRoot({});
}

TEST(DeploymentConfig, MissingFileMeansUnavailableAndEnvironmentOverrides) {
    QTemporaryDir dir;
    LogCapture log;
    qputenv("KORVALUNE_TMDB_API_HOST", "tmdb.test");
    const auto missing = DeploymentConfig::load(dir.filePath("deployment.json"));
    // Unset before the second load, which should see the file's values alone.
    qunsetenv("KORVALUNE_TMDB_API_HOST");
    EXPECT_EQ(log.count("[MAIN] No deployment config"), 1);
    EXPECT_TRUE(missing.accountHost.isEmpty());
    EXPECT_TRUE(missing.tmdbToken.isEmpty());
    EXPECT_EQ(missing.tmdbApiHost, "tmdb.test");

    QFile file(dir.filePath("deployment.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"accountHost": "account.test", "certificatePins": {"account.test": ["AAAA"]}})");
    // Closing flushes the buffered bytes, so the load by name reads the complete JSON.
    file.close();
    const auto loaded = DeploymentConfig::load(file.fileName());
    EXPECT_EQ(loaded.accountHost, "account.test");
    EXPECT_EQ(loaded.certificatePins.value("account.test"), QStringList({"AAAA"}));
}
