/*
 * Follows a playlist password through adding a profile, loading channels, backing up, converting
 * old rows and signing in after a restart. A local panel serves a list whose addresses carry the
 * password, and the tests compare the stored rows with templates where {cred} stands in its place.
 * Two of the tests also scan the tables for the password itself and resolve the templates back to
 * real addresses. The fixture's database, secure store and fetch counter are shared by the steps
 * of a test, so the order of those steps matters.
 */
#include "core/backup/backup_service.h"
#include "core/database/database_fixture.h"
#include "core/providers/playlist_address.h"
#include "core/providers/stream_url_builder.h"
#include "core/services/stream_resolver.h"
#include "core/utils/string_hash.h"
#include "features/auth/data/profile_local_datasource.h"
#include "features/auth/data/profile_remote_datasource.h"
#include "features/auth/data/profile_repository_impl.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "features/auth/presentation/provider_service_session.h"
#include "l10n/s.h"
#include "features/live/live_test_support.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"

#include "support/log_capture.h"

#include <QFile>
#include <QMap>

// gtest finds this by argument-dependent lookup, so it has to stand in QString's own namespace;
// inside the unnamed namespace below it would not be found.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kUser = QStringLiteral("korva");
// A ":" and a "/" make the encoded and the plain form differ, and the text is found nowhere else.
const QString kPassword = QStringLiteral("Pw:9/zq");
// Must be changed together with kPassword: the panel's addresses are built from this form, its
// password test uses the plain one, and the scans look for both.
const QString kEncoded = QStringLiteral("Pw%3A9%2Fzq");

// An M3U profile added by a panel's playlist address; the panel answers only with the right password and
// lists streams on its own host (path and query forms) and elsewhere.
class PlaylistSecretTest : public LiveDataTest {
protected:
    void SetUp() override {
        LiveDataTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this test
        // the setup would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        base = server.baseUrl();
        playlistUrl = base + "/get.php?username=" + kUser + "&password=" + kEncoded + "&type=m3u_plus";
        // The keys serve as channel names in the playlist and as lookup keys in the tests.
        // "foreign" carries the credentials on another host, "free" carries none.
        addresses = {
            {"kind", base + "/live/" + kUser + "/" + kEncoded + "/2343.ts"},
            {"bare", base + "/" + kUser + "/" + kEncoded + "/77"},
            {"query", base + "/play.php?username=" + kUser + "&password=" + kEncoded + "&stream=5"},
            {"free", "http://cdn.example.invalid/free/1.m3u8"},
            {"foreign", "http://cdn.example.invalid/" + kUser + "/" + kEncoded + "/9"},
        };
        // The handler reads the addresses and the counter at the time of the request. It counts
        // before it looks at the credentials, so refused requests are in playlistFetches too.
        // FullyDecoded turns Pw%3A9%2Fzq into Pw:9/zq, the form compared with kPassword.
        server.http().route("GET", "/get.php", [this](const RecordedRequest& r) {
            ++playlistFetches;
            if (r.query.queryItemValue("username") != kUser ||
                r.query.queryItemValue("password", QUrl::FullyDecoded) != kPassword)
                return TestResponse::withStatus(401);
            QByteArray body = "#EXTM3U\n";
            for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
                body += "#EXTINF:-1 group-title=\"Panel\"," + it.key().toUtf8() + "\n" + it.value().toUtf8() + "\n";
            return TestResponse::text(body, 200, "audio/x-mpegurl");
        });
        source = std::make_shared<ProfileLocalDatasource>(database, prefs, secure);
    }
    void TearDown() override {
        // Released before the base class tears down, since it was built on the base's database and
        // stores.
        source.reset();
        LiveDataTest::TearDown();
    }

