/*
 * Checks that a provider profile's three parts stay in step: its database row, its preferences and
 * its password in the secure store. The fixture builds a datasource and a repository over a
 * database file, and most tests act through the repository or an AuthBloc, then read the file back
 * through a raw connection. A saved password belongs in the secure store under a key made from the
 * profile id, while the row holds only the marker __SECURED__. Calling start() again plays a
 * relaunch: file, store and preferences carry over and the objects above them are rebuilt, so
 * anything holding the old repository has to be released first.
 */
#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/hidden_categories.h"
#include "core/database/database_fixture.h"
#include "core/errors/failures.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/parental/parental_control.h"
#include "core/security/secure_storage.h"
#include "features/auth/data/profile_local_datasource.h"
#include "features/auth/data/profile_remote_datasource.h"
#include "features/auth/data/profile_repository_impl.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "core/router/app_router.h"
#include "features/auth/presentation/auth_bloc.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/fake_provider_server.h"
#include "support/full_disk.h"
#include "core/database/profile_queries.h"
#include "core/database/sql_functions.h"

#include <QScopeGuard>

#include <functional>

using namespace std::chrono_literals;

// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the
// global namespace beside QString and not move into the unnamed one below. Failed comparisons then
// print the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Remembers the order of writes and can fail from a given write on.
class RecordingStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // A missing key gives nullopt, which callers can tell apart from a stored empty string.
        co_return values.count(key) ? std::optional<QString>(values.at(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        // The check compares against the writes that have already succeeded. With failFromWrite at
        // 1 the first write passes (writes is 0) and the second throws (writes is 1). The throw
        // comes before the count and the map change, so later writes keep failing until the field
        // is changed, and a failed write leaves no value behind.
        if (failFromWrite >= 0 && writes >= failFromWrite) throw SecureStoreException("keychain locked");
        ++writes;
        values[key] = value;
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        // The hook runs before the erase, so it sees the world as it is when the removal is asked
        // for, with the value still present.
        if (onRemove) onRemove(key);
        values.erase(key);
        co_return;
    }
    bool isPersistent() const override { return true; }
    std::map<QString, QString> values;
    int writes = 0;
    // Negative means no write fails; 0 makes the very first one throw.
    int failFromWrite = -1;
    std::function<void(const QString&)> onRemove;
};

// Each test gets its own store and preferences. They are handed to every set of objects that
// start() builds, so tests can change them directly between two runs.
class ProfileStoreTest : public DatabaseTest {
protected:
    void SetUp() override {
        // The base has to go first, because start() takes the address of the database it sets up.
        DatabaseTest::SetUp();
        start();
    }
    // A new run on the same files and keychain.
    void start() {
        // The first call uses the database as the base class left it; each later call goes through
        // reopen(). The flag is what tells a first run from a restart.
        if (started) reopen();
        started = true;
        // The empty deleter makes this a borrowed pointer: db keeps the ownership, and releasing
        // shared, local or repo never closes the file. The reverse also holds, so none of the
        // three may be used after db is reset until start() has replaced them.
        shared = std::shared_ptr<AppDatabase>(db.get(), [](AppDatabase*) {});
        // The same prefs and store go into fresh wrappers, so saved values survive a restart while
        // whatever the old objects remembered does not. The migration test depends on this to get
        // a second attempt.
        local = std::make_shared<ProfileLocalDatasource>(shared, prefs, std::make_shared<SecureStorage>(store));
        HttpClientOptions options;
        options.clock = clock;
        repo = std::make_shared<ProfileRepositoryImpl>(
            local,
            std::make_shared<ProfileRemoteDatasource>(NetworkModule::buildHttpClient(DeploymentConfig{}, options)));
    }
    // Inserts a row past the repository, so the password stays in the column as clear text, the
    // way the migration expects to find it. The values are pasted into the SQL as they are, so
    // name and password must not contain a single quote.
    qint64 rawProfile(RawDb& raw, const QString& name, const QString& password) {
        // created_at is stored in whole seconds. Moving the clock before each insert gives every
        // row its own value, which makes a newest-first order certain.
        clock->advance(2s);
        raw.exec(QString("INSERT INTO profiles (name, url, username, password, profile_type, created_at) VALUES "
                         "('%1', 'http://h', 'u', '%2', 'xtream', %3)")
                     .arg(name, password)
                     .arg(clock->nowSecs()));
        // SQLite keeps this value per connection, so it has to be asked on the connection that
        // made the insert.
        return raw.number("SELECT last_insert_rowid()");
    }

