/*
 * Checks that provider credentials stay out of stored history and log lines, and that a client
 * still gets its password from the secure store. The first test tries the address masking alone;
 * the second plugs that same function into a database and reads the stored row back. The third
 * goes from a profile row through the profile source and the provider service to a finished stream
 * address. The database tests point Folders at a temporary directory before opening anything and
 * reset it after the inner scope has closed the database.
 */
#include "qt_print.h"

#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/database/viewer_queries.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/providers/streaming_provider.h"
#include "core/security/secure_storage.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "core/database/tables.h"
#include "core/providers/stream_url_builder.h"
#include "platform/folders.h"

#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Path credentials are the two segments after a word such as series or live, whatever its case,
// and each becomes {cred}. Query values are masked in place, a user:password before the host is
// removed, and text without such a shape, such as "42", passes unchanged. An address already
// masked stays the same, so masking twice does no harm.
TEST(StoredForm, MasksCredentialShapesTheStrippingLeaves) {
    LogCapture log;
    const std::vector<std::pair<QString, QString>> cases{
        {"http://h/series/u/p/9.mp4", "http://h/series/{cred}/{cred}/9.mp4"},
        {"http://h/live/{cred}/{cred}/1.ts", "http://h/live/{cred}/{cred}/1.ts"},
        {"http://h/LIVE/u/p/1.ts", "http://h/LIVE/{cred}/{cred}/1.ts"},
        {"http://h/get.php?username=u&password=p&type=m3u",
         "http://h/get.php?username={cred}&password={cred}&type=m3u"},
        {"http://u:p@h/stream.ts", "http://h/stream.ts"},
        {"https://cdn.example/hls/index.m3u8", "https://cdn.example/hls/index.m3u8"},
        {"42", "42"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(StreamUrlBuilder::storedForm(in), out) << in.toStdString();
    // Three rows gain new placeholders: /series/, /LIVE/ and get.php. The warnings must not quote
    // the address they are about, hence the search for "http" in each line.
    EXPECT_EQ(log.count("[SECURITY]"), 3);
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("http"));
}

// The database's history hook is the providers' stored form: an episode address never lands with credentials.
TEST(HistoryCredentials, EpisodeAddressIsStoredWithPlaceholders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Folders::setRoot(dir.path());
    {
        AppDatabase db(std::make_shared<FakeClock>());
        // The hook has to be set before the history is written, since the test hands over the full
        // address with bob and s3cret in it.
        db.setCredentialStripper(&StreamUrlBuilder::storedForm);
        const qint64 sub = runTask(db.viewers().insertSubProfile(SubProfilesCompanion::insert(1, "Ana", "fox")));
        const QString episode = StreamUrlBuilder::episode("http://srv.example:8080", "bob", "s3cret", 9001, "mp4");
        runTask(db.viewers().upsertSubProfileHistory(sub, episode, "series", 60, std::nullopt, "Pilote", 30));
        const auto history = runTask(db.viewers().getAllHistoryForProfile(1));
        ASSERT_EQ(history.size(), 1);
        EXPECT_EQ(history.first().contentId, "http://srv.example:8080/series/{cred}/{cred}/9001.mp4");
        EXPECT_FALSE(history.first().contentId.contains("s3cret"));
    }
    Folders::setRoot({});
}

// The service's profile source is the app's ActiveProfileProvider: a row holding the secured marker gives the
// client the password of the secure store, or the empty text when the store has none.
TEST(ActiveProfileSourceTest, SecuredMarkerReadsTheSecureStore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Folders::setRoot(dir.path());
    {
        auto db = std::make_shared<AppDatabase>(std::make_shared<FakeClock>());
        auto prefs = std::make_shared<PreferencesStore>();
        auto store = std::make_shared<MemorySecureStore>();
        auto secure = std::make_shared<SecureStorage>(store);
        const qint64 withEntry = runTask(db->providerProfiles().insertProfile(
            ProfilesCompanion::insert("A", "http://srv.example:8080", "bob", ActiveProfileProvider::kSecuredMarker)));
        const qint64 withoutEntry = runTask(db->providerProfiles().insertProfile(
            ProfilesCompanion::insert("B", "http://srv.example:8080", "eve", ActiveProfileProvider::kSecuredMarker)));
        // Only the first row gets an entry. The slash in the password shows that it is encoded as
        // %2F; left as it is, it would split the path into one segment too many.
        runTask(secure->saveProfilePassword(withEntry, "p/w"));

        ProviderService service(
            NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{}),
            std::make_shared<ActiveProfileSource>(std::make_shared<ActiveProfileProvider>(db, prefs, secure)), prefs);
        prefs->setInt("active_profile_id", int(withEntry));
        auto client = runTask(service.getProvider());
        EXPECT_EQ(client->buildVodUrl("1", "mkv"), "http://srv.example:8080/movie/bob/p%2Fw/1.mkv");

        // Called along with the change of active profile, so that the next getProvider() answers
        // for the second row.
        service.invalidate();
        prefs->setInt("active_profile_id", int(withoutEntry));
        client = runTask(service.getProvider());
        // The empty password leaves an empty segment, seen as the double slash after "eve"; the
        // marker itself must not appear in the address.
        EXPECT_EQ(client->buildVodUrl("1", "mkv"), "http://srv.example:8080/movie/eve//1.mkv");
    }
    Folders::setRoot({});
}
