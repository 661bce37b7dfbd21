#include "database_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/database/social_queries.h"

#include <QThread>

namespace {
ChannelsCompanion channel(const QString& id, const QString& name, const QString& category = "c1") {
    return ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".m3u8", category);
}
} // namespace

TEST_F(DatabaseTest, StatementsRunOnTheWorkerAndResumeOnTheUiThread) {
    QThread* ui = QThread::currentThread();
    QThread* worker = nullptr;
    runTask(db->run([&](DatabaseConnection&) { worker = QThread::currentThread(); }));
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, ui);
    QThread* resumedOn = nullptr;
    runTask([&]() -> QCoro::Task<> {
        co_await db->providerProfiles().getProfiles();
        resumedOn = QThread::currentThread();
    }());
    EXPECT_EQ(resumedOn, ui);
}

// A job's captures can be a whole catalogue's records: they must be freed on the worker, never by the
// UI thread when the caller resumes.
TEST_F(DatabaseTest, AJobsCapturesEndOnTheWorker) {
    // The last copy to go (the test keeps only the pointer) tells where it went.
    struct EndsOn {
        std::shared_ptr<QThread*> thread;
        EndsOn(std::shared_ptr<QThread*> t) : thread(std::move(t)) {}
        EndsOn(const EndsOn&) = default;
        EndsOn(EndsOn&&) = default;
        ~EndsOn() {
            if (thread.use_count() == 2) *thread = QThread::currentThread();
        }
    };
    QThread* ui = QThread::currentThread();
    for (const bool asBatch : {false, true}) {
        auto seen = std::make_shared<QThread*>(nullptr);
        auto job = [capture = EndsOn(seen)](DatabaseConnection&) { Q_UNUSED(capture); };
        if (asBatch) runTask(db->batch(std::move(job)));
        else runTask(db->run(std::move(job)));
        SCOPED_TRACE(asBatch ? "batch" : "run");
        ASSERT_NE(*seen, nullptr);
        EXPECT_NE(*seen, ui);
    }
}

TEST_F(DatabaseTest, WatchedReadDeliversAtOnceAndAfterWritesToItsTablesOnly) {
    auto favourites = listenTo(db->live().watchFavoriteChannels());
    ASSERT_TRUE(spinUntil([&] { return favourites->count() == 1; }));
    EXPECT_TRUE(favourites->values[0].isEmpty());

    runTask(db->live().upsertChannels({channel("1", "One"), channel("2", "Two")}));
    ASSERT_TRUE(spinUntil([&] { return favourites->count() == 2; }));
    runTask(db->live().toggleChannelFavorite("2", true));
    ASSERT_TRUE(spinUntil([&] { return favourites->count() == 3; }));
    ASSERT_EQ(favourites->values[2].size(), 1);
    EXPECT_EQ(favourites->values[2][0].id, "2");

    // A write to another table, and a read, notify nothing here.
    runTask(db->catalogue().upsertVodItems(
        {VodItemsCompanion{.id = "m", .name = "M", .streamUrl = "u", .categoryId = "c", .containerExtension = "mp4"}}));
    runTask(db->live().getChannelsPaginated(std::nullopt, 0));
    drainEvents(20);
    EXPECT_EQ(favourites->count(), 3);

    // After the subscription goes, nothing more is delivered.
    favourites->subscription.cancel();
    runTask(db->live().toggleChannelFavorite("1", true));
    drainEvents(20);
    EXPECT_EQ(favourites->count(), 3);
}

TEST_F(DatabaseTest, BatchGivesOneDelivery) {
    auto all = listenTo(db->live().watchChannels());
    ASSERT_TRUE(spinUntil([&] { return all->count() == 1; }));
    QList<ChannelsCompanion> rows;
    for (int i = 0; i < 120; ++i)
        rows << channel(QString::number(i), QStringLiteral("Ch %1").arg(i, 3, 10, QChar('0')));
    runTask(db->live().upsertChannels(rows));
    ASSERT_TRUE(spinUntil([&] { return all->count() == 2; }));
    drainEvents(20);
    EXPECT_EQ(all->count(), 2);
    EXPECT_EQ(all->values[1].size(), 120);
}

