/*
 * Tests the local data source against a real database, without a repository or server in between.
 * Rows go in through the data source or straight through the fixture's helpers, and are read back
 * as raw rows, so both the mapping from stored text and the rules on writing are checked. The fake
 * clock decides the timestamps, which lets acceptance dates and demo data be compared exactly.
 */
#include "friends_fixture.h"

#include "features/friends/domain/friend_errors.h"

namespace {

// Lets two lookups overlap: the task starts at the call and fills `out` when it finishes. The
// target must stay alive until then, which the caller ensures by waiting for both.
QCoro::Task<> codeInto(std::shared_ptr<FriendLocalDatasource> local, qint64 subProfileId,
                       std::optional<FriendCode>* out) {
    *out = co_await local->getOrCreateFriendCode(subProfileId);
}

} // namespace

TEST_F(FriendsTest, EachSubProfileKeepsOneCode) {
    const auto first = runTask(local->getOrCreateFriendCode(1));
    EXPECT_EQ(runTask(local->getOrCreateFriendCode(1)), first);
    const auto other = runTask(local->getOrCreateFriendCode(2));
    EXPECT_NE(other.code, first.code);
    EXPECT_EQ(other.subProfileId, 2);

    std::optional<FriendCode> a, b;
    // Sub-profile 3 has no code yet, so both lookups find none and could each create one. They
    // must agree on a single code.
    codeInto(local, 3, &a);
    codeInto(local, 3, &b);
    ASSERT_TRUE(spinUntil([&] { return a && b; }));
    EXPECT_EQ(*a, *b);
    // One row for each of the sub-profiles 1, 2 and 3, however many times a code was asked for.
    EXPECT_EQ(runTask(db->selectAll<FriendCodeData>()).size(), 3);
}

TEST_F(FriendsTest, StoredTextsReadWithFallbacks) {
    // Matching is exact and case-sensitive: ACCEPTED is not accepted. A text that matches no
    // status reads as a sent request, so a damaged row does not turn into a friend.
    const struct {
        const char* text;
        FriendStatus status;
    } statuses[] = {{"pending_sent", FriendStatus::pendingSent},
                    {"pending_received", FriendStatus::pendingReceived},
                    {"accepted", FriendStatus::accepted},
                    {"blocked", FriendStatus::blocked},
                    {"ACCEPTED", FriendStatus::pendingSent},
                    {"Blocked", FriendStatus::pendingSent},
                    {"", FriendStatus::pendingSent},
                    {"friends", FriendStatus::pendingSent}};
    for (const auto& c : statuses) {
        SCOPED_TRACE(c.text);
        FriendData row;
        row.status = QString::fromLatin1(c.text);
        EXPECT_EQ(friendFromData(row).status, c.status);
    }
    // Here the fallback is `watched`, which is why upper-case WATCHING does not come out as
    // `watching`.
    const struct {
        const char* text;
        ActivityType type;
    } types[] = {{"watching", ActivityType::watching},
                 {"recommended", ActivityType::recommended},
                 {"WATCHING", ActivityType::watched},
                 {"", ActivityType::watched},
                 {"liked", ActivityType::watched}};
    for (const auto& c : types) {
        SCOPED_TRACE(c.text);
        FriendActivityData row;
        row.activityType = QString::fromLatin1(c.text);
        EXPECT_EQ(activityFromData(row).activityType, c.type);
    }
}

TEST_F(FriendsTest, AddFriendReturnsWhatItStores) {
    const Friend added = runTask(local->addFriend(1, "KRV-ABCD-2345", "Zoé"));
    EXPECT_EQ(added.status, FriendStatus::pendingSent);
    EXPECT_EQ(added.friendAvatarId, "");
    const auto row = friendRow(added.id);
    ASSERT_TRUE(row);
    const Friend stored = friendFromData(*row);
    EXPECT_EQ(stored.friendCode, added.friendCode);
    EXPECT_EQ(stored.friendName, added.friendName);
    EXPECT_EQ(stored.status, added.status);
    EXPECT_EQ(stored.friendAvatarId, added.friendAvatarId);
    EXPECT_FALSE(stored.acceptedAt);
    EXPECT_FALSE(stored.remoteUserId);
}

TEST_F(FriendsTest, AddFriendRefusesOwnCodeAndCodesAlreadyPresent) {
    const auto own = runTask(local->getOrCreateFriendCode(1));
    EXPECT_THROW(runTask(local->addFriend(1, own.code.toLower(), "Moi")), OwnFriendCodeException);
    for (const char* status : {"pending_sent", "accepted", "blocked", "pending_received"}) {
        SCOPED_TRACE(status);
        // The four status names differ in length, so the length makes each code unique:
        // pending_sent has 12 letters and gives 2234, blocked has 7 and gives 2229.
        const QString code = QStringLiteral("KRV-AAAA-%1").arg(QString::fromLatin1(status).size() + 2222);
        addRow(1, code, QString::fromLatin1(status));
        EXPECT_THROW(runTask(local->addFriend(1, code, "Encore")), DuplicateFriendCodeException);
        // The duplicate check is per sub-profile: the same code is still free for sub-profile 2.
        EXPECT_NO_THROW(runTask(local->addFriend(2, code, "Ailleurs")));
    }
    // Four rows inserted for sub-profile 1 and four adds for sub-profile 2; the refused adds left
    // nothing behind.
    EXPECT_EQ(friendRows().size(), 8);
}