    // Every text of every column of every table (the search indexes included) that holds the password.
    QStringList placesHoldingThePassword() {
        // Reads the database file directly, so the scan sees what is stored and not what the data
        // classes hand back.
        RawDb raw(QDir(dir.path()).filePath("Documents/korvalune.db"));
        QStringList found;
        for (const QString& table : raw.column("SELECT name FROM sqlite_master WHERE type = 'table'")) {
            for (const QString& column : raw.columnsOf(table)) {
                for (const QString& needle : {kPassword, kEncoded}) {
                    // instr looks for the exact text, whereas LIKE would take the % signs of the
                    // encoded password as wildcards. The three-argument arg() fills its markers in
                    // one pass, so the %3 and %2 inside Pw%3A9%2Fzq stay as they are. The needle
                    // becomes a quoted SQL literal, so the test password must not contain a single
                    // quote.
                    const qint64 n =
                        raw.number(QString("SELECT count(*) FROM \"%1\" WHERE instr(CAST(\"%2\" AS TEXT), '%3') > 0")
                                       .arg(table, column, needle));
                    if (n > 0) found << table + "." + column;
                }
            }
        }
        return found;
    }
    QMap<QString, QString> storedAddresses() {
        QMap<QString, QString> out;
        // Keyed by channel name, so two rows with one name would show as one; the names in
        // addresses are all different.
        for (const ChannelData& row : rows()) out.insert(row.name, row.streamUrl);
        return out;
    }
    QMap<QString, QString> expectedAddresses() const {
        // Both credentials become {cred} while host, path and stream number stay:
        // /live/korva/Pw%3A9%2Fzq/2343.ts is expected as /live/{cred}/{cred}/2343.ts. "foreign" is
        // absent, so comparing the whole map also proves that this channel was dropped.
        return {{"kind", base + "/live/{cred}/{cred}/2343.ts"},
                {"bare", base + "/{cred}/{cred}/77"},
                {"query", base + "/play.php?username={cred}&password={cred}&stream=5"},
                {"free", "http://cdn.example.invalid/free/1.m3u8"}};
    }
    // What each stored address opens once resolved, as the player, the cast sender and external players get it.
    void expectTheRealAddressesResolve() {
        StreamResolver resolver(profiles);
        const QMap<QString, QString> stored = storedAddresses();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // Both sides are decoded first, so a resolver that writes Pw:9/zq and one that writes
            // Pw%3A9%2Fzq both pass. The loop walks the stored rows, which is why the tests
            // compare storedAddresses() before calling this.
            EXPECT_EQ(QUrl::fromPercentEncoding(runTask(resolver.resolve(it.value())).toUtf8()),
                      QUrl::fromPercentEncoding(addresses.value(it.key()).toUtf8()));
        }
    }

    QString base;
    QString playlistUrl;
    QMap<QString, QString> addresses;
    int playlistFetches = 0;
    std::shared_ptr<ProfileLocalDatasource> source;
};

TEST_F(PlaylistSecretTest, AddingByAddressAndLoadingKeepsThePasswordOutOfTheDatabase) {
    // Captures from before the profile is added, so the log check further down covers adding,
    // loading and resolving.
    LogCapture log;
    const ProfileData added = runTask(source->insertM3UProfile("Panel", playlistUrl));
    EXPECT_EQ(added.password, kPassword) << "the caller goes on with the real secret";
    runTask(source->setActiveProfile(added.id));
    providers->invalidate();
    runTask(repository->refreshChannels(std::nullopt));
    EXPECT_EQ(playlistFetches, 1);

    EXPECT_EQ(placesHoldingThePassword(), QStringList());
    const auto row = runTask(database->providerProfiles().getProfileById(added.id));
    ASSERT_TRUE(row);
    // The user name stays readable in the profile's address, unlike in the channel addresses,
    // where both credentials are replaced.
    EXPECT_EQ(row->url, base + "/get.php?username=korva&password={cred}&type=m3u_plus");
    EXPECT_EQ(row->username, kUser);
    // The row holds only a marker; the password itself is read from the secure store by profile
    // id.
    EXPECT_EQ(row->password, ProfileLocalDatasource::kSecuredMarker);
    EXPECT_EQ(runTask(secure->getProfilePassword(added.id)), std::optional<QString>(kPassword));
    EXPECT_EQ(storedAddresses(), expectedAddresses()) << "the foreign address with the secret is left out";
    // The id is the hash of the address with the real credentials in it. Hashing the stored {cred}
    // form instead would change the ids, and favourites are kept by id.
    EXPECT_EQ(runTask(database->live().getChannelNameById(QString::number(stringHash30(addresses["kind"])))),
              std::optional<QString>("kind"))
        << "ids still come from the address as the panel gave it";
    expectTheRealAddressesResolve();
    EXPECT_EQ(StreamUrlBuilder::maskCredentials(row->url), base + "/get.php?username=***&password=***&type=m3u_plus");
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(kPassword) || line.contains(kEncoded));

    // A backup of the session carries nothing of it either.
    runTask(database->live().invertChannelFavorite(QString::number(stringHash30(addresses["kind"]))));
    QFile backup(runTask(BackupService(database, prefs, clock).createBackup()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const QByteArray text = backup.readAll();
    // The favourite's id must be in the file: this shows the backup has real content, so the
    // missing password below means something.
    EXPECT_TRUE(text.contains(QString::number(stringHash30(addresses["kind"])).toUtf8()));
    EXPECT_FALSE(text.contains(kPassword.toUtf8()) || text.contains(kEncoded.toUtf8()));
}

TEST_F(PlaylistSecretTest, AnOldDatabaseIsRewrittenToTheSameSafeFormAtStart) {
    // As an earlier version left it: the whole address in the profile row and the channels as the panel sent them.
    const qint64 id = runTask(
        database->providerProfiles().insertProfile(ProfilesCompanion::insert("Panel", playlistUrl, "", "", "m3u")));
    runTask(source->setActiveProfile(id)); // its catalogue is the one written below
    QList<ChannelsCompanion> old;
    // The ids are hashed from the full address, as a load does, so the reload at the end meets the
    // same rows.
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
        old << ChannelsCompanion::insert(QString::number(stringHash30(it.value())), it.key(), it.value(), "0");
    runTask(database->live().upsertChannels(old));
    // The favourite is a witness: it would be lost if the conversion deleted the rows and inserted
    // them again.
    runTask(database->live().invertChannelFavorite(QString::number(stringHash30(addresses["kind"]))));

    // Starts after the old rows are written, so the count of log lines below covers the conversion
    // and the checks after it.
    LogCapture log;
    runTask(source->migratePasswordsToSecureStorage());
    runTask(source->migratePlaylistSecrets());
    EXPECT_EQ(placesHoldingThePassword(), QStringList());
    const auto row = runTask(database->providerProfiles().getProfileById(id));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->url, base + "/get.php?username=korva&password={cred}&type=m3u_plus");
    EXPECT_EQ(row->password, ProfileLocalDatasource::kSecuredMarker);
    // The password column was left empty above, so this value can only have come out of the
    // address.
    EXPECT_EQ(runTask(secure->getProfilePassword(id)), std::optional<QString>(kPassword));
    EXPECT_EQ(storedAddresses(), expectedAddresses());
    EXPECT_EQ(runTask(database->live().watchFavoriteChannels().first()).size(), 1) << "rows are rewritten in place";
    expectTheRealAddressesResolve();
    EXPECT_EQ(log.count("[SECURITY]"), 2) << "one line for the move, one for the channel left out";

    // The playlist is fetched from the rebuilt address, and a reload gives the same rows.
    runTask(repository->refreshChannels(std::nullopt));
    // The counter was still at zero before this load, so the conversion itself fetched nothing.
    EXPECT_EQ(playlistFetches, 1);
    EXPECT_EQ(storedAddresses(), expectedAddresses());
    EXPECT_EQ(placesHoldingThePassword(), QStringList());
}

