/*
 * Exercises the queries for sub-profiles, their watch history and the merged activity log,
 * including overlapping writes and a file locked by another connection. The helpers of
 * SubProfileQueriesTest write through the viewer queries, while historyOf reads the history table
 * with plain SQL, so a check does not depend on the query class it tests. Time matters in several
 * tests: they set creation times explicitly or move the fixture's clock before a write, because
 * the stored moments decide order and content.
 */
#include "database_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/viewer_queries.h"

#include <QTimer>

namespace {

// One recording as passed to record(). The seconds are added to the stored total, while the
// position replaces the stored one. type comes last so that a braced list can leave it out and get
// "vod".
struct Viewing {
    qint64 seconds;
    std::optional<QString> cover;
    QString name;
    qint64 position;
    QString type = "vod";
};

} // namespace

class SubProfileQueriesTest : public DatabaseTest {
protected:
    // Takes the creation time explicitly, in seconds since the epoch, because getSubProfiles lists
    // by it and rows made within one second would tie. Returns the new row's id.
    qint64 addSubProfile(qint64 profileId, const QString& name, qint64 createdAt) {
        auto row = SubProfilesCompanion::insert(profileId, name, "fox", false, std::optional<qint64>(), QString("[]"));
        row.createdAt = QDateTime::fromSecsSinceEpoch(createdAt);
        return runTask(db->viewers().insertSubProfile(row));
    }
    void record(qint64 subProfileId, const QString& contentId, const Viewing& v) {
        runTask(db->viewers().upsertSubProfileHistory(subProfileId, contentId, v.type, v.seconds, v.cover, v.name,
                                                      v.position));
    }
    // There is no ORDER BY, so tests should read rows by index only after checking that there is a
    // single one.
    QList<SubProfileHistoryData> historyOf(qint64 subProfileId) {
        return runTask(db->run([subProfileId](DatabaseConnection& c) {
            return c.selectRows<SubProfileHistoryData>("SELECT * FROM sub_profile_history WHERE sub_profile_id = ?",
                                                       {subProfileId});
        }));
    }
};

TEST_F(SubProfileQueriesTest, HistoryAccumulatesAndKeepsNameCoverAndType) {
    const qint64 kid = addSubProfile(1, "Kid", 100);
    const qint64 dad = addSubProfile(1, "Dad", 200);
    record(kid, "m1", {120, QString("http://img/1"), "Movie", 100});
    auto rows = historyOf(kid);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].totalWatchedSeconds, 120);
    EXPECT_EQ(rows[0].contentName, "Movie");

    // Moves on an hour, so lastWatched can match only if the second recording stamped the row
    // anew.
    clock->setNow(clock->now().addSecs(3600));
    record(kid, "m1", {30, std::nullopt, "", 400, "live"});
    rows = historyOf(kid);
    ASSERT_EQ(rows.size(), 1);
    // 120 + 30 seconds add up, while the position simply goes from 100 to 400.
    EXPECT_EQ(rows[0].totalWatchedSeconds, 150);
    EXPECT_EQ(rows[0].lastPosition, 400);
    EXPECT_EQ(rows[0].lastWatched.toSecsSinceEpoch(), nowSecs());
    EXPECT_EQ(rows[0].contentName, "Movie");         // an empty name keeps the stored one
    EXPECT_EQ(rows[0].contentCover, "http://img/1"); // no cover keeps the stored one
    EXPECT_EQ(rows[0].contentType, "vod");           // the first type stays

    // A given name and cover do replace the stored ones; just empty values are ignored.
    record(kid, "m1", {10, QString("http://img/2"), "Movie II", 10});
    EXPECT_EQ(historyOf(kid)[0].contentCover, "http://img/2");
    EXPECT_EQ(historyOf(kid)[0].contentName, "Movie II");

    // A first viewing with an empty name and no cover stores them as given.
    record(dad, "m1", {15, std::nullopt, "", 5});
    EXPECT_EQ(historyOf(dad)[0].contentName, "");
    EXPECT_FALSE(historyOf(dad)[0].contentCover.has_value());
    // The same content id watched by another sub-profile has its own row and leaves this one
    // alone.
    EXPECT_EQ(historyOf(kid).size(), 1);
}

