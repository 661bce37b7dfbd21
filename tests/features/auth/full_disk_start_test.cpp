// A start on a full disk: the file opens, the sign-in page lists the stored profiles and says the disk is full,
// whether the opening had work of its own that the disk refused (a first load that failed on it left its rows and
// set its indexes aside) or nothing to write at all (that load took its rows back itself).

#include "core/database/database_fixture.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/security/secure_storage.h"
#include "features/auth/data/profile_local_datasource.h"
#include "features/auth/data/profile_remote_datasource.h"
#include "features/auth/data/profile_repository_impl.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "features/auth/presentation/login_profile_model.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/full_disk.h"

#include <QScopeGuard>

namespace {

struct FullStart {
    const char* name;
    bool leftovers; // what a failed first load could not take back
    qint64 room;    // bytes the disk still takes
};

void PrintTo(const FullStart& start, std::ostream* os) { *os << start.name; }

// SQLite maps the log's shared index in regions of 32 KiB; a disk that takes that and no more opens the file
// as usual and refuses its first write.
constexpr qint64 kLogIndexRegion = 32 * 1024;

class FullDiskStart : public DatabaseTest, public testing::WithParamInterface<FullStart> {};

} // namespace

TEST_P(FullDiskStart, ListsTheStoredProfilesAndSaysTheDiskIsFull) {
    const auto prefs = std::make_shared<PreferencesStore>();
    const auto store = std::make_shared<MemorySecureStore>();
    const auto repositoryOver = [&](std::shared_ptr<AppDatabase> database) {
        HttpClientOptions options;
        options.clock = clock;
        return std::make_shared<ProfileRepositoryImpl>(
            std::make_shared<ProfileLocalDatasource>(database, prefs, std::make_shared<SecureStorage>(store)),
            std::make_shared<ProfileRemoteDatasource>(NetworkModule::buildHttpClient(DeploymentConfig{}, options)));
    };
    const Profile stored = runTask(repositoryOver(std::shared_ptr<AppDatabase>(db.get(), [](AppDatabase*) {
                                   }))->addM3UProfile("Maison", "http://h/l.m3u"));
    runTask(db->open());
    db.reset();
    if (GetParam().leftovers) {
        // What a first load that failed on the full disk left: its rows, its mark, and the indexes it set aside.
        RawDb raw(dbPath());
        raw.exec("DROP TRIGGER fts_channels_ai; DROP TRIGGER fts_channels_ad; DROP TRIGGER fts_channels_au; "
                 "DROP TABLE fts_channels");
        raw.exec(QStringLiteral("INSERT INTO channels (id, name, stream_url, category_id, profile_id) VALUES "
                                "('1', 'Une', 'u', 'c', %1)")
                     .arg(stored.id));
        raw.exec(QStringLiteral("CREATE TABLE unfinished_loads (kind TEXT NOT NULL, profile_id INTEGER NOT NULL, "
                                "PRIMARY KEY (kind, profile_id)); INSERT INTO unfinished_loads VALUES ('channels', %1)")
                     .arg(stored.id));
        for (const QString& index : raw.indexes())
            if (index.startsWith("idx_channels")) raw.exec("DROP INDEX " + index);
    }

    FullDisk disk(GetParam().room);
    LogCapture log;
    // The file is closed before the disk layer goes.
    const auto closeFirst = qScopeGuard([this] { db.reset(); });
    reopen();
    const std::shared_ptr<AppDatabase> shared(db.get(), [](AppDatabase*) {});
    const auto repository = repositoryOver(shared);
    const auto bloc = std::make_shared<AuthBloc>(std::make_shared<GetProfilesUseCase>(repository),
                                                 std::make_shared<AddProfileUseCase>(repository),
                                                 std::make_shared<DeleteProfileUseCase>(repository),
                                                 std::make_shared<ValidateProfileUseCase>(repository), nullptr);
    LoginController page;
    page.setDependencies({bloc, prefs, clock, [shared] { return shared->openedShortOfRoom(); }});
    bloc->add(AuthStarted{});
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle() && !page.storageNotice().isEmpty(); }))
        << bloc->state().toString().toStdString() << " / " << log.lines().join('\n').toStdString();

    EXPECT_GT(disk.refusals(), 0) << "the disk had room for the opening's work";
    EXPECT_EQ(page.storageNotice(), S::of()->failureDiskFull());
    EXPECT_EQ(page.status(), LoginController::ProfilesLoaded);
    ASSERT_TRUE(page.showsProfiles());
    const auto* listed = qobject_cast<LoginProfileModel*>(page.profiles());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, FullDiskStart,
                         testing::Values(FullStart{"AfterALoadThatLeftItsRows", true, 0},
                                         FullStart{"WithNothingToWrite", false, kLogIndexRegion}),
                         [](const auto& info) { return std::string(info.param.name); });
