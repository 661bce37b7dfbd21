/*
 * Checks the watch statistics that StatsTracker keeps in the preferences: sessions in whole
 * minutes, streaks with shields, channel ranking, the weekly chart and recovery from unreadable
 * values. Tests set the clock where the date matters, record sessions or write daily minutes
 * directly, and read the results back through the tracker or the stored keys. freshStore() gives a
 * table row empty statistics but keeps the clock, challenges and season, so season experience is
 * compared with its value before the row.
 */
#include "../gamification/game_fixture.h"

#include "support/log_capture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <numeric>

namespace {

// Instants where a step of 24 hours lands on the wrong date in Europe/Paris: just after the spring change
// (one day back skips 29 March) and late on the autumn change day (one day back gives the same date).
const QList<QDateTime> kAwkwardNows{
    QDateTime(QDate(2026, 1, 14), QTime(12, 0)),
    QDateTime(QDate(2026, 3, 30), QTime(0, 30)),
    QDateTime(QDate(2026, 10, 25), QTime(23, 30)),
};

QString name(const QDateTime& t) { return t.toString(Qt::ISODate); }

} // namespace

class StatsTrackerTest : public GameTest {
protected:
    // A missing key reads as 0, so this does not tell an unwritten day from a stored zero.
    qint64 daily(QDate date) { return prefs->getInt(StatsTracker::dailyKey(date)).value_or(0); }
    // Bypasses the recorder: totals, hours, channels and season experience stay as they were.
    void setDaily(QDate date, int minutes) { prefs->setInt(StatsTracker::dailyKey(date), minutes); }
    QJsonObject object(const QString& key) {
        // An absent or undecodable value gives an empty object, whose look-ups then yield 0 or an
        // empty string.
        return QJsonDocument::fromJson(prefs->getString(key).value_or("").toUtf8()).object();
    }
    void freshStore() {
        // Both are replaced together, because the tracker works on the store it was built with. A
        // new store alone would leave stats writing to the old one.
        prefs = std::make_shared<PreferencesStore>();
        stats = std::make_shared<StatsTracker>(prefs, challenges, season, clock);
    }
};

TEST_F(StatsTrackerTest, SessionsRoundUpToWholeMinutesOnTheDateAndHourOfRecording) {
    struct Case {
        QDateTime now;
        qint64 seconds;
        qint64 minutes;
    };
    const QList<Case> cases{
        {QDateTime(QDate(2026, 1, 14), QTime(12, 0)), 0, 0},
        {QDateTime(QDate(2026, 1, 14), QTime(12, 0)), 1, 1},
        {QDateTime(QDate(2026, 1, 14), QTime(12, 0)), 61, 2},
        // A session from 23:50 to 00:05 belongs wholly to the new date and hour "0", also on change days.
        {QDateTime(QDate(2026, 2, 11), QTime(0, 5)), 900, 15},
        {QDateTime(QDate(2026, 3, 29), QTime(0, 5)), 900, 15},
        {QDateTime(QDate(2026, 3, 29), QTime(3, 10)), 61, 2},
        {QDateTime(QDate(2026, 10, 25), QTime(0, 5)), 1, 1},
        {QDateTime(QDate(2026, 10, 25), QTime(2, 30)), 61, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((name(c.now) + " " + QString::number(c.seconds) + " s").toStdString());
        freshStore();
        clock->setNow(c.now);
        runTask(stats->recordSession("ch1", "Chaîne 1", c.seconds, "live"));
        if (c.minutes == 0) {
            // Zero seconds must leave no key behind, not even one holding 0.
            EXPECT_TRUE(prefs->keys().isEmpty());
            continue;
        }
        EXPECT_EQ(runTask(stats->getTotalMinutes()), c.minutes);
        EXPECT_EQ(daily(c.now.date()), c.minutes);
        EXPECT_EQ(daily(c.now.date().addDays(-1)), 0);
        EXPECT_EQ(runTask(stats->getHourlyChart())[c.now.time().hour()], c.minutes);
        // The hour is stored as text without a leading zero: 00:05 gives "0" and 03:10 gives "3".
        // It must be the only key, so no part of the session goes to the hour before.
        EXPECT_EQ(object(StatsTracker::kHourlyMinutes).keys(), QStringList{QString::number(c.now.time().hour())});
        EXPECT_EQ(object(StatsTracker::kChannelsWatched).value("ch1").toInteger(), c.minutes);
        EXPECT_EQ(object(StatsTracker::kChannelNames).value("ch1").toString(), "Chaîne 1");
    }
    EXPECT_EQ(StatsTracker::dailyKey(QDate(2026, 3, 5)), "stats_daily_2026-03-05");
}

TEST_F(StatsTrackerTest, OneSeasonXpPerWholeTenMinutes) {
    struct Case {
        qint64 seconds;
        qint64 xp;
    };
    // Experience follows the rounded minutes: 9 * 60 + 1 seconds count as 10 minutes and give 1.
    // Remainders are not carried over; otherwise 9 and 25 minutes, 34 together, would already have
    // given 3.
    const QList<Case> cases{{9 * 60, 0}, {25 * 60, 2}, {9 * 60 + 1, 1}};
    qint64 total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        runTask(stats->recordSession("vod1", "", c.seconds, "vod"));
        total += c.xp;
        EXPECT_EQ(runTask(season->getProgress()).currentXp, total);
    }
}

