/*
 * Covers both directions of keeping account data out of stored addresses.
 * StreamUrlBuilder::stripOwnCredentials swaps the account's user name and password for {cred}
 * before storage, and StreamResolver puts the active profile's values back at playback. The two
 * have to agree: an address is stripped only when the resolver could rebuild it, and the resolver
 * fills placeholders only for the active profile's own server.
 */
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/providers/stream_url_builder.h"
#include "core/security/secure_storage.h"
#include "core/services/stream_resolver.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Calls the strip function directly with a fixed server, so neither a database nor a profile is
// needed.
TEST(OwnAddressStrip, OnlyTheAccountsOwnSegmentsBecomePlaceholders) {
    const QString server = "http://srv.example:8080";
    struct Case {
        const char* what;
        QString address;
        QString user;
        QString password;
        // Empty when the address holds the password in a form that placeholders could not restore,
        // so there is no result that may be stored.
        std::optional<QString> stored;
    };
    // A value counts only as a whole path segment or a whole query value, compared after
    // percent-decoding: a%2Fb%20c matches the password "a/b c", while korva2 does not match korva.
    // Placeholders carry no name and are filled in order, user name first, which is why
    // p=s3cret&u=korva gives no result. An address that has no credentials to remove comes back as
    // it was.
    const Case cases[] = {
        {"user and password segments", server + "/korva/s3cret/f1", "korva", "s3cret", server + "/{cred}/{cred}/f1"},
        {"behind a kind word", server + "/live/korva/s3cret/1.ts", "korva", "s3cret",
         server + "/live/{cred}/{cred}/1.ts"},
        {"a percent-encoded password", server + "/live/korva/a%2Fb%20c/1.ts", "korva", "a/b c",
         server + "/live/{cred}/{cred}/1.ts"},
        {"no credentials: a playlist entry stays as it is", server + "/live/ana/pw/1.ts", "", "",
         server + "/live/ana/pw/1.ts"},
        {"segments that only contain them", server + "/korva2/xs3cret/1.ts", "korva", "s3cret",
         server + "/korva2/xs3cret/1.ts"},
        {"query values like segments", server + "/play?username=korva&password=s3cret&id=5#t", "korva", "s3cret",
         server + "/play?username={cred}&password={cred}&id=5#t"},
        {"a query value that only contains one", server + "/k/1.ts?user=korva2", "korva", "s3cret",
         server + "/k/1.ts?user=korva2"},
        {"the password before the user name cannot be put back", server + "/play?p=s3cret&u=korva", "korva", "s3cret",
         std::nullopt},
        {"another host: they could not be put back", "http://cdn.example:8080/korva/s3cret/1.ts", "korva", "s3cret",
         std::nullopt},
        {"the password elsewhere", server + "/f7?token=s3cret", "korva", "s3cret", std::nullopt},
        {"the password alone", server + "/live/s3cret/1.ts", "korva", "s3cret", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StreamUrlBuilder::stripOwnCredentials(c.address, server, c.user, c.password), c.stored);
    }
}

// Gives the resolver a real database and preferences under a temporary folder, with the secure
// store held in memory. The tests switch accounts through activate and never touch the resolver
// itself.
class StreamResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The root has to be set before the database is created, so that its files land in the
        // temporary folder.
        Folders::setRoot(dir.path());
        database = std::make_shared<AppDatabase>(std::make_shared<FakeClock>());
        resolver = std::make_unique<StreamResolver>(std::make_shared<ActiveProfileProvider>(database, prefs, secure));
    }
    void TearDown() override {
        // The resolver goes before the database because its profile provider holds that database
        // too, and the root is reset last, once nothing uses the folder.
        resolver.reset();
        database.reset();
        Folders::setRoot({});
    }
    void activate(const QString& url, const QString& user, const QString& password) {
        const qint64 id =
            runTask(database->providerProfiles().insertProfile(ProfilesCompanion::insert("P", url, user, password)));
        // The active profile is just this stored id. The provider inside the resolver was given
        // the same preferences object, so a later resolve sees the change without a new resolver.
        prefs->setInt("active_profile_id", int(id));
    }
    QString resolve(const QString& address) { return runTask(resolver->resolve(address)); }

    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<SecureStorage> secure = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<StreamResolver> resolver;
};

TEST_F(StreamResolverTest, CredentialsGoBackOnlyOnTheActiveProfilesServer) {
    const QString stored = "http://srv.example:8080/live/{cred}/{cred}/1.m3u8";
    // With no active profile there is nothing to fill in, and the placeholders stay in the
    // address.
    EXPECT_EQ(resolve(stored), stored); // no active profile

    // The password is full of characters that have a meaning in an address, so inserting it raw
    // would change the path.
    activate("http://srv.example:8080", "korva", "a/b?c#d@e%f g");
    struct Case {
        const char* what;
        QString address;
        QString resolved;
    };
    // The password goes in as one percent-encoded segment: "/" becomes %2F, "?" %3F, "#" %23, "%"
    // %25 and a space %20, while "@" may stay. Scheme, host and port must all equal the profile's,
    // so a change in just one of them leaves the placeholders alone. A single placeholder is
    // filled with the user name.
    const Case cases[] = {
        {"the active server", stored, "http://srv.example:8080/live/korva/a%2Fb%3Fc%23d@e%25f%20g/1.m3u8"},
        {"another host", "http://cdn.example:8080/live/{cred}/{cred}/1.m3u8",
         "http://cdn.example:8080/live/{cred}/{cred}/1.m3u8"},
        {"another port", "http://srv.example:9090/live/{cred}/{cred}/1.m3u8",
         "http://srv.example:9090/live/{cred}/{cred}/1.m3u8"},
        {"another scheme", "https://srv.example:8080/live/{cred}/{cred}/1.m3u8",
         "https://srv.example:8080/live/{cred}/{cred}/1.m3u8"},
        {"one placeholder takes the user name", "http://srv.example:8080/movie/{cred}/9.mkv",
         "http://srv.example:8080/movie/korva/9.mkv"},
        {"no placeholder", "http://other.example/x.ts", "http://other.example/x.ts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resolve(c.address), c.resolved);
    }
}

TEST_F(StreamResolverTest, AnotherProfilesChannelNeverGetsTheseCredentials) {
    activate("http://a.example", "ana", "pa");
    const QString ofA = "http://a.example/live/{cred}/{cred}/1.m3u8";
    // Shows that the address does resolve while its own profile is active, so the unchanged result
    // further down is due to the switch.
    EXPECT_EQ(resolve(ofA), "http://a.example/live/ana/pa/1.m3u8");
    activate("http://b.example", "bob", "pb");
    // The stored channel belongs to a.example, and filling it now would send bob's password to
    // another provider's server.
    EXPECT_EQ(resolve(ofA), ofA);
}

} // namespace