    bool started = false;
    // Created once with the fixture and not touched by start(), like a keychain that outlives the
    // application.
    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    // Members go in reverse order and the base class after them, so repo and local are released
    // before the database they point to.
    std::shared_ptr<AppDatabase> shared;
    std::shared_ptr<ProfileLocalDatasource> local;
    std::shared_ptr<ProfileRepositoryImpl> repo;
};

TEST(ProfileUrl, Normalisation) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"  HTTP://Host.Example:8080/ ", "HTTP://Host.Example:8080"},
        {"host:8080", "http://host:8080"},
        {"https://h//", "https://h/"},
        {"demo://localhost", "demo://localhost"},
        {"https://ftp://host", "https://ftp://host"}, // what the FastOGT form sends for "ftp://host"
    };
    for (const auto& c : cases) EXPECT_EQ(ProfileLocalDatasource::_normalizeUrl(c.in), c.out) << c.in.toStdString();
    for (const QString refused : {"javascript:alert(1)", "DATA:text/html,x", " File:///etc/passwd", "FTP://h"}) {
        // A plain try block instead of EXPECT_THROW, because the message is checked as well as the
        // type.
        try {
            ProfileLocalDatasource::_normalizeUrl(refused);
            ADD_FAILURE() << refused.toStdString();
        } catch (const InvalidUrlException& e) { EXPECT_EQ(e.message(), "Schéma URL non autorisé"); }
    }
}

TEST_F(ProfileStoreTest, AddingMakesActiveAndKeepsPasswordsInTheSecureStore) {
    // Three kinds of profile are added in turn, and each new one takes over as the active one.
    // Only the last may end up active, both in the is_active column and in the preference.
    const auto first = runTask(repo->addXtreamProfile("A", " http://a:8080/ ", "ua", "pa"));
    const auto m3u = runTask(repo->addM3UProfile("L", "http://x/list.m3u/"));
    const auto fast = runTask(repo->addFastOgtProfile("F", "https://f", "uf", "pf"));
    EXPECT_TRUE(fast.isActive);
    EXPECT_EQ(fast.password, "pf");
    EXPECT_EQ(fast.providerType, ProviderType::fastogt);
    RawDb raw(dbPath());
    // Ordered by id, so the values follow the order of adding. The M3U profile has no password:
    // its column stays empty instead of getting the marker, and the store gets no entry for it.
    EXPECT_EQ(raw.column("SELECT password FROM profiles ORDER BY id"), QStringList({"__SECURED__", "", "__SECURED__"}));
    // The Xtream address loses its blanks and closing slash, while the M3U address keeps its
    // slash.
    EXPECT_EQ(raw.column("SELECT url FROM profiles ORDER BY id"),
              QStringList({"http://a:8080", "http://x/list.m3u/", "https://f"}));
    EXPECT_EQ(raw.column("SELECT is_active FROM profiles ORDER BY id"), QStringList({"0", "0", "1"}));
    EXPECT_EQ(prefs->getInt("active_profile_id"), int(fast.id));
    EXPECT_EQ(store->values.at(SecureStorage::passwordKey(first.id)), "pa");
    EXPECT_EQ(store->values.count(SecureStorage::passwordKey(m3u.id)), 0u);

    // first() takes one value from the watched list and then stops watching.
    const auto listed = runTask(repo->watchProfiles().first());
    ASSERT_EQ(listed.size(), 3);
    for (const auto& p : listed) {
        if (p.id == first.id) { EXPECT_EQ(p.password, "pa") << "filled in from the secure store"; }
    }

    // A refused address must be turned down without leaving a row, so the count stays at the three
    // profiles added above.
    EXPECT_THROW(runTask(repo->addXtreamProfile("bad", "file:///x", "u", "p")), InvalidUrlException);
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM profiles"), 3);
}

