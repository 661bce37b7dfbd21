/*
 * Checks how challenges are drawn, advanced and paid out, with rows in the database and a clock
 * set by hand. ensureChallengesGenerated stores the sets for the day and the week,
 * onSessionRecorded moves the open rows, and claimReward pays a completed row once; the watch
 * streams list the rows still active. Most rules are tried on rows added directly, because a draw
 * yields only three daily and two weekly challenges. Favourites reach the service through database
 * changes and not through a call, so that test has to let events run before it checks.
 */
#include "game_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/game_queries.h"
#include "core/database/live_queries.h"

#include "core/gamification/challenge_catalog.h"

#include <QSet>

namespace {

// Keeps the order of the list, so comparing the keys also checks the order of the draw.
QStringList keysOf(const QList<Challenge>& list) {
    QStringList keys;
    for (const auto& c : list) keys << c.challengeKey;
    return keys;
}

} // namespace

class ChallengeServiceTest : public GameTest {
protected:
    // Takes the first value the stream delivers, which is the state at the time of the call.
    QList<Challenge> dailies() { return runTask(challenges->watchDailyChallenges().first()); }
    QList<Challenge> weeklies() { return runTask(challenges->watchWeeklyChallenges().first()); }
    // Counts the table itself, including expired rows that the two lists above leave out.
    int storedRows() { return int(runTask(db->selectAll<ChallengeData>()).size()); }
    // The order of the arguments differs from that of onSessionRecorded, which begins with the
    // categories and ends with the minutes. Several of them are plain numbers, so a swap would
    // compile.
    void session(const QString& type, int hour, qint64 minutes, bool isNew = false, int categories = 0,
                 int streak = 0) {
        runTask(challenges->onSessionRecorded(categories, type, streak, hour, isNew, minutes));
    }
};

// ---- drawing ----

TEST_F(ChallengeServiceTest, ADayAndAWeekGetOneSetEvenWhenCallsOverlap) {
    at(QDate(2026, 3, 15), QTime(10, 0));
    // Both calls are started before either is waited for, so the second begins while the first may
    // still be writing. Two separate draws would leave ten rows instead of three daily and two
    // weekly ones.
    auto first = challenges->ensureChallengesGenerated();
    auto second = challenges->ensureChallengesGenerated();
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(storedRows(), 5);

    // The seed is the date: 15 March 2026 draws these on every installation, in this order.
    EXPECT_EQ(keysOf(dailies()), QStringList({"night_watch", "watch_live", "discover_channel"}));
    const auto daily = dailies().first();
    EXPECT_EQ(daily.type, ChallengeType::daily);
    EXPECT_EQ(daily.targetValue, 30);
    EXPECT_EQ(daily.rewardId, "effect_sparkle");
    EXPECT_EQ(daily.rewardAmount, 75);
    EXPECT_EQ(daily.expiresAt, QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59)));

    // Later on the same day the stored sets are still active, so nothing is drawn.
    at(QDate(2026, 3, 15), QTime(22, 0));
    runTask(challenges->ensureChallengesGenerated());
    EXPECT_EQ(storedRows(), 5);
}