// Without a keychain the secret kept aside from the address is gone after a restart: the profile is not fetched
// with an empty password (the panel would refuse it and the screens blame the server) but asks for it, as an
// account does, and the password typed again loads the playlist.
TEST_F(PlaylistSecretTest, WithoutAKeychainThePasswordIsAskedAgainAfterARestart) {
    const ProfileData added = runTask(source->insertM3UProfile("Panel", playlistUrl));
    runTask(secure->deleteProfileCredentials(added.id)); // what a restart with an in-memory secure store leaves

    // The sign-in stack is wired by hand on the fixture's source, so the page meets the same row
    // and the same emptied secure store.
    const auto profileRepository =
        std::make_shared<ProfileRepositoryImpl>(source, std::make_shared<ProfileRemoteDatasource>(http));
    const auto bloc = std::make_shared<AuthBloc>(
        std::make_shared<GetProfilesUseCase>(profileRepository), std::make_shared<AddProfileUseCase>(profileRepository),
        std::make_shared<DeleteProfileUseCase>(profileRepository),
        std::make_shared<ValidateProfileUseCase>(profileRepository),
        std::make_shared<ProviderServiceSession>([this] { return providers; }));
    LoginController page;
    page.setDependencies({bloc, prefs, clock});
    // Events are handled asynchronously, so each step waits for the bloc to be idle. ASSERT_TRUE
    // inside a lambda leaves only the lambda; the status checks after it stop the test itself.
    const auto settle = [&] { ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); })); };
    bloc->add(AuthStarted{});
    settle();
    ASSERT_EQ(page.status(), LoginController::ProfilesLoaded);
    EXPECT_TRUE(page.needsPassword(added.id)) << "\"Lancer\" opens the password prompt";

    page.switchProfile(added.id);
    settle();
    EXPECT_EQ(page.errorMessage(), S::of()->profilePasswordUnreadable());
    EXPECT_EQ(playlistFetches, 0) << "nothing is fetched with an empty password";

    page.switchProfileWithPassword(added.id, kPassword);
    settle();
    ASSERT_EQ(page.status(), LoginController::Authenticated) << page.errorMessage().toStdString();
    runTask(repository->refreshChannels(std::nullopt));
    // One fetch in all: signing in with the typed password did not load the playlist, only the
    // refresh did.
    EXPECT_EQ(playlistFetches, 1);
    EXPECT_EQ(storedAddresses(), expectedAddresses());
    EXPECT_EQ(runTask(secure->getProfilePassword(added.id)), std::optional<QString>(kPassword)) << "kept for the run";
}

} // namespace