TEST_F(ProfileStoreTest, SecretWriteFailureTakesTheRowBack) {
    // Every write throws from here on. The secret's key needs the row's id, so the row has to
    // exist before the password can be stored; when storing fails, the row must be gone again and
    // no preference may name it.
    store->failFromWrite = 0;
    EXPECT_THROW(runTask(repo->addXtreamProfile("A", "http://a", "u", "p")), SecureStoreException);
    RawDb raw(dbPath());
    EXPECT_EQ(raw.number("SELECT COUNT(*) FROM profiles"), 0);
    EXPECT_FALSE(prefs->contains("active_profile_id"));
}

TEST_F(ProfileStoreTest, MarkedRowWithoutSecretReadsAnEmptyPassword) {
    const auto p = runTask(repo->addXtreamProfile("A", "http://a", "u", "p"));
    // Plays a lost keychain: the row still has its marker but nothing stands behind it. Both ways
    // of reading must then give an empty password and never the marker text, which would otherwise
    // be taken for a real password. The profile itself stays active.
    store->values.clear();
    EXPECT_EQ(runTask(repo->getActiveProfile())->password, "");
    EXPECT_EQ(runTask(repo->watchProfiles().first())[0].password, "");
    EXPECT_EQ(runTask(repo->getActiveProfile())->id, p.id);
}

TEST_F(ProfileStoreTest, DeletingTheActiveProfileRemovesThePreference) {
    const auto a = runTask(repo->addXtreamProfile("A", "http://a", "u", "p"));
    const auto b = runTask(repo->addXtreamProfile("B", "http://b", "u", "p"));
    ASSERT_TRUE(HiddenCategories::setIds(*prefs, a.id, {"1", "2"}));
    ASSERT_TRUE(HiddenCategories::setFilterDone(*prefs, a.id, true));
    ASSERT_TRUE(HiddenCategories::setIds(*prefs, b.id, {"1"}));
    // Both profiles get the same category id "1", so a cleanup that went by category instead of by
    // profile would also damage B.
    for (const qint64 id : {a.id, b.id}) {
        prefs->setStringList(ParentalControl::lockedCategoriesKey(id), {"1"});
        category_name_cache::store(*prefs, category_name_cache::kVodKey, id, {{"1", "Films"}});
        category_name_cache::store(*prefs, category_name_cache::kSeriesKey, id, {{"1", "Séries"}});
    }
    runTask(repo->deleteProfile(a.id));
    // Looks through all keys instead of a fixed list, so a per-profile preference that ends in the
    // id is caught too. The dot matters: ".1" does not match a key ending in ".11".
    for (const QString& key : prefs->keys())
        EXPECT_FALSE(key.endsWith("." + QString::number(a.id))) << key.toStdString();
    EXPECT_TRUE(prefs->contains(ParentalControl::lockedCategoriesKey(b.id)));
    EXPECT_EQ(category_name_cache::read(*prefs, category_name_cache::kSeriesKey, b.id).size(), 1);
    // B was added last and is the active one, so deleting A must leave this preference alone.
    EXPECT_EQ(prefs->getInt("active_profile_id"), int(b.id));
    EXPECT_EQ(store->values.count(SecureStorage::passwordKey(a.id)), 0u);
    EXPECT_FALSE(prefs->contains(HiddenCategories::listKey(a.id)));
    EXPECT_FALSE(prefs->contains(HiddenCategories::filterDoneKey(a.id)));
    EXPECT_EQ(HiddenCategories::ids(*prefs, b.id), QStringList{"1"});
    // Now the active profile goes, and no other one is left to take its place.
    runTask(repo->deleteProfile(b.id));
    EXPECT_FALSE(prefs->contains("active_profile_id"));
    EXPECT_FALSE(runTask(repo->getActiveProfile()));

    prefs->setInt("active_profile_id", 4242); // names a row that is gone
    EXPECT_FALSE(runTask(repo->getActiveProfile()));
}