TEST_F(ChallengeServiceTest, WeeklySetsEndOnSundayAndAreSeededByCalendarWeeks) {
    struct Case {
        QDateTime now;
        QDate sunday;
        // For example, 7 January is 6 days after 1 January, and 6 / 7 gives week 0 and seed
        // 202600; 8 January gives 7 / 7 = 1 and seed 202601. The keys differ although both sets
        // end on the same Sunday.
        QStringList keys; // fixed by the seed year x 100 + whole calendar days since 1 January / 7
    };
    const QList<Case> cases{
        {QDateTime(QDate(2026, 1, 7), QTime(23, 0)), QDate(2026, 1, 11), {"watch_5h_week", "explore_5_categories"}},
        {QDateTime(QDate(2026, 1, 8), QTime(0, 10)), QDate(2026, 1, 11), {"streak_5", "watch_10h_week"}},
        // A Friday: the set ends on Sunday 1 February.
        {QDateTime(QDate(2026, 1, 30), QTime(9, 0)), QDate(2026, 2, 1), {}},
        // A Sunday: the set ends on the next Sunday.
        {QDateTime(QDate(2026, 3, 15), QTime(8, 0)), QDate(2026, 3, 22), {"favorite_3", "watch_5h_week"}},
        // After the spring change 91 calendar days have passed but 90 days and 23.5 hours: week 13.
        {QDateTime(QDate(2026, 4, 2), QTime(0, 30)), QDate(2026, 4, 5), {"streak_5", "watch_all_types"}},
        {QDateTime(QDate(2026, 10, 24), QTime(23, 30)), QDate(2026, 10, 25), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        // Without this, 8 January would find the set of 7 January still active and draw nothing
        // new.
        runTask(db->customStatement("DELETE FROM challenges"));
        clock->setNow(c.now);
        runTask(challenges->ensureChallengesGenerated());
        const auto list = weeklies();
        ASSERT_EQ(list.size(), 2);
        // An empty list in the table means that only the number of rows and their end are checked
        // for that date.
        if (!c.keys.isEmpty()) { EXPECT_EQ(keysOf(list), c.keys); }
        for (const auto& w : list) EXPECT_EQ(w.expiresAt, QDateTime(c.sunday, QTime(23, 59, 59)));
        EXPECT_EQ(dailies().first().expiresAt, QDateTime(c.now.date(), QTime(23, 59, 59)));
    }
}

TEST_F(ChallengeServiceTest, ARowStaysActiveThroughItsLastSecond) {
    const QDate day(2026, 3, 28);
    at(day, QTime(10, 0));
    runTask(challenges->ensureChallengesGenerated());
    const Challenge first = dailies().first();
    // Completes the drawn challenge without claiming it, so the claim can be tried in the last
    // second of the day.
    runTask(db->game().updateChallengeProgress(first.id, first.targetValue, true));
    const qint64 watch30 = addChallenge("watch_30m", 30);
    // Gives the added row the same end as the drawn ones. The column holds whole seconds since the
    // epoch, which is why 23:59:59.999 must still count as active.
    runTask(db->customStatement("UPDATE challenges SET expires_at = " +
                                QByteArray::number(QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch()) +
                                " WHERE id = " + QByteArray::number(watch30)));
    for (const QTime t : {QTime(23, 59, 58), QTime(23, 59, 59), QTime(23, 59, 59, 999)}) {
        SCOPED_TRACE(t.toString("HH:mm:ss.zzz").toStdString());
        at(day, t);
        runTask(challenges->ensureChallengesGenerated());
        // Three drawn rows and the added one. With the two weekly rows the table holds six, and
        // repeated calls up to the last millisecond add none.
        EXPECT_EQ(dailies().size(), 4);
        EXPECT_EQ(storedRows(), 6);
    }
    session("live", 23, 1);
    EXPECT_EQ(challengeRow(watch30).currentValue, 1);
    EXPECT_EQ(runTask(challenges->claimReward(first.id)), first.rewardAmount);

    // At midnight the daily rows are over: they are no longer listed and a completed reward can no
    // longer be claimed. The new draw adds three daily rows. The weekly set runs until Sunday 29
    // March, so it is not drawn again, and 6 + 3 = 9.
    at(day.addDays(1), QTime(0, 0));
    EXPECT_TRUE(dailies().isEmpty());
    EXPECT_THROW(runTask(challenges->claimReward(first.id)), std::runtime_error);
    runTask(challenges->ensureChallengesGenerated());
    EXPECT_EQ(dailies().size(), 3);
    EXPECT_EQ(storedRows(), 9);
}

TEST_F(ChallengeServiceTest, OldRowsAreKeptAWeekUnlistedThenDeleted) {
    const qint64 sixDays = addChallenge("watch_1h", 60);
    const qint64 eightDays = addChallenge("watch_2h", 120);
    // 86400 is the number of seconds in a day. One row is moved back by 7 days and the other by 9,
    // so that they fall on either side of the one-week limit.
    runTask(db->customStatement("UPDATE challenges SET expires_at = expires_at - 86400 * 7 WHERE id = " +
                                QByteArray::number(sixDays)));
    runTask(db->customStatement("UPDATE challenges SET expires_at = expires_at - 86400 * 9 WHERE id = " +
                                QByteArray::number(eightDays)));
    runTask(challenges->ensureChallengesGenerated());
    QSet<qint64> stored;
    for (const auto& row : runTask(db->selectAll<ChallengeData>())) stored.insert(row.id);
    EXPECT_TRUE(stored.contains(sixDays));
    EXPECT_FALSE(stored.contains(eightDays));
    for (const auto& c : dailies()) EXPECT_NE(c.id, sixDays);
    // The row is still in the table, but an expired reward is refused with an exception and not
    // with a result of 0.
    EXPECT_THROW(runTask(challenges->claimReward(sixDays)), std::runtime_error);
}

TEST_F(ChallengeServiceTest, RowsConvertWithAnUnknownTypeReadAsDaily) {
    const qint64 id = addChallenge("watch_30m", 30);
    // Only this copy in memory gets the other types; the stored row keeps "daily" and is read
    // afresh for the checks further down.
    ChallengeData row = challengeRow(id);
    for (const auto& [stored, type] : std::vector<std::pair<QString, ChallengeType>>{{"daily", ChallengeType::daily},
                                                                                     {"weekly", ChallengeType::weekly},
                                                                                     {"monthly", ChallengeType::daily},
                                                                                     {"", ChallengeType::daily}}) {
        row.type = stored;
        EXPECT_EQ(Challenge::fromRow(row).type, type) << stored.toStdString();
    }
    const Challenge c = Challenge::fromRow(challengeRow(id));
    EXPECT_EQ(c.id, id);
    // Compares only the beginning, up to the label of the creation time, whose value is not fixed
    // here.
    EXPECT_TRUE(c.toString().startsWith("Challenge(id: " + QString::number(id) +
                                        ", type: ChallengeType.daily, challengeKey: watch_30m, targetValue: 30, "
                                        "currentValue: 0, rewardType: xp, rewardId: , rewardAmount: 50, "
                                        "isCompleted: false, isClaimed: false, createdAt: "));
}

// ---- progress ----

TEST_F(ChallengeServiceTest, ALiveSessionLateAtNightAdvancesWhatItCounts) {
    const qint64 watch30 = addChallenge("watch_30m", 30);
    const qint64 live = addChallenge("watch_live", 30);
    const qint64 night = addChallenge("night_watch", 30);
    const qint64 vod = addChallenge("watch_vod", 1);
    const qint64 week = addChallenge("watch_5h_week", 300, "weekly");
    // Already completed, at 61 of 60. A completed row takes no more minutes, so it must still show
    // 61 after the session.
    const qint64 done = addChallenge("watch_1h", 60, "daily", 61, true);
    // A key without a rule must neither move nor disturb the other rows.
    const qint64 unknown = addChallenge("something_else", 5);
    at(clock->now().date(), QTime(23, 10));
    session("live", 23, 45);
    // The 45 minutes are stored in full although three of the targets are 30: the value is not cut
    // off at the target.
    for (qint64 id : {watch30, live, night, week}) EXPECT_EQ(challengeRow(id).currentValue, 45) << id;
    EXPECT_TRUE(challengeRow(watch30).isCompleted);
    EXPECT_TRUE(challengeRow(live).isCompleted);
    EXPECT_FALSE(challengeRow(week).isCompleted);
    EXPECT_EQ(challengeRow(vod).currentValue, 0);
    EXPECT_EQ(challengeRow(done).currentValue, 61);
    EXPECT_EQ(challengeRow(unknown).currentValue, 0);
}

TEST_F(ChallengeServiceTest, EachRuleCountsItsOwnPart) {
    struct Case {
        const char* key;
        qint64 current;
        QString type;
        int hour;
        bool isNew;
        int categories;
        int streak;
        // Time rules add the 20 minutes of the session and counting rules add 1. Categories and
        // streak take the higher of the stored and the reported number: 3 stays 3 when 2 is
        // reported and becomes 6 when 6 is. The morning covers hours 5 to 8, the night 22 to 4.
        qint64 expected;
    };
    const QList<Case> cases{
        {"morning_watch", 0, "vod", 5, false, 0, 0, 20},
        {"morning_watch", 0, "vod", 8, false, 0, 0, 20},
        {"morning_watch", 0, "vod", 4, false, 0, 0, 0},
        {"morning_watch", 0, "vod", 9, false, 0, 0, 0},
        {"night_watch", 0, "vod", 22, false, 0, 0, 20},
        {"night_watch", 0, "vod", 4, false, 0, 0, 20},
        {"night_watch", 0, "vod", 21, false, 0, 0, 0},
        {"night_watch", 0, "vod", 5, false, 0, 0, 0},
        {"watch_vod", 0, "vod", 12, false, 0, 0, 1},
        {"watch_vod", 0, "live", 12, false, 0, 0, 0},
        {"watch_live", 0, "vod", 12, false, 0, 0, 0},
        {"watch_series", 0, "series", 12, false, 0, 0, 1},
        {"discover_channel", 0, "live", 12, true, 0, 0, 1},
        {"discover_channel", 0, "vod", 12, true, 0, 0, 0},
        {"discover_3_channels", 0, "series", 12, true, 0, 0, 0},
        {"discover_3_channels", 1, "live", 12, false, 0, 0, 1},
        {"explore_5_categories", 3, "vod", 12, false, 2, 0, 3},
        {"explore_5_categories", 3, "vod", 12, false, 6, 0, 6},
        {"streak_5", 2, "vod", 12, false, 0, 4, 4},
        {"streak_5", 4, "vod", 12, false, 0, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.hour));
        runTask(db->customStatement("DELETE FROM challenges"));
        // The target is 5 whatever the key, so one expression tells whether a row is complete: 20
        // minutes or 6 categories are enough, a streak of 4 is not.
        const qint64 id = addChallenge(c.key, 5, "weekly", c.current);
        session(c.type, c.hour, 20, c.isNew, c.categories, c.streak);
        EXPECT_EQ(challengeRow(id).currentValue, c.expected);
        EXPECT_EQ(challengeRow(id).isCompleted, c.expected >= 5);
    }
}