TEST_F(StatsTrackerTest, StreakWalksCalendarDatesAndSpendsShields) {
    struct Case {
        const char* what;
        QList<int> daysAgoWithMinutes;
        int shields;
        int streak;
        int shieldsAfter;
    };
    // Today has no minutes here, which does not end the run: the four days before it still count
    // as 4.
    QList<int> fourBefore{1, 2, 3, 4};
    QList<int> withToday{0, 1, 2, 3, 4};
    QList<int> bridged{0, 2, 3, 4, 5, 6, 7};
    QList<int> longRun;
    // Longer than the limit of 365, so the walk has to stop by its own bound and not at a gap.
    for (int i = 0; i < 400; ++i) longRun << i;
    const QList<Case> cases{
        {"no minutes today", fourBefore, 0, 4, 0},
        {"minutes today", withToday, 0, 5, 0},
        // Two shields bridge yesterday and the day before the six days: 9 days, shields 0 then the earned 1.
        {"shields bridge two gaps", bridged, 2, 9, 1},
        {"at most a year", longRun, 0, 365, 3},
    };
    for (const QDateTime& now : kAwkwardNows) {
        for (const auto& c : cases) {
            SCOPED_TRACE((name(now) + " " + c.what).toStdString());
            freshStore();
            clock->setNow(now);
            for (int ago : c.daysAgoWithMinutes) setDaily(now.date().addDays(-ago), 30);
            if (c.shields) prefs->setInt(StatsTracker::kStreakShields, c.shields);
            // The walk comes first, since shields are spent and earned along the days. The two
            // reads below check what it left behind.
            EXPECT_EQ(runTask(stats->getCurrentStreak()), c.streak);
            EXPECT_EQ(runTask(stats->getStreakShields()), c.shieldsAfter);
            EXPECT_EQ(runTask(stats->getLongestStreak()), c.streak);
        }
    }
}

// A shield spent on a missed day is spent once: later walks (the activity log, then the statistics screen)
// meet the day as bridged and give the same streak without spending again.
TEST_F(StatsTrackerTest, RepeatedWalksGiveOneStreakAndSpendEachShieldOnce) {
    struct Case {
        const char* what;
        QList<int> daysAgoWithMinutes;
        int shields;
        int streak;
        int shieldsAfter;
    };
    // In the first case the shield covers yesterday, so days 0 to 3 give 4. In the last it also
    // goes to yesterday, and nothing is left for the gap three days ago, so the streak is days 0
    // to 2, that is 3.
    const QList<Case> cases{
        {"one shield bridges yesterday", {0, 2, 3}, 1, 4, 0},
        {"two shields bridge two gaps", {0, 2, 3, 4, 5, 6, 7}, 2, 9, 1},
        {"a gap beyond the shields still stops", {0, 2, 4, 5}, 1, 3, 0},
    };
    for (const QDateTime& now : kAwkwardNows) {
        for (const auto& c : cases) {
            SCOPED_TRACE((name(now) + " " + c.what).toStdString());
            freshStore();
            clock->setNow(now);
            for (int ago : c.daysAgoWithMinutes) setDaily(now.date().addDays(-ago), 30);
            prefs->setInt(StatsTracker::kStreakShields, c.shields);
            // If bridged days were not remembered, the second walk of the first case would find
            // yesterday empty and no shield left, and the streak would fall from 4 to 1.
            for (int walk = 1; walk <= 3; ++walk) {
                SCOPED_TRACE(walk);
                EXPECT_EQ(runTask(stats->getCurrentStreak()), c.streak);
                EXPECT_EQ(runTask(stats->getStreakShields()), c.shieldsAfter);
            }
            // A new day with minutes extends the same bridged run.
            clock->setNow(now.addDays(1));
            // Five minutes are enough for a day to count.
            setDaily(now.date().addDays(1), 5);
            EXPECT_EQ(runTask(stats->getCurrentStreak()), c.streak + 1);
            EXPECT_EQ(runTask(stats->getLongestStreak()), c.streak + 1);
        }
    }
}