// A deletion the file refuses part way (a full disk, wherever it runs out) leaves the profile whole: its row, its
// catalogue and the indexes a large one sets aside, its preferences and its password. One that goes through drops
// the rows, then the preferences, then the password: nothing that lets the profile be used again goes while rows
// still name it.
TEST_F(ProfileStoreTest, ADeletionTheFileRefusesLeavesTheProfileWholeAndOneThatGoesKeepsItsOrder) {
    // B comes first so that A, the profile to be deleted, is the active one. The checks on
    // active_profile_id below rely on this order.
    const auto other = runTask(repo->addXtreamProfile("B", "http://b", "u", "pb"));
    const auto gone = runTask(repo->addXtreamProfile("A", "http://a", "u", "pa"));
    ASSERT_TRUE(HiddenCategories::setIds(*prefs, gone.id, {"1", "2"}));
    ASSERT_TRUE(HiddenCategories::setIds(*prefs, other.id, {"3"}));
    const auto channelsOf = [](RawDb& raw, qint64 id) {
        return raw.number(QString("SELECT count(*) FROM channels WHERE profile_id = %1").arg(id));
    };
    // Made again after a deletion, the indexes come back in another order.
    const auto indexesOf = [](RawDb& raw) {
        QStringList names = raw.indexes();
        names.sort();
        return names;
    };
    QStringList indexes;
    {
        RawDb raw(dbPath());
        registerSqlFunctions(raw.handle(), nullptr); // the search index's triggers fold the names
        // Enough rows for a catalogue that goes with its indexes set aside.
        for (const auto& [id, rows] : {std::pair{gone.id, 6000}, std::pair{other.id, 40}})
            raw.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                             "INSERT INTO channels (id, name, stream_url, category_id, profile_id) SELECT i, "
                             "'Chaîne ' || i, 'http://a/live/{cred}/{cred}/' || i || '.ts', i % 40, %1 FROM n")
                         .arg(id)
                         .arg(rows));
        indexes = indexesOf(raw);
        // Makes sure the list holds a channel index; without one the later comparisons could not
        // show that indexes were put back.
        ASSERT_TRUE(indexes.contains("idx_channels_name"));
    }
    // The file is closed here so that start() opens it again with FullDisk already in place.
    db.reset();

    // The cast comes before the shift because 40 places do not fit in an int. The result,
    // 1,099,511,627,776, is far more than this test can fill.
    constexpr qint64 kRoomy = qint64(1) << 40;
    FullDisk disk(kRoomy);
    // The file is closed before the disk layer goes.
    const auto closeFirst = qScopeGuard([this] {
        repo.reset();
        local.reset();
        db.reset();
    });
    start();
    runTask(repo->watchProfiles().first()); // opened with room to spare
    // Rooms of 0, 16,384 and 262,144 let the deletion get further each time before it is refused.
    // Each lap needs the profile intact, so the checks of one lap are also the starting point of
    // the next.
    for (const qint64 room : {qint64(0), qint64(16) << 10, qint64(256) << 10}) {
        SCOPED_TRACE(room);
        const int refusedBefore = disk.refusals();
        disk.setRoom(room);
        EXPECT_ANY_THROW(runTask(repo->deleteProfile(gone.id)));
        // Shows that the disk layer really refused something; the throw alone could have had
        // another cause.
        EXPECT_GT(disk.refusals(), refusedBefore);
        // Room is given back before the checks, so that they and the next lap do not run on a full
        // disk.
        disk.setRoom(kRoomy);
        RawDb raw(dbPath());
        EXPECT_EQ(raw.number(QString("SELECT count(*) FROM profiles WHERE id = %1").arg(gone.id)), 1);
        EXPECT_EQ(channelsOf(raw, gone.id), 6000);
        EXPECT_EQ(indexesOf(raw), indexes);
        EXPECT_EQ(prefs->getInt("active_profile_id"), int(gone.id));
        EXPECT_EQ(HiddenCategories::ids(*prefs, gone.id), QStringList({"1", "2"}));
        EXPECT_EQ(store->values.at(SecureStorage::passwordKey(gone.id)), "pa");
        EXPECT_EQ(runTask(repo->getActiveProfile())->password, "pa") << "the profile can still sign in";
    }

    bool passwordWentLast = false;
    // Looks at the file at the moment the password is about to be erased. The second connection
    // sees only committed rows, so a count of 0 means the deletion was already final. The hook
    // refers to locals of this test and must not be called after it ends.
    store->onRemove = [&](const QString& key) {
        if (key != SecureStorage::passwordKey(gone.id)) return;
        RawDb raw(dbPath());
        passwordWentLast = channelsOf(raw, gone.id) == 0 && !prefs->contains("active_profile_id") &&
                           HiddenCategories::ids(*prefs, gone.id).isEmpty();
    };
    runTask(repo->deleteProfile(gone.id));
    EXPECT_TRUE(passwordWentLast) << "the rows and preferences went before the password";
    EXPECT_EQ(store->values.count(SecureStorage::passwordKey(gone.id)), 0u);
    RawDb raw(dbPath());
    EXPECT_EQ(channelsOf(raw, gone.id), 0);
    EXPECT_EQ(channelsOf(raw, other.id), 40);
    EXPECT_EQ(indexesOf(raw), indexes);
    EXPECT_EQ(HiddenCategories::ids(*prefs, other.id), QStringList({"3"}));
    EXPECT_EQ(store->values.at(SecureStorage::passwordKey(other.id)), "pb");
}

