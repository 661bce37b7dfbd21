/*
 * Checks how the active profile is resolved from three places: the id in the preferences, the row
 * in the database and the password in the secure store. Each test runs on a fresh database and an
 * in-memory secure store, changes one of these sources at a time, and looks at what the provider
 * returns or throws. Coroutines are run to their end through runTask, so the steps of a test
 * happen strictly in order.
 */
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/errors/exceptions.h"
#include "core/security/secure_storage.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ActiveProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>());
        provider = std::make_unique<ActiveProfileProvider>(database, preferences, storage);
    }
    // The provider and the database are let go while the folder root still points at the temporary
    // directory; only then is the root reset.
    void TearDown() override {
        provider.reset();
        database.reset();
        Folders::setRoot({});
    }

    qint64 addProfile(const QString& password) {
        return runTask(database->providerProfiles().insertProfile(
            ProfilesCompanion::insert("Maison", "http://iptv.test:8080", "ana", password)));
    }

    // Gives the message of an AuthException, or nothing when the call succeeds. Another exception
    // type is not caught and fails the test.
    std::optional<QString> requireError() {
        try {
            runTask(provider->requireActiveProfile());
        } catch (const AuthException& e) { return e.message(); }
        return std::nullopt;
    }

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SecureStorage> storage = std::make_shared<SecureStorage>(secure);
    std::unique_ptr<ActiveProfileProvider> provider;
};

} // namespace

TEST_F(ActiveProfileTest, TheMarkerTakesThePasswordFromTheSecureStore) {
    const qint64 marked = addProfile("__SECURED__");
    runTask(storage->saveProfilePassword(marked, "first"));
    // The second save must replace the first: one entry remains, and it holds the later password.
    runTask(storage->saveProfilePassword(marked, "s3cret"));
    EXPECT_EQ(secure->values().size(), 1u);
    EXPECT_EQ(secure->values().count("profile_" + QString::number(marked) + "_password"), 1u);
    preferences->setInt("active_profile_id", int(marked));
    EXPECT_EQ(runTask(provider->requireActiveProfile()).password, "s3cret");

    // The row still carries the marker but its entry is gone, so the password comes back empty
    // while the user name still comes from the row.
    runTask(storage->deleteProfileCredentials(marked));
    const auto withoutEntry = runTask(provider->requireActiveProfile());
    EXPECT_EQ(withoutEntry.password, ""); // never the marker
    EXPECT_EQ(withoutEntry.username, "ana");

    // A row holding an ordinary password, with no entry in the secure store, gives that password
    // back as it is.
    const qint64 old = addProfile("plain-old");
    preferences->setInt("active_profile_id", int(old));
    EXPECT_EQ(runTask(provider->requireActiveProfile()).password, "plain-old");
}

TEST_F(ActiveProfileTest, MissingPreferenceRowOrStore) {
    EXPECT_EQ(requireError(), "Aucun profil actif");
    EXPECT_FALSE(runTask(provider->getActiveProfileOrNull()));

    // No profile has been added yet, so 999 points at no row; this must be told apart from having
    // no active id at all.
    preferences->setInt("active_profile_id", 999);
    EXPECT_EQ(requireError(), "Profil introuvable");
    EXPECT_FALSE(runTask(provider->getActiveProfileOrNull()));

    const qint64 marked = addProfile("__SECURED__");
    preferences->setInt("active_profile_id", int(marked));
    // A broken store must show as its own exception from the strict call, not as an empty
    // password, while the OrNull variant turns it into nothing.
    secure->setFailing(true);
    EXPECT_THROW(runTask(provider->requireActiveProfile()), SecureStoreException);
    EXPECT_FALSE(runTask(provider->getActiveProfileOrNull()));
}