TEST_F(ChallengeServiceTest, AllTypesCountsDistinctTypesRecordedWhileActive) {
    const qint64 allTypes = addChallenge("watch_all_types", 3, "weekly");
    const QList<std::pair<QString, qint64>> steps{{"live", 1}, {"live", 1}, {"vod", 2}, {"vod", 2}, {"series", 3}};
    for (const auto& [type, expected] : steps) {
        session(type, 12, 30);
        EXPECT_EQ(challengeRow(allTypes).currentValue, expected) << type.toStdString();
    }
    EXPECT_TRUE(challengeRow(allTypes).isCompleted);

    // Types seen by an earlier row do not count for a new one; a damaged record starts afresh.
    runTask(db->customStatement("DELETE FROM challenges"));
    // The types seen are stored under the id of the row. This row has a new id, so its count
    // begins at 0 even though all three types were recorded before.
    const qint64 next = addChallenge("watch_all_types", 3, "weekly");
    prefs->setString(ChallengeService::kTypesSeenKey, "{oops");
    session("series", 12, 30);
    EXPECT_EQ(challengeRow(next).currentValue, 1);
    // The unreadable text is replaced by a new object that holds only this row and the type just
    // recorded.
    EXPECT_EQ(prefs->getString(ChallengeService::kTypesSeenKey), QString("{\"%1\":[\"series\"]}").arg(next));
}

