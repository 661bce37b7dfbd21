#include "platform/keychain_secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QUuid>

#include <gtest/gtest.h>

// Runs inside with_keyring.sh: a private D-Bus session with an unlocked gnome-keyring.
TEST(KeychainSecureStoreReal, RoundTripThroughTheSecretService) {
    LogCapture log;
    KeychainSecureStore store("Korvalune Test");
    const QString key = "profile_" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "_password";
    EXPECT_EQ(runTask(store.read(key)), std::nullopt);
    runTask(store.write(key, "mot de passe ✓"));
    EXPECT_EQ(runTask(store.read(key)), QString("mot de passe ✓"));
    runTask(store.write(key, "changé"));
    EXPECT_EQ(runTask(store.read(key)), QString("changé"));
    runTask(store.remove(key));
    EXPECT_EQ(runTask(store.read(key)), std::nullopt);
    EXPECT_TRUE(store.isPersistent()) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("[SECURITY]"), 0);

    // A second store of the same service sees what the first one stored (it is not kept in memory).
    runTask(store.write(key, "persisté"));
    KeychainSecureStore other("Korvalune Test");
    EXPECT_EQ(runTask(other.read(key)), QString("persisté"));
    runTask(other.remove(key));
}