TEST_F(FriendsTest, BlockKeepsAcceptedAtAndAcceptStampsAnew) {
    const qint64 id = addRow(1, "KRV-ABCD-2345", "pending_received");
    runTask(local->acceptFriendRequest(id));
    const auto accepted = friendRow(id)->acceptedAt;
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->toSecsSinceEpoch(), clock->nowSecs());

    // The hour's step makes a new stamp distinguishable from the old one. Blocking must keep the
    // first date, and accepting again must replace it.
    clock->setNow(clock->now().addSecs(3600));
    runTask(local->blockFriend(id));
    EXPECT_EQ(friendRow(id)->status, "blocked");
    EXPECT_EQ(friendRow(id)->acceptedAt, accepted);

    clock->setNow(clock->now().addSecs(3600));
    runTask(local->acceptFriendRequest(id));
    EXPECT_EQ(friendRow(id)->status, "accepted");
    EXPECT_EQ(friendRow(id)->acceptedAt->toSecsSinceEpoch(), clock->nowSecs());
}

TEST_F(FriendsTest, ActivitiesOfAcceptedFriendsOnlyAtMostFifty) {
    const qint64 accepted = addRow(1, "KRV-AAAA-2222", "accepted");
    const qint64 pending = addRow(1, "KRV-BBBB-2222", "pending_sent");
    const qint64 blocked = addRow(1, "KRV-CCCC-2222", "blocked");
    const qint64 elsewhere = addRow(2, "KRV-DDDD-2222", "accepted");
    runTask(db->transaction([&](DatabaseConnection& c) {
        // These three are dated later than the accepted friend's activities, so if the filter let
        // one through it would take the front of the list.
        for (qint64 friendId : {pending, blocked, elsewhere})
            c.execute("INSERT INTO friend_activities (friend_id, activity_type, content_id, content_type, created_at) "
                      "VALUES (?, 'watching', 'x', 'live', 2000000000)",
                      {friendId}, tableBit(tables::friendActivities));
        // Sixty activities one second apart, with content ids 0 to 59. Newest first and cut at
        // fifty, the list starts at 59.
        for (int i = 0; i < 60; ++i)
            c.execute("INSERT INTO friend_activities (friend_id, activity_type, content_id, content_type, created_at) "
                      "VALUES (?, 'watched', ?, 'movie', ?)",
                      {accepted, QString::number(i), qint64(1700000000 + i)}, tableBit(tables::friendActivities));
        return 0;
    }));
    const auto activities = runTask(local->watchFriendActivities(1).first());
    ASSERT_EQ(activities.size(), 50);
    for (const auto& a : activities) EXPECT_EQ(a.friendId, accepted);
    EXPECT_EQ(activities.front().contentId, "59");
}

TEST_F(FriendsTest, AllStatsRowsAcrossSubProfilesMostMinutesFirst) {
    // The smaller figure is inserted first, so insertion order cannot pass for the expected order.
    // The second friend is blocked and belongs to another sub-profile, and is still listed.
    addStats(addRow(1, "KRV-AAAA-2222", "accepted"), 10);
    addStats(addRow(2, "KRV-BBBB-2222", "blocked"), 30);
    const auto stats = runTask(local->watchAllFriendStats().first());
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0].weekMinutes, 30);
    EXPECT_EQ(stats[1].weekMinutes, 10);
}

TEST_F(FriendsTest, DemoFriendsAreAcceptedDaysAgoAndIdleAfterMidnight) {
    // Half an hour into the day, so minutes watched today must come out as 0 for the demo friends.
    clock->setNow(QDateTime(QDate(2026, 3, 10), QTime(0, 30)));
    EXPECT_EQ(runTask(local->seedDemoFriends(-1)), 5);
    const auto rows = friendRows();
    ASSERT_EQ(rows.size(), 5);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.friendName.toStdString());
        EXPECT_EQ(r.status, "accepted");
        EXPECT_TRUE(r.isDemo);
        EXPECT_EQ(r.subProfileId, -1);
        // `daysTo` counts changes of date, not spans of 24 hours, so 23:00 the evening before
        // would already be one day.
        const qint64 days = r.acceptedAt->daysTo(clock->now());
        EXPECT_GE(days, 5);
        EXPECT_LE(days, 64);
    }
    const auto stats = runTask(db->selectAll<FriendStatsData>());
    ASSERT_EQ(stats.size(), 5);
    for (const auto& s : stats) {
        EXPECT_EQ(s.todayMinutes, 0);
        EXPECT_EQ(s.frameId, "none");
        EXPECT_TRUE(s.isDemo);
    }
    // A second seeding finds the demo friends in place and adds none.
    EXPECT_EQ(runTask(local->seedDemoFriends(-1)), 0);
}