TEST_F(ProfileStoreTest, MigrationWritesSecretBeforeMarkerStopsAtFirstFailureAndRunsOncePerRun) {
    RawDb raw(dbPath());
    runTask(shared->providerProfiles().getProfiles()); // creates the schema
    const qint64 older = rawProfile(raw, "old", "clear-1");
    const qint64 m3u = rawProfile(raw, "m3u", "");
    const qint64 newer = rawProfile(raw, "new", "clear-2");

    // The rows are taken newest first. "new" is written and marked (writes goes from 0 to 1),
    // "m3u" has no password and uses up no write, and "old" then meets writes at 1 and throws. Its
    // clear text has to stay, since a marker set before the write would lose the password.
    store->failFromWrite = 1; // the second secret write fails
    EXPECT_THROW(runTask(local->migratePasswordsToSecureStorage()), SecureStoreException);
    auto password = [&](qint64 id) {
        return raw.value(QString("SELECT password FROM profiles WHERE id = %1").arg(id));
    };
    EXPECT_EQ(password(newer), "__SECURED__") << "newest first";
    EXPECT_EQ(store->values.at(SecureStorage::passwordKey(newer)), "clear-2");
    EXPECT_EQ(password(older), "clear-1") << "no marker without its secret";
    EXPECT_EQ(password(m3u), "");

    store->failFromWrite = -1;
    // The store works again, yet this call must do nothing: the attempt for this run is spent,
    // even though it failed.
    runTask(local->migratePasswordsToSecureStorage());
    EXPECT_EQ(password(older), "clear-1") << "not retried in the same run";

    // Rebuilding the objects begins a new run, and the migration picks up the row that was left
    // over.
    start();
    runTask(local->migratePasswordsToSecureStorage());
    EXPECT_EQ(password(older), "__SECURED__");
    EXPECT_EQ(store->values.at(SecureStorage::passwordKey(older)), "clear-1");
    EXPECT_EQ(store->values.count(SecureStorage::passwordKey(m3u)), 0u);
}

