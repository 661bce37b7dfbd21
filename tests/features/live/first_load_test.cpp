// A first load of the live list is written in place, a chunk a transaction, so its first rows can be shown
// while the rest comes. One that fails on the way, on a full disk or for any other reason, leaves the
// profile's channels as they were (none): at once, or, where even that write is refused, at the next start.

#include "features/live/data/live_local_datasource.h"

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/errors/failure_text.h"
#include "platform/folders.h"

#include "support/fake_clock.h"
#include "support/full_disk.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FirstLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        open();
        profile = runTask(database->providerProfiles().insertProfile(
            ProfilesCompanion::insert("Maison", "http://panel.example", "korva", "s3cret", "xtream")));
        runTask(database->providerProfiles().setActiveProfile(profile));
    }
    void TearDown() override {
        local.reset();
        database.reset();
        Folders::setRoot({});
    }
    void open() {
        database = std::make_shared<AppDatabase>(clock);
        // Chunks of 500 rows: a list of a few thousand is written in several transactions.
        local = std::make_shared<LiveLocalDatasource>(database, 500);
    }
    // The program ends and starts again over the same file.
    void restart() {
        local.reset();
        database.reset();
        open();
    }

    static QList<ChannelModel> channels(int count, const QString& prefix = "Chaîne") {
        QList<ChannelModel> out;
        for (int i = 1; i <= count; ++i) {
            ChannelModel m;
            m.streamId = QString::number(i);
            m.name = QStringLiteral("%1 %2 %3").arg(prefix).arg(i).arg(QString(40, QLatin1Char('x')));
            m.categoryId = QString::number(i % 7);
            out << m;
        }
        return out;
    }
    // The whole list of the active profile, as a refresh hands it over.
    QCoro::Task<> load(const QList<ChannelModel>& list, std::shared_ptr<RefreshProgress> progress = nullptr) {
        catalogue_digest::Stamp stamp;
        stamp.profileId = profile;
        stamp.digest = "d" + QByteArray::number(list.size());
        return local->saveChannels(list, "http://panel.example", "korva", "s3cret", stamp, std::move(progress),
                                   std::nullopt, true);
    }
    qint64 stored() {
        return runTask(database->customSelect("SELECT COUNT(*) AS n FROM channels")).front().readInt("n");
    }
    qint64 firstPage() { return runTask(database->live().getChannelsPaginated(std::nullopt, 0, {})).size(); }
    // What the screens read of the active profile's channels: the list and a category's, the chips, a search, the
    // guide's first rows and a name.
    qint64 shown() {
        LiveQueries& live = database->live();
        return firstPage() + runTask(live.getChannelsPaginated(QStringLiteral("3"), 0, {})).size() +
               runTask(live.getChannelCategoryIds({})).size() + runTask(live.searchChannels("Chaîne", {})).size() +
               runTask(live.getFirstChannels(std::nullopt, 20, {})).size() +
               (runTask(live.getChannelNameById("5")) ? 1 : 0);
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LiveLocalDatasource> local;
    qint64 profile = 0;
};

} // namespace

TEST_F(FirstLoadTest, AFirstLoadOnAFullDiskLeavesNoChannelNowOrAfterARestart) {
    FullDisk disk(qint64(1) << 40);
    restart(); // the file is now written through the disk that fills up
    ASSERT_EQ(stored(), 0);

    // Once two chunks are in, the disk has room for less than the next one.
    const auto progress = std::make_shared<RefreshProgress>();
    QObject::connect(progress.get(), &RefreshProgress::changed, progress.get(), [&] {
        if (progress->value().stored >= 1000 && disk.room() > 40 * 1024) disk.setRoom(40 * 1024);
    });
    std::exception_ptr error;
    try {
        runTask(load(channels(5000), progress));
    } catch (...) { error = std::current_exception(); }
    ASSERT_TRUE(error) << "the load fitted in the room left";
    EXPECT_EQ(failureKind(error), FailureKind::diskFull);
    EXPECT_GT(progress->value().stored, 0) << "the disk was full before any chunk was written";
    EXPECT_GT(disk.refusals(), 0);
    EXPECT_EQ(stored(), 0) << "the rows written before the disk was full stay";
    EXPECT_EQ(firstPage(), 0);

    // Room again: the next start shows nothing of the failed load, and the next load writes its list whole.
    disk.setRoom(qint64(1) << 40);
    restart();
    EXPECT_EQ(stored(), 0);
    runTask(load(channels(3000, "Autre")));
    EXPECT_EQ(stored(), 3000);
    EXPECT_EQ(firstPage(), 50);
    EXPECT_EQ(runTask(database->live().searchChannels("Autre 2999", {})).size(), 1);
}

// Where even taking the rows back is refused, the load stays marked unfinished in the file and no screen shows
// its rows, then or at a start on a disk still full: the first start with room takes it back before anything
// reads it, and so does the profile's next whole list within the run.
TEST_F(FirstLoadTest, RowsAFailedLoadCouldNotTakeBackAreNeverShownAndGoAtTheNextStartOrWithTheNextWholeList) {
    for (const bool restarting : {true, false}) {
        SCOPED_TRACE(restarting ? "at the next start" : "with the next whole list");
        runTask(database->customStatement("DELETE FROM channels"));
        runTask(database->customStatement("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON main.channels "
                                          "WHEN NEW.id = '1250' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        runTask(database->customStatement("CREATE TEMP TRIGGER fail_undo BEFORE DELETE ON main.channels "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
        EXPECT_ANY_THROW(runTask(load(channels(2000))));
        ASSERT_EQ(stored(), 1000) << "the rows were taken back although every delete was refused";
        EXPECT_EQ(shown(), 0) << "the screen said the load failed, yet shows what it wrote";

        if (restarting) {
            {
                FullDisk disk(0); // the temporary triggers go with the connection; the disk is full instead
                restart();
                EXPECT_EQ(stored(), 1000);
                EXPECT_GT(disk.refusals(), 0);
                EXPECT_EQ(shown(), 0) << "a start on the still full disk shows the failed load's rows";
                local.reset();
                database.reset(); // closed before the disk layer goes
            }
            open();
            EXPECT_EQ(stored(), 0);
            EXPECT_EQ(firstPage(), 0);
            runTask(load(channels(1000, "Autre")));
        } else {
            runTask(database->customStatement("DROP TRIGGER temp.fail_write"));
            runTask(database->customStatement("DROP TRIGGER temp.fail_undo"));
            // A short list, one transaction: what the failed load left goes with it all the same, and the
            // load it leaves is a finished one.
            runTask(load(channels(80, "Autre")));
        }
        const qint64 expected = restarting ? 1000 : 80;
        EXPECT_EQ(stored(), expected);
        EXPECT_TRUE(runTask(database->live().searchChannels("Chaîne", {})).isEmpty());
        restart();
        EXPECT_EQ(stored(), expected) << "a load that ended was taken back at the start";
    }
}
