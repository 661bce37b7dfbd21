/*
 * Runs the friend, friend code, challenge, season and cosmetic queries against the fixture's
 * database and compares rows, return values and exceptions. One-off queries go through runTask,
 * which waits for the task and hands back its result or lets its exception out. Watched queries go
 * through listenTo, which keeps each delivered result in values. Deliveries arrive later than the
 * write that causes them, so a test waits with spinUntil for a count or a content before it reads
 * the last value.
 */
#include "database_fixture.h"
#include "core/database/game_queries.h"
#include "core/database/social_queries.h"

namespace {

// The last argument becomes rewardAmount, which the progress test reads back as 50. Callers vary
// just the type, expiry and key.
ChallengesCompanion challenge(const QString& type, const QDateTime& expiresAt, const QString& key = "watch_3") {
    return ChallengesCompanion::insert(type, key, 3, "xp", "", expiresAt, qint64(50));
}

} // namespace

TEST_F(DatabaseTest, FriendStreamsFollowStatusChanges) {
    // Both streams start before the first write, and the wait for one delivery each gives a known
    // base, so the counts 2 and 3 below belong to the insert and the status update.
    auto pending = listenTo(db->social().watchFriends(1, "pending_received"));
    auto accepted = listenTo(db->social().watchFriends(1, "accepted"));
    ASSERT_TRUE(spinUntil([&] { return pending->count() == 1 && accepted->count() == 1; }));

    const qint64 id =
        runTask(db->social().insertFriend(FriendsCompanion::insert(1, "KRV-1", "Bo", {}, QString("pending_received"))));
    // The accepted stream delivers again too, although its result is still empty: a change notice
    // concerns the table, not the rows a query would match.
    ASSERT_TRUE(spinUntil([&] { return pending->count() == 2 && accepted->count() == 2; }));
    EXPECT_EQ(pending->values.back().size(), 1);

    // Built from whole seconds, so that the comparison with the value read back is not upset by
    // milliseconds.
    const QDateTime acceptedAt = QDateTime::fromSecsSinceEpoch(nowSecs());
    EXPECT_EQ(runTask(db->social().updateFriendStatus(id, "accepted", acceptedAt)), 1);
    ASSERT_TRUE(spinUntil([&] { return pending->count() == 3 && accepted->count() == 3; }));
    EXPECT_TRUE(pending->values.back().isEmpty());
    ASSERT_EQ(accepted->values.back().size(), 1);
    EXPECT_EQ(accepted->values.back()[0].acceptedAt, acceptedAt);
    EXPECT_EQ(runTask(db->social().getFriendsList(1)).size(), 1);

    // Blocking keeps accepted_at.
    runTask(db->social().updateFriendStatus(id, "blocked"));
    // A blocked friend is missing from getFriendsList, so the row is read straight from the table.
    const auto all = runTask(db->selectAll<FriendData>());
    EXPECT_EQ(all[0].status, "blocked");
    EXPECT_EQ(all[0].acceptedAt, acceptedAt);
    EXPECT_TRUE(runTask(db->social().getFriendsList(1)).isEmpty());
    // The result is the number of rows removed: 1 the first time, then 0 for an id that is gone,
    // without an exception.
    EXPECT_EQ(runTask(db->social().deleteFriend(id)), 1);
    EXPECT_EQ(runTask(db->social().deleteFriend(id)), 0);
}

// Friends added within one second share created_at: the newest still comes first, whatever the machine's speed.
TEST_F(DatabaseTest, FriendsOfOneSecondComeNewestFirst) {
    QList<qint64> ids;
    for (const char* code : {"KRV-A", "KRV-B", "KRV-C"})
        ids << runTask(db->social().insertFriend(FriendsCompanion::insert(1, code, code, {}, QString("accepted"))));
    // Forces the tie that fast inserts would produce just by chance. A raw statement notifies no
    // stream, so the watch below is opened after it and its first delivery already has the equal
    // times.
    runTask(db->customStatement("UPDATE friends SET created_at = 1700000000"));
    const auto listed = runTask(db->social().getFriendsList(1));
    ASSERT_EQ(listed.size(), 3);
    auto watched = listenTo(db->social().watchFriends(1, "accepted"));
    ASSERT_TRUE(spinUntil([&] { return watched->count() == 1; }));
    for (int i = 0; i < 3; ++i) {
        // ids is in insertion order, so position 0 must hold ids[2], the friend KRV-C, and
        // position 2 must hold ids[0]. The one-off and the watched query have to agree on this.
        EXPECT_EQ(listed[i].id, ids[2 - i]);
        EXPECT_EQ(watched->values.back()[i].id, ids[2 - i]);
    }
}