TEST_F(DatabaseTest, FailingTransactionChangesNothingAndNotifiesNothing) {
    runTask(db->live().upsertChannels({channel("1", "One")}));
    auto all = listenTo(db->live().watchChannels());
    ASSERT_TRUE(spinUntil([&] { return all->count() == 1; }));

    EXPECT_THROW(runTask(db->transaction([](DatabaseConnection& c) {
                     c.insert(channel("2", "Two"), DatabaseConnection::InsertMode::Upsert);
                     c.insert(channel("1", "Duplicate")); // plain insert of an existing key fails
                 })),
                 SqliteException);
    // A batch whose row fails the integrity check is undone as a whole too.
    ChannelsCompanion noName = channel("3", "x");
    noName.name = Value<QString>();
    EXPECT_THROW(runTask(db->live().upsertChannels({channel("4", "Four"), noName})), InvalidDataException);
    drainEvents(20);
    EXPECT_EQ(all->count(), 1);
    const auto rows = runTask(db->live().getChannelsPaginated(std::nullopt, 0));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "One");
}

TEST_F(DatabaseTest, AnOpenTransactionIsSeenWholeOrNotAtAll) {
    runTask(db->open());
    // Posted together: a statement from outside that writes waits for the transaction; a read sees all of
    // it or none of it (it runs beside the transaction on the reading connection).
    auto write = db->transaction([](DatabaseConnection& c) {
        for (int i = 0; i < 200; ++i)
            c.insert(channel(QString::number(i), "n"), DatabaseConnection::InsertMode::Upsert);
    });
    auto read = db->live().getChannelsPaginated(std::nullopt, 150);
    auto after = db->run([](DatabaseConnection& c) {
        c.execute("UPDATE channels SET is_favorite = 1 WHERE id = '199'", {}, tableBit(tables::channels));
        return c.select("SELECT count(*) AS n FROM channels").front().readInt("n");
    });
    runTask(std::move(write));
    const auto page = runTask(std::move(read)).size();
    EXPECT_TRUE(page == 0 || page == 50) << page;
    EXPECT_EQ(runTask(std::move(after)), 200);
}

TEST_F(DatabaseTest, SingleRowReadFailsWhenMoreThanOneRowMatches) {
    runTask(db->customStatement("INSERT INTO profiles (name, url, username, password, is_active) "
                                "VALUES ('a', 'u', 'x', '', 1), ('b', 'u', 'x', '', 1)"));
    EXPECT_THROW(runTask(db->providerProfiles().getActiveProfile()), DatabaseStateException);
}

TEST_F(DatabaseTest, PreparedStatementsAreReused) {
    runTask(db->open());
    // The first page, and a later one (counted by offset: no page before it was read).
    runTask(db->live().getChannelsPaginated(QString("c1"), 0));
    runTask(db->live().getChannelsPaginated(QString("c1"), 50));
    const int cached = runTask(db->read([](DatabaseConnection& c) { return c.cachedStatementCount(); }));
    for (int i = 0; i < 5; ++i) runTask(db->live().getChannelsPaginated(QString("c%1").arg(i), i * 50));
    EXPECT_EQ(runTask(db->read([](DatabaseConnection& c) { return c.cachedStatementCount(); })), cached);
}

TEST_F(DatabaseTest, WatchedRawSelectRerunsOnItsDeclaredTables) {
    auto stream = db->watchCustomSelect("SELECT count(*) AS n FROM friends", {}, tableBit(tables::friends));
    auto seen = listenTo(stream);
    ASSERT_TRUE(spinUntil([&] { return seen->count() == 1; }));
    EXPECT_EQ(seen->values[0][0].readInt("n"), 0);
    runTask(db->social().insertFriend(FriendsCompanion::insert(1, "C", "Bo")));
    ASSERT_TRUE(spinUntil([&] { return seen->count() == 2; }));
    EXPECT_EQ(seen->values[1][0].readInt("n"), 1);
    // A raw statement notifies nothing.
    runTask(db->customStatement("DELETE FROM friends"));
    drainEvents(20);
    EXPECT_EQ(seen->count(), 2);
}