TEST_F(ChallengeServiceTest, FavouritesCountOnlyWhenNewlyAddedByTheUser) {
    // The statistics were given the service, so they are released before it. A first service that
    // lived on would follow the favourites too and could count them a second time.
    stats.reset();
    challenges.reset();
    QList<ChannelsCompanion> channels;
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
        channels << ChannelsCompanion::insert(id, id, "http://x/1", "1");
    runTask(db->live().upsertChannels(channels));
    runTask(db->live().toggleChannelFavorite("a", true));
    // A service made now takes the favourites it finds as already there.
    challenges = std::make_shared<ChallengeService>(db, prefs, clock);
    const qint64 favorites = addChallenge("favorite_3", 3, "weekly");
    const auto value = [&] { return challengeRow(favorites).currentValue; };
    // Waits up to five seconds for the value, then lets events run a little longer and looks
    // again. The second look catches a count that arrives late and would push the value too far.
    const auto settle = [&](qint64 expected) {
        EXPECT_TRUE(spinUntil([&] { return value() == expected; }, std::chrono::seconds(5))) << value();
        drainEvents(20);
        EXPECT_EQ(value(), expected);
    };
    // Gives the new service time to take in the favourites that exist at the start. A favourite
    // added before that could be mistaken for one that was already there.
    drainEvents(20);
    settle(0);

    runTask(db->live().toggleChannelFavorite("b", true));
    settle(1);
    runTask(db->catalogue().toggleVodFavorite("nothing", true)); // no such row: no change
    // Neither channel counts again: b was counted when it was first added, and a belongs to the
    // favourites found at the start. The value stays at 1.
    runTask(db->live().toggleChannelFavorite("b", false));
    runTask(db->live().toggleChannelFavorite("b", true)); // re-added
    runTask(db->live().toggleChannelFavorite("a", false));
    runTask(db->live().toggleChannelFavorite("a", true)); // there from the start
    settle(1);
    {
        // What a restore sets is not counted, even when its deliveries come after the hold.
        const auto hold = challenges->holdFavoriteCounting();
        runTask(db->live().toggleChannelFavorite("c", true));
        runTask(db->live().toggleChannelFavorite("d", true));
    }
    settle(1);
    // Counting goes on after the hold: e makes 2 and f makes 3, which reaches the target.
    runTask(db->live().toggleChannelFavorite("e", true));
    settle(2);
    runTask(db->live().toggleChannelFavorite("f", true));
    settle(3);
    EXPECT_TRUE(challengeRow(favorites).isCompleted);
}