TEST_F(SubProfileQueriesTest, ContentIdsLoseTheirCredentials) {
    // Has to be set before the first recording, since it shapes the content id that gets stored.
    // This one rewrites just the path used below.
    db->setCredentialStripper([](const QString& url) {
        QString s = url;
        return s.replace("/series/alice/pw1/", "/series/{cred}/{cred}/");
    });
    const qint64 sp = addSubProfile(1, "A", 1);
    record(sp, "http://h/series/alice/pw1/77.mkv", {20, std::nullopt, "Ep", 20, "series"});
    // The raw address comes in again, so the search for an existing row must use the stripped form
    // too. Otherwise the first row would not be found and the 20 + 20 seconds would not meet in
    // one row.
    record(sp, "http://h/series/alice/pw1/77.mkv", {20, std::nullopt, "Ep", 40, "series"});
    const auto rows = historyOf(sp);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].contentId, "http://h/series/{cred}/{cred}/77.mkv");
    EXPECT_EQ(rows[0].totalWatchedSeconds, 40);
}

// Two recordings of the same content that overlap (the second sent before the first is done) keep one row.
TEST_F(SubProfileQueriesTest, OverlappingRecordingsKeepOneRow) {
    const qint64 sp = addSubProfile(1, "A", 1);
    std::vector<QCoro::Task<>> pending;
    // All eight are started before any is waited for. The loop index is the position, so the
    // stored value tells which recording was applied last.
    for (int i = 0; i < 8; ++i)
        pending.push_back(db->viewers().upsertSubProfileHistory(sp, "42", "live", 10, std::nullopt, "Ch", i));
    for (auto& t : pending) runTask(std::move(t));
    const auto rows = historyOf(sp);
    ASSERT_EQ(rows.size(), 1);
    // 8 recordings of 10 seconds: a lost update would give less than 80. Position 7 shows that
    // they were applied in the order sent.
    EXPECT_EQ(rows[0].totalWatchedSeconds, 80);
    EXPECT_EQ(rows[0].lastPosition, 7);
    // A later, ordinary recording must still be able to extend what the overlap left behind.
    EXPECT_NO_THROW(record(sp, "42", {10, std::nullopt, "Ch", 9, "live"}));
}

TEST_F(SubProfileQueriesTest, ActivationLeavesExactlyOneActiveRowPerProviderProfile) {
    const qint64 a1 = addSubProfile(1, "A1", 1);
    const qint64 a2 = addSubProfile(1, "A2", 2);
    const qint64 b1 = addSubProfile(2, "B1", 3);
    // Profile 2 gets its active row first, so each case below can check that work on profile 1
    // leaves it as it is.
    EXPECT_TRUE(runTask(db->viewers().setActiveSubProfile(2, b1)));

    struct Case {
        const char* name;
        qint64 profile;
        qint64 sub;
        // The expected return value: whether the sub-profile exists under that profile and was
        // made active.
        bool changed;
        qint64 activeOf1; // 0: none
    };
    // The cases run in order on the same rows. The two refused ones expect a2, which "switch" left
    // active, so a refusal must not clear the active row before noticing that the new one does not
    // fit.
    const std::vector<Case> cases{
        {"first", 1, a1, true, a1},
        {"switch", 1, a2, true, a2},
        {"sub-profile of another provider profile", 1, b1, false, a2},
        {"missing id", 1, 999, false, a2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runTask(db->viewers().setActiveSubProfile(c.profile, c.sub)), c.changed);
        const auto active1 = runTask(db->viewers().getActiveSubProfile(1));
        ASSERT_TRUE(active1.has_value());
        EXPECT_EQ(active1->id, c.activeOf1);
        const auto active2 = runTask(db->viewers().getActiveSubProfile(2));
        ASSERT_TRUE(active2.has_value());
        EXPECT_EQ(active2->id, b1);
    }
}