TEST_F(DatabaseTest, ActivityFeedListsAcceptedFriendsOnly) {
    auto feed = listenTo(db->social().watchFriendActivities(1));
    ASSERT_TRUE(spinUntil([&] { return feed->count() == 1; }));
    EXPECT_TRUE(feed->values[0].isEmpty());

    const qint64 friendId =
        runTask(db->social().insertFriend(FriendsCompanion::insert(1, "A", "Ann", {}, QString("accepted"))));
    // Ben is given no status and so keeps the default, which must not count as accepted. Cy below
    // is accepted but belongs to owner 2, while the feed watches owner 1.
    const qint64 pendingId = runTask(db->social().insertFriend(FriendsCompanion::insert(1, "B", "Ben")));
    const qint64 elsewhere =
        runTask(db->social().insertFriend(FriendsCompanion::insert(2, "C", "Cy", {}, QString("accepted"))));
    // One transaction: the feed's reader would otherwise see (and be told of) the rows committed so far.
    runTask(db->transaction([&](DatabaseConnection& c) {
        // 55 rows, at seconds 1000 to 1054, are five more than the 50 the feed returns, so the
        // newest (content 54) must lead and contents 0 to 4 must fall off.
        for (int i = 0; i < 55; ++i)
            c.execute("INSERT INTO friend_activities (friend_id, activity_type, content_id, content_type, created_at) "
                      "VALUES (?, 'watched', ?, 'vod', ?)",
                      {friendId, QString::number(i), qint64(1000 + i)}, tableBit(tables::friendActivities));
        // These two rows must stay out of the feed. They alone carry a message; the accepted
        // friend's rows leave it null, which the check on the first item relies on.
        for (qint64 other : {pendingId, elsewhere})
            c.execute("INSERT INTO friend_activities (friend_id, activity_type, content_id, content_type, message) "
                      "VALUES (?, 'watched', 'x', 'vod', 'hi')",
                      {other}, tableBit(tables::friendActivities));
    }));
    // Waits for content rather than a count, since the friend inserts above may already have
    // caused deliveries of an empty list.
    ASSERT_TRUE(spinUntil([&] { return !feed->values.back().isEmpty(); }));
    const auto items = feed->values.back();
    ASSERT_EQ(items.size(), 50);
    EXPECT_EQ(items.first().contentId, "54");
    EXPECT_EQ(items.first().createdAt.toSecsSinceEpoch(), 1054);
    EXPECT_FALSE(items.first().message.has_value());

    // Blocking the friend empties the feed at the next change notice.
    runTask(db->social().updateFriendStatus(friendId, "blocked"));
    // No activity row has changed here, only the friend's status, so the feed has to follow the
    // friends table as well.
    ASSERT_TRUE(spinUntil([&] { return feed->values.back().isEmpty(); }));
}

TEST_F(DatabaseTest, FriendCodesAndStats) {
    EXPECT_FALSE(runTask(db->social().getFriendCode(1)).has_value());
    runTask(db->social().insertFriendCode(FriendCodesCompanion{.subProfileId = 1, .code = "KRV-AAAA"}));
    EXPECT_EQ(runTask(db->social().getFriendCode(1))->code, "KRV-AAAA");
    // A sub-profile holds one code: a second one is refused and does not replace the first. The
    // next check shows that a code cannot be shared by two sub-profiles either.
    EXPECT_THROW(runTask(db->social().insertFriendCode(FriendCodesCompanion{.subProfileId = 1, .code = "KRV-BBBB"})),
                 SqliteException);
    EXPECT_THROW(runTask(db->social().insertFriendCode(FriendCodesCompanion{.subProfileId = 2, .code = "KRV-AAAA"})),
                 SqliteException);

    // A lower bound for lastUpdated, which neither insert sets. It is in whole seconds, and an
    // insert within the same second gives an equal value, hence the "greater or equal" below.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    runTask(db->insertRow(FriendStatsTableCompanion{.friendId = 5}));
    runTask(db->insertRow(FriendStatsTableCompanion{.friendId = 6, .weekMinutes = 90, .isDemo = true}));
    const auto stats = runTask(db->social().getAllFriendStats());
    ASSERT_EQ(stats.size(), 2);
    // Friend 6 was inserted last but has 90 minutes this week against 0, and must be listed first.
    // The row of friend 5, which sets nothing but its id, shows the defaults.
    EXPECT_EQ(stats[0].friendId, 6);
    const auto& d = stats[1];
    EXPECT_EQ(d.totalMinutes + d.weekMinutes + d.todayMinutes + d.currentStreak + d.longestStreak + d.contentCount, 0);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.title, "Novice");
    EXPECT_EQ(d.avatarId, "");
    EXPECT_FALSE(d.petId.has_value());
    EXPECT_GE(d.lastUpdated.toSecsSinceEpoch(), before);
    EXPECT_FALSE(d.isDemo);
}