// ---- claims ----

TEST_F(ChallengeServiceTest, ClaimsGrantOnceAndReturnTheAmountWithoutAddingXp) {
    const qint64 xp = addChallenge("watch_30m", 30, "daily", 30, true);
    const qint64 pet = addChallenge("watch_5h_week", 300, "weekly", 300, true, "pet", "pet_phoenix", 200);
    const qint64 open = addChallenge("watch_1h", 60, "daily", 10);
    // The pet is already owned before its challenge is claimed, with another source.
    runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert("pet", "pet_phoenix", "season")));

    EXPECT_EQ(runTask(challenges->claimReward(xp)), 50);
    // A second claim is no error; it returns 0 and grants nothing.
    EXPECT_EQ(runTask(challenges->claimReward(xp)), 0);
    EXPECT_TRUE(challengeRow(xp).isClaimed);
    // The amount is paid although the pet was already there. No second row appears, and the source
    // stays "season".
    EXPECT_EQ(runTask(challenges->claimReward(pet)), 200);
    EXPECT_EQ(owned().size(), 1);
    EXPECT_EQ(owned().first().source, "season");
    EXPECT_EQ(runTask(challenges->claimReward(open)), 0);
    EXPECT_FALSE(challengeRow(open).isClaimed);
    // claimReward only returns the amount. A caller that wants it counted as experience has to add
    // it itself.
    EXPECT_EQ(runTask(season->getProgress()).currentXp, 0);
    try {
        runTask(challenges->claimReward(9999));
        // Reached only if the claim of an id without a row does not throw. The try block is used,
        // rather than EXPECT_THROW, because the text of the error is checked too.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) { EXPECT_STREQ(e.what(), "Challenge not found"); }
}

TEST_F(ChallengeServiceTest, OverlappingClaimsGrantOnce) {
    const qint64 effect = addChallenge("explore_5_categories", 5, "weekly", 5, true, "effect", "effect_fire_aura", 200);
    std::vector<QCoro::Task<qint64>> claims;
    // All three claims are started before the first is waited for, so each may find the row
    // unclaimed unless the service keeps them apart. A sum of 200 means that the reward was paid
    // once.
    for (int i = 0; i < 3; ++i) claims.push_back(challenges->claimReward(effect));
    qint64 granted = 0;
    for (auto& claim : claims) granted += runTask(std::move(claim));
    EXPECT_EQ(granted, 200);
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(owned().size(), 1);
    EXPECT_EQ(owned().first().cosmeticId, "effect_fire_aura");
    EXPECT_EQ(owned().first().cosmeticType, "effect");
    EXPECT_EQ(owned().first().source, "challenge");
}