TEST_F(SubProfileQueriesTest, ListingUpdatingDeletingAndTotals) {
    // Inserted first but created later (200 against 100), so the expected order First, Second can
    // come only from the creation time, not from the ids.
    const qint64 second = addSubProfile(1, "Second", 200);
    const qint64 first = addSubProfile(1, "First", 100);
    const qint64 other = addSubProfile(2, "Other", 50);
    QStringList names;
    for (const auto& s : runTask(db->viewers().getSubProfiles(1))) names << s.name;
    EXPECT_EQ(names, QStringList({"First", "Second"}));

    // id selects the row to change, and the result is the number of rows changed.
    SubProfilesCompanion edit{.id = first, .name = "Renamed", .accentColorValue = std::optional<qint64>()};
    EXPECT_EQ(runTask(db->viewers().updateSubProfile(edit)), 1);
    EXPECT_EQ(runTask(db->viewers().getSubProfiles(1)).first().name, "Renamed");
    // Without an id there is no row to aim at, which is an error; an id that matches nothing is
    // not, and gives 0.
    EXPECT_THROW(runTask(db->viewers().updateSubProfile(SubProfilesCompanion{.name = "x"})), InvalidDataException);
    EXPECT_EQ(runTask(db->viewers().updateSubProfile(SubProfilesCompanion{.id = 999, .name = "x"})), 0);

    record(first, "a", {100, std::nullopt, "A", 1});
    record(first, "b", {50, std::nullopt, "B", 1});
    // Belongs to provider profile 2: these 7 seconds must show up neither in the totals nor in the
    // history of profile 1.
    record(other, "a", {7, std::nullopt, "A", 1});
    const auto stats = runTask(db->viewers().getStatsPerSubProfile(1));
    ASSERT_EQ(stats.size(), 2);
    // Two contents, 100 + 50 seconds.
    EXPECT_EQ(stats.value(first), (SubProfileStats{2, 150}));
    // A sub-profile that has watched nothing still gets an entry, with zeros, so callers can look
    // up each listed sub-profile.
    EXPECT_EQ(stats.value(second), (SubProfileStats{0, 0}));
    EXPECT_EQ(runTask(db->viewers().getAllHistoryForProfile(1)).size(), 2);

    // The favourite is put in with plain SQL; the deletion below needs one to remove.
    runTask(db->run([first](DatabaseConnection& c) {
        c.execute("INSERT INTO sub_profile_favorites (sub_profile_id, content_id, content_type) VALUES (?, 'x', 'vod')",
                  {first});
    }));
    EXPECT_EQ(runTask(db->viewers().getSubProfileFavorites(first)).size(), 1);
    runTask(db->viewers().deleteSubProfileData(first));
    EXPECT_TRUE(runTask(db->viewers().getSubProfileFavorites(first)).isEmpty());
    EXPECT_TRUE(historyOf(first).isEmpty());
    // The sub-profile itself is gone along with its favourites and history: the totals have an
    // entry for each sub-profile, and only the second one is left.
    EXPECT_EQ(runTask(db->viewers().getStatsPerSubProfile(1)).keys(), QList<qint64>({second}));
    EXPECT_EQ(historyOf(other).size(), 1);

    // A provider profile without sub-profiles.
    EXPECT_TRUE(runTask(db->viewers().getAllHistoryForProfile(9)).isEmpty());
    EXPECT_TRUE(runTask(db->viewers().getStatsPerSubProfile(9)).isEmpty());
}