TEST_F(ProfileStoreTest, AddThroughTheControllerThenRestartAndChooseTheSavedProfile) {
    FakeProviderServer server;
    ASSERT_TRUE(server.listen());
    // repo is read when the lambda is called, so a call after start() gets the new repository and
    // not the one from the first run.
    auto makeBloc = [&] {
        return std::make_shared<AuthBloc>(
            std::make_shared<GetProfilesUseCase>(repo), std::make_shared<AddProfileUseCase>(repo),
            std::make_shared<DeleteProfileUseCase>(repo), std::make_shared<ValidateProfileUseCase>(repo), nullptr);
    };
    auto bloc = makeBloc();
    auto router = std::make_unique<AppRouter>(bloc);
    router->router(); // starts the controller
    // Waits for the controller to be idle and to have left checking, so that start-up is settled
    // before the test navigates.
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle() && bloc->state().kind() != AuthState::Kind::checking; }));
    router->go("/login");
    bloc->add(AuthXtreamProfileAdded{"Salon", server.baseUrl(), server.username, server.password});
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
    EXPECT_EQ(router->location(), "/sub-profiles") << "the user chooses who is watching next";
    ASSERT_EQ(bloc->state().kind(), AuthState::Kind::authenticated) << bloc->state().toString().toStdString();
    const qint64 id = bloc->state().profile()->id;
    RawDb raw(dbPath());
    EXPECT_EQ(raw.value("SELECT password FROM profiles"), "__SECURED__");

    // Router and controller must go before start(), since they keep the old repository alive, and
    // its database is replaced there. The router was given the controller, so it is released
    // first.
    router.reset();
    bloc.reset();
    start();
    bloc = makeBloc();
    router = std::make_unique<AppRouter>(bloc);
    router->router();
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle() && bloc->state().kind() != AuthState::Kind::checking; }));
    ASSERT_EQ(bloc->state().kind(), AuthState::Kind::profilesLoaded) << "no automatic sign-in";
    ASSERT_EQ(bloc->state().profiles().size(), 1);
    // Clears what the first sign-in sent, so the count below belongs to the switch alone.
    server.http().clearRequests();
    bloc->add(AuthProfileSwitched{id});
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
    ASSERT_EQ(bloc->state().kind(), AuthState::Kind::authenticated) << bloc->state().toString().toStdString();
    ASSERT_EQ(server.http().requests().size(), 1);
    // The row holds only the marker, so the right password in this request shows that it came back
    // from the secure store. Full decoding undoes percent-encoding, which allows a comparison with
    // the plain text.
    EXPECT_EQ(server.http().requests()[0].query.queryItemValue("password", QUrl::FullyDecoded), server.password);
}

// The saved demo profile starts from its tile after a restart, whether the keychain kept its credential or
// not, and asks no server.
TEST_F(ProfileStoreTest, TheDemoTileStartsTheDemoAfterARestart) {
    for (const bool keychainKept : {true, false}) {
        SCOPED_TRACE(keychainKept ? "keychain kept" : "keychain lost");
        auto makeBloc = [&] {
            return std::make_shared<AuthBloc>(
                std::make_shared<GetProfilesUseCase>(repo), std::make_shared<AddProfileUseCase>(repo),
                std::make_shared<DeleteProfileUseCase>(repo), std::make_shared<ValidateProfileUseCase>(repo), nullptr);
        };
        auto bloc = makeBloc();
        bloc->add(AuthStarted{});
        bloc->add(AuthDemoModeActivated{});
        ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
        ASSERT_EQ(bloc->state().kind(), AuthState::Kind::authenticated) << bloc->state().toString().toStdString();
        const qint64 id = bloc->state().profile()->id;

        bloc.reset();
        // Emptied between the two runs, after the old controller is gone and before the new
        // objects read anything.
        if (!keychainKept) store->values.clear();
        start();
        bloc = makeBloc();
        bloc->add(AuthStarted{});
        ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
        ASSERT_EQ(bloc->state().kind(), AuthState::Kind::profilesLoaded);
        std::vector<AuthState::Kind> kinds;
        // Connected only once the profiles are loaded, so the list holds just what the switch
        // causes: validating, then authenticated, with no failure in between.
        QObject::connect(bloc.get(), &AuthBloc::stateChanged, [&](const AuthState& s) { kinds.push_back(s.kind()); });
        bloc->add(AuthProfileSwitched{id});
        ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
        EXPECT_EQ(kinds, std::vector<AuthState::Kind>({AuthState::Kind::validating, AuthState::Kind::authenticated}))
            << bloc->state().toString().toStdString();
        ASSERT_EQ(bloc->state().kind(), AuthState::Kind::authenticated);
        EXPECT_EQ(bloc->state().profile()->url, "demo://localhost");
        // Also holds in the lap with the emptied store, where no saved value is left to read it
        // from.
        EXPECT_EQ(bloc->state().profile()->password, "vask");

        // Both laps share one fixture. Deleting the profile lets the second begin without it, so
        // that exactly one tile is made again.
        bloc->add(AuthProfileDeleted{id});
        ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
    }
}

} // namespace