TEST_F(DatabaseTest, ChallengesExpireAndProgress) {
    const QDateTime now = clock->now();
    struct Case {
        const char* key;
        // Relative to one reading of the clock; negative means already expired.
        qint64 expiresInSecs;
        bool active;
        // Expired rows leave the active list at once but stay stored for days: at 6 days past
        // expiry a row is kept, at 8 days it is deleted.
        bool survivesCleanup;
    };
    const std::vector<Case> cases{
        // A row is active through the whole second it expires in.
        {"future", 3600, true, true},        {"now", 0, true, true},
        {"second ago", -1, false, true},     {"passed", -60, false, true},
        {"6 days", -6 * 86400, false, true}, {"8 days", -8 * 86400, false, false},
    };
    for (const auto& c : cases) runTask(db->insertRow(challenge("daily", now.addSecs(c.expiresInSecs), c.key)));
    // Unexpired as well, so it would show up among the daily results below if the type were not
    // filtered.
    runTask(db->insertRow(challenge("weekly", now.addDays(3), "weekly")));

    QStringList active;
    for (const auto& ch : runTask(db->game().getActiveChallenges("daily"))) active << ch.challengeKey;
    // Sorted because this check is about which rows are active, not their order.
    active.sort();
    EXPECT_EQ(active, QStringList({"future", "now"}));
    EXPECT_EQ(runTask(db->game().watchActiveChallenges("weekly").first()).size(), 1);

    EXPECT_EQ(runTask(db->game().deleteExpiredChallenges()), 1);
    QStringList left;
    for (const auto& ch : runTask(db->selectAll<ChallengeData>())) left << ch.challengeKey;
    for (const auto& c : cases) EXPECT_EQ(left.contains(c.key), c.survivesCleanup) << c.key;

    // Listed oldest first, the first insertion first.
    const auto future = runTask(db->game().watchActiveChallenges("daily").first()).first();
    // The second first() takes the top row of the first delivery. With another row there, the
    // updates below would change the wrong challenge, so the test stops.
    ASSERT_EQ(future.challengeKey, "future");
    EXPECT_EQ(runTask(db->game().updateChallengeProgress(future.id, 3, true)), 1);
    EXPECT_EQ(runTask(db->game().claimChallenge(future.id)), 1);
    // A completed and claimed challenge stays in the active list until it expires, so the same
    // query finds it again.
    const auto updated = runTask(db->game().watchActiveChallenges("daily").first()).first();
    EXPECT_EQ(updated.currentValue, 3);
    EXPECT_TRUE(updated.isCompleted);
    EXPECT_TRUE(updated.isClaimed);
    EXPECT_EQ(updated.rewardAmount, 50);
    EXPECT_EQ(updated.expiresAt, future.expiresAt);
    EXPECT_EQ(updated.createdAt, future.createdAt);
}

TEST_F(DatabaseTest, SeasonRowIsMadeOnceEvenWhenRequestsOverlap) {
    // Updating before the row exists changes nothing and does not create it.
    EXPECT_EQ(runTask(db->game().updateSeasonXp(10, 1)), 0);
    EXPECT_FALSE(runTask(db->game().getSeasonProgress()).has_value());
    // QCoro tasks start when called, so both requests are under way before either is waited for,
    // and each may find the row missing.
    auto first = db->game().getOrCreateSeasonProgress();
    auto second = db->game().getOrCreateSeasonProgress();
    const auto a = runTask(std::move(first));
    const auto b = runTask(std::move(second));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.seasonId, "season_1");
    EXPECT_EQ(a.currentXp, 0);
    EXPECT_EQ(a.claimedTiers, "[]");
    EXPECT_EQ(runTask(db->selectAll<SeasonProgressData>()).size(), 1);

    EXPECT_EQ(runTask(db->game().updateSeasonXp(250, 2)), 1);
    EXPECT_EQ(runTask(db->game().updateClaimedTiers("[1,2]")), 1);
    const auto row = *runTask(db->game().getSeasonProgress());
    EXPECT_EQ(row.currentXp, 250);
    EXPECT_EQ(row.currentTier, 2);
    EXPECT_EQ(row.claimedTiers, "[1,2]");
}

TEST_F(DatabaseTest, CosmeticOwnedOnceStaysOneRow) {
    const auto pet = OwnedCosmeticsCompanion::insert("pet", "cat", "challenge");
    std::vector<QCoro::Task<qint64>> grants;
    // All four grants are started before the first is waited for; the set then has one id if each
    // of them returned the same row.
    for (int i = 0; i < 4; ++i) grants.push_back(db->game().grantCosmetic(pet));
    QSet<qint64> ids;
    for (auto& g : grants) ids.insert(runTask(std::move(g)));
    EXPECT_EQ(ids.size(), 1);
    // A different third argument still yields the existing row's id. Type and item together
    // identify a cosmetic: "dog" differs in the item and "frame" in the type, so both get rows of
    // their own.
    EXPECT_EQ(runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert("pet", "cat", "season"))), *ids.begin());
    runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert("pet", "dog", "season")));
    runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert("frame", "cat", "season")));
    EXPECT_EQ(runTask(db->game().getOwnedCosmetics("pet")).size(), 2);
    EXPECT_EQ(runTask(db->game().getOwnedCosmetics("frame")).size(), 1);
}