TEST_F(DatabaseTest, ActivityLogMergesEverythingWatched) {
    EXPECT_TRUE(runTask(db->viewers().getActivityLog()).isEmpty());
    runTask(db->live().upsertChannels(
        {ChannelsCompanion::insert("1", "Channel", "u", "c", std::optional<QString>("logo"))}));
    runTask(db->catalogue().upsertSeriesItems({SeriesItemsCompanion{.id = "s", .name = "Series", .categoryId = "c"}}));
    runTask(db->catalogue().upsertVodItems(
        {VodItemsCompanion{
             .id = "half", .name = "Half", .streamUrl = "u", .categoryId = "c", .containerExtension = "mp4"},
         VodItemsCompanion{
             .id = "over", .name = "Over", .streamUrl = "u", .categoryId = "c", .containerExtension = "mp4"},
         VodItemsCompanion{
             .id = "nodur", .name = "NoDuration", .streamUrl = "u", .categoryId = "c", .containerExtension = "mp4"}}));
    const QDateTime now = clock->now();
    // The channel and series marks take their time from the clock, so it is set back before each
    // one: a day for the channel, an hour for the series. It returns to the saved moment before
    // the movies are written.
    clock->setNow(now.addDays(-1));
    runTask(db->live().updateChannelLastWatched("1"));
    clock->setNow(now.addSecs(-3600));
    runTask(db->catalogue().markSeriesWatched("s"));
    clock->setNow(now);
    // Gives durations of 2400 and 100 to two movies; "nodur" is left without one on purpose.
    runTask(db->catalogue().updateVodDetail("half", std::nullopt, 2400, std::nullopt, std::nullopt, std::nullopt));
    runTask(db->catalogue().updateVodDetail("over", std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt));
    runTask(db->catalogue().updateVodLastPosition("half", 1200));
    // Past the movie's duration of 100, to see what the progress makes of it.
    runTask(db->catalogue().updateVodLastPosition("over", 150));
    runTask(db->catalogue().updateVodLastPosition("nodur", 30));

    const auto log = runTask(db->viewers().getActivityLog());
    // Three movies, one series and one channel. The order among the movies is not checked, so they
    // are looked up by id below.
    ASSERT_EQ(log.size(), 5);
    // Movies carry the moment of the build, so they come first; then the series (an hour ago), then the channel.
    EXPECT_EQ(log[3].id, "series_s");
    EXPECT_EQ(log[4].id, "channel_1");
    EXPECT_EQ(log[4].type, "live");
    EXPECT_EQ(log[4].imageUrl, "logo");
    EXPECT_EQ(log[4].positionSecs, 0);
    EXPECT_FALSE(log[4].watchedSecs.has_value());
    struct Progress {
        const char* id;
        double progress;
        qint64 watched;
    };
    // 1200 of 2400 gives 0.5. 150 of 100 would be 1.5 but is capped at 1.0, while watchedSecs
    // keeps the full 150. Without a duration the progress is 0.0, though the 30 seconds are still
    // reported.
    for (const auto& p :
         {Progress{"vod_half", 0.5, 1200}, Progress{"vod_over", 1.0, 150}, Progress{"vod_nodur", 0.0, 30}}) {
        const auto it = std::find_if(log.begin(), log.end(), [&](const ActivityLogEntry& e) { return e.id == p.id; });
        ASSERT_NE(it, log.end()) << p.id;
        EXPECT_DOUBLE_EQ(it->progress(), p.progress) << p.id;
        EXPECT_EQ(it->watchedSecs, p.watched);
        EXPECT_EQ(it->type, "vod");
    }

    // The two calls clear movies and channels only, so the series mark must outlive both.
    runTask(db->catalogue().clearVodHistory());
    runTask(db->live().clearChannelHistory());
    const auto after = runTask(db->viewers().getActivityLog());
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].id, "series_s");
}

// Another program (a second copy, a backup tool) holding the file's write lock for a moment: the writes
// behind it wait for it, the record that reads before it writes too, instead of failing at once as busy.
TEST_F(DatabaseTest, WritesBehindAnotherProgramsShortLockLand) {
    runTask(db->catalogue().upsertVodItems({VodItemsCompanion{
        .id = "55", .name = "Film", .streamUrl = "u", .categoryId = "c", .containerExtension = "mp4"}}));
    // Leaves a row with 10 seconds, so the recording made under the lock has something to read and
    // add to.
    runTask(db->viewers().upsertSubProfileHistory(5, "55", "vod", 10, std::nullopt, "Film", 10));
    RawDb other(dbPath());
    // Takes the write lock at once; a plain BEGIN would wait until the first write before taking
    // it.
    other.exec("BEGIN IMMEDIATE");
    bool released = false;
    // Fires on this thread's event loop, which runs while runTask waits. The lock is therefore let
    // go in the middle of the waiting, about 300 ms in.
    QTimer::singleShot(300, [&] {
        other.exec("COMMIT");
        released = true;
    });
    // Both writes are started while the lock is held, and waited for only afterwards.
    auto history = db->viewers().upsertSubProfileHistory(5, "55", "vod", 30, std::nullopt, "Film", 42);
    auto position = db->catalogue().updateVodLastPosition("55", 42);
    EXPECT_NO_THROW(runTask(std::move(history)));
    EXPECT_EQ(runTask(std::move(position)), 1);
    // Shows that the writes finished after the lock was let go, and so did wait for it.
    EXPECT_TRUE(released);
    // Read through the other connection, so the values are committed: position 42 replaced 10, and
    // 10 + 30 seconds make 40, so the recording was applied exactly once.
    EXPECT_EQ(other.value("SELECT last_position || ' ' || total_watched_seconds FROM sub_profile_history"), "42 40");
    EXPECT_EQ(other.number("SELECT last_position FROM vod_items WHERE id = '55'"), 42);
}