TEST_F(StatsTrackerTest, TopChannelsApplyTheLimitBeforeDroppingNamelessNumericIds) {
    prefs->setString(StatsTracker::kChannelsWatched, R"({"123": 50, "named": 40, "abc": 30, "456": null})");
    prefs->setString(StatsTracker::kChannelNames, R"({"named": "Chaîne nommée"})");
    int lookups = 0;
    // The lambda is a coroutine that uses its capture, so it and lookups must outlive the tasks.
    // runTask finishes each task before the next line.
    auto nobody = [&lookups](QString) -> QCoro::Task<std::optional<QString>> {
        ++lookups;
        co_return std::nullopt;
    };
    using Top = QList<QPair<QString, qint64>>;
    // The limit of 2 takes 123 and named. 123 is numeric and nobody knows its name, so it is
    // dropped, and abc does not move up. With a limit of 3, abc is shown under its own id.
    EXPECT_EQ(runTask(stats->getTopChannels(2, nobody)), Top({{"Chaîne nommée", 40}}));
    EXPECT_EQ(runTask(stats->getTopChannels(3, nobody)), Top({{"Chaîne nommée", 40}, {"abc", 30}}));
    // One look-up in the first call (123) and two in the second (123 and abc). named has a stored
    // name and needs none, and a failed look-up is tried again.
    EXPECT_EQ(lookups, 3);

    // A name found by the resolver is kept for the next time.
    auto resolver = [](QString id) -> QCoro::Task<std::optional<QString>> { co_return "Chaîne " + id; };
    EXPECT_EQ(runTask(stats->getTopChannels(1, resolver)), Top({{"Chaîne 123", 50}}));
    EXPECT_EQ(object(StatsTracker::kChannelNames).value("123").toString(), "Chaîne 123");
}

TEST_F(StatsTrackerTest, WeeklyChartRunsMondayToSundayByCalendar) {
    struct Case {
        QDateTime now;
        QDate monday;
    };
    // 5 January and 30 March are Mondays and start their own week. 29 March and 25 October are
    // Sundays, so their weeks began six dates earlier, on the 23rd and the 19th.
    const QList<Case> cases{
        {QDateTime(QDate(2026, 1, 5), QTime(12, 0)), QDate(2026, 1, 5)},
        {QDateTime(QDate(2026, 3, 30), QTime(0, 30)), QDate(2026, 3, 30)},
        {QDateTime(QDate(2026, 3, 29), QTime(23, 30)), QDate(2026, 3, 23)},
        {QDateTime(QDate(2026, 10, 25), QTime(23, 30)), QDate(2026, 10, 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.now).toStdString());
        freshStore();
        clock->setNow(c.now);
        // A large value on the Sunday before, so a week that starts a day early is plain to see in
        // the bars and the sum.
        setDaily(c.monday.addDays(-1), 1000);
        QList<qint64> expected;
        for (int i = 0; i < 7; ++i) {
            const QDate day = c.monday.addDays(i);
            // The bars rise from 1 to 7, so a shifted or swapped day shows. Dates after today stay
            // unwritten and must read 0.
            const int minutes = day <= c.now.date() ? i + 1 : 0;
            if (minutes) setDaily(day, minutes);
            expected << minutes;
        }
        EXPECT_EQ(runTask(stats->getWeeklyChart()), expected);
        EXPECT_EQ(runTask(stats->getWeekMinutes()), std::accumulate(expected.begin(), expected.end(), qint64(0)));
    }

    // On a Monday, today's recording is the first bar and the six later days are empty.
    freshStore();
    clock->setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    setDaily(QDate(2026, 1, 4), 90);
    runTask(stats->recordSession("ch1", "", 600, "live"));
    EXPECT_EQ(runTask(stats->getWeeklyChart()), QList<qint64>({10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(runTask(stats->getTodayMinutes()), 10);
}

TEST_F(StatsTrackerTest, AValueThatDoesNotDecodeReadsEmptyAndIsRewritten) {
    const QStringList keys{StatsTracker::kHourlyMinutes, StatsTracker::kChannelsWatched, StatsTracker::kChannelNames,
                           StatsTracker::kCategoryMinutes};
    // Text that is no JSON, valid JSON of the wrong kind (an array where an object is needed), and
    // an object that breaks off.
    const QStringList corrupt{"not json", "[1, 2]", "{\"12\": "};
    for (const QString& key : keys) {
        for (const QString& value : corrupt) {
            SCOPED_TRACE((key + " = " + value).toStdString());
            freshStore();
            const qint64 xpBefore = runTask(season->getProgress()).currentXp;
            prefs->setString(key, value);
            LogCapture log;
            runTask(stats->recordCategoryMinutes("Sport", 20));
            runTask(stats->recordSession("ch1", "Chaîne 1", 20 * 60, "live"));
            runTask(stats->recordSession("ch1", "Chaîne 1", 60, "live"));
            // At least one line, since the test does not fix how often the key is read before it
            // is rewritten.
            EXPECT_GE(log.count("[STATS] Stored value of " + key), 1);
            EXPECT_EQ(runTask(stats->getTotalMinutes()), 21);
            // The 21 is 20 + 1, so the second session was added to the rewritten map. The key "12"
            // relies on the fixture's clock standing in the hour after noon, as this test does not
            // set it.
            EXPECT_EQ(object(StatsTracker::kHourlyMinutes).value("12").toInteger(), 21);
            EXPECT_EQ(object(StatsTracker::kChannelsWatched).value("ch1").toInteger(), 21);
            EXPECT_EQ(object(StatsTracker::kChannelNames).value("ch1").toString(), "Chaîne 1");
            // Sessions do not add to the categories, so Sport keeps the 20 recorded for it.
            EXPECT_EQ(runTask(stats->getCategoryMinutes()).value("Sport"), 20);
            // The rest of the recording went on: the session's season experience was added.
            EXPECT_EQ(runTask(season->getProgress()).currentXp, xpBefore + 2);
        }
    }
}
