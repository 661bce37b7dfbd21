/*
 * Feeds viewing sessions to the tracker through recordAndCheck and checks three results of each:
 * the values left in the preferences, the achievements returned, and the ids put in the notifier's
 * queue. The clock is set by hand, so the date and hour of a session decide streaks, nights and
 * special days. The preferences carry over from one session to the next within a test; the loops
 * therefore remove or reset the keys they look at before a case, while other stored values keep
 * growing.
 */
#include "achievement_fixture.h"

#include "support/signal_recorder.h"

#include <QRegularExpression>

namespace {

using Tracker = AchievementTracker;

} // namespace

TEST_F(AchievementTest, TheFirstSessionStartsEveryCounterAndAnnouncesOnce) {
    SignalRecorder changed(tracker.get(), &AchievementTracker::changed);
    const auto unlocked = runTask(tracker->recordAndCheck("ch1", "news", std::nullopt, 30, true));
    EXPECT_EQ(prefs->getStringList(Tracker::kContentIds), QStringList{"ch1"});
    EXPECT_EQ(prefs->getStringList(Tracker::kCategories), QStringList{"news"});
    EXPECT_EQ(prefs->getStringList(Tracker::kLiveChannels), QStringList{"ch1"});
    EXPECT_EQ(prefs->getInt(Tracker::kStreakDays), 1);
    EXPECT_EQ(prefs->getString(Tracker::kLastWatchDate), "2026-01-14");
    EXPECT_EQ(prefs->getString(Tracker::kFirstUseDate), "2026-01-14T10:00:00.000");
    EXPECT_EQ(idsOf(unlocked), QStringList{"first_watch"});
    EXPECT_EQ(drainQueue(), QStringList{"first_watch"}) << "queued once, by the tracker";
    EXPECT_EQ(changed.count(), 1);

    // Later sessions never move the first-use date; several unlocks come in catalogue order.
    at(QDate(2026, 2, 14), QTime(1, 0));
    // This session comes 30 days and 15 hours after the first one, so the week and the month of
    // use are reached in one step. The hour, 01:00, gives night_owl and the date gives valentine.
    // It is not live, so ch2 must stay out of the live channels checked below.
    const auto night = runTask(tracker->recordAndCheck("ch2", "sport", std::nullopt, 30, false));
    const QStringList inOrder{"night_owl", "valentine", "app_1_week", "app_1_month"};
    EXPECT_EQ(idsOf(night), inOrder);
    EXPECT_EQ(drainQueue(), inOrder);
    EXPECT_EQ(prefs->getString(Tracker::kFirstUseDate), "2026-01-14T10:00:00.000");
    EXPECT_EQ(prefs->getStringList(Tracker::kLiveChannels), QStringList{"ch1"});
}

TEST_F(AchievementTest, TheSameContentTwiceAddsNothingAndNotifiesNobody) {
    runTask(tracker->recordAndCheck("ch1", "news", std::nullopt, 30, true));
    drainQueue();
    // The recorders are attached after the first session and after its toast was drained, so both
    // counts start at 0 and show the effect of the repeat alone.
    SignalRecorder changed(tracker.get(), &AchievementTracker::changed);
    SignalRecorder queued(static_cast<AchievementToastQueue*>(notifier.get()), &AchievementToastQueue::queueChanged);
    const auto again = runTask(tracker->recordAndCheck("ch1", "news", std::nullopt, 30, true));
    EXPECT_TRUE(again.isEmpty());
    EXPECT_EQ(prefs->getStringList(Tracker::kContentIds), QStringList{"ch1"});
    EXPECT_EQ(prefs->getStringList(Tracker::kLiveChannels), QStringList{"ch1"});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(queued.count(), 0);

    // A recorded entry still at its target is never announced again.
    const auto other = runTask(tracker->recordAndCheck("ch2", "news", std::nullopt, 30, false));
    EXPECT_FALSE(idsOf(other).contains("first_watch"));
    EXPECT_TRUE(progressOf("first_watch").isUnlocked());
}

TEST_F(AchievementTest, TheStreakFollowsCalendarDates) {
    struct Case {
        QDateTime now;
        std::optional<QDate> last;
        // The streak after the session, starting from a stored 4: the day before gives 5, the same
        // date keeps 4, and a gap or a missing date starts again at 1.
        int expected;
    };
    // Also just after the spring change and late on the autumn change day of Europe/Paris, where a step of
    // 24 hours back lands two dates back or on the same date.
    const std::vector<Case> cases{
        {QDateTime(QDate(2026, 1, 14), QTime(10, 0)), std::nullopt, 1},
        {QDateTime(QDate(2026, 1, 14), QTime(10, 0)), QDate(2026, 1, 13), 5},
        {QDateTime(QDate(2026, 1, 14), QTime(10, 0)), QDate(2026, 1, 14), 4},
        {QDateTime(QDate(2026, 1, 14), QTime(10, 0)), QDate(2026, 1, 12), 1},
        {QDateTime(QDate(2026, 3, 30), QTime(0, 30)), QDate(2026, 3, 29), 5},
        {QDateTime(QDate(2026, 10, 25), QTime(23, 30)), QDate(2026, 10, 24), 5},
        {QDateTime(QDate(2026, 10, 25), QTime(23, 30)), QDate(2026, 10, 25), 4},
    };
    // For example, 30 March 00:30 less 24 hours is 28 March 23:30, because 29 March has only 23
    // hours. Compared by date, the last viewing is still the day before, and the streak goes from
    // 4 to 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        clock->setNow(c.now);
        // The previous case left its own date here. Without the removal, the case with no last
        // date would be compared with that one.
        prefs->remove(Tracker::kLastWatchDate);
        prefs->setInt(Tracker::kStreakDays, 4);
        if (c.last) prefs->setString(Tracker::kLastWatchDate, c.last->toString(Qt::ISODate));
        // The content is the same in each case, so the streak has to move even when a session adds
        // no new content id.
        runTask(tracker->recordAndCheck("ch1", "news", std::nullopt, 5, false));
        EXPECT_EQ(prefs->getInt(Tracker::kStreakDays), c.expected);
        EXPECT_EQ(prefs->getString(Tracker::kLastWatchDate), c.now.date().toString(Qt::ISODate));
    }
}

TEST_F(AchievementTest, GenreMinutesGoToTheFirstMatchingRow) {
    struct Case {
        std::optional<QString> genre;
        // An empty text stands for a key that was not written, see the value_or below.
        QString stored; // the whole object afterwards
    };
    // Ten thousand letters without a keyword. Alone they must match nothing, and a keyword placed
    // after them must still be found.
    const QString noise(10000, QChar('z'));
    const std::vector<Case> cases{
        {QString("Science-Fiction Action"), "{\"action\":40}"},
        {QString("award"), "{\"action\":40}"},
        {QString("Western"), ""},
        {std::nullopt, ""},
        {noise, ""},
        {noise + "Horreur", "{\"horror\":40}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genre.value_or("(none)").left(30).toStdString());
        prefs->remove(Tracker::kGenreMinutes);
        runTask(tracker->recordAndCheck("ch1", "news", c.genre, 40, false));
        EXPECT_EQ(prefs->getString(Tracker::kGenreMinutes).value_or(""), c.stored);
    }
    // The last case left 40 minutes of horror. The two sessions add 15 + 50 = 65 under comedy, and
    // the other genre must keep its value. The object is compared as text, which works because
    // QJsonObject writes its keys in sorted order.
    runTask(tracker->recordAndCheck("ch1", "news", QString("Comédie"), 15, false));
    runTask(tracker->recordAndCheck("ch1", "news", QString("Comédie"), 50, false));
    EXPECT_EQ(prefs->getString(Tracker::kGenreMinutes), "{\"comedy\":65,\"horror\":40}");
    later();
    EXPECT_EQ(progressOf("genre_comedy_1h").currentValue, 65);
    EXPECT_TRUE(progressOf("genre_comedy_1h").isUnlocked());
}

TEST_F(AchievementTest, NightsAndSpecialDatesCountEverySession) {
    struct Case {
        QDateTime now;
        int nights;
    };
    // The night runs from 00:00 up to but not including 05:00; 23:59 is not part of it.
    const std::vector<Case> nights{{QDateTime(QDate(2026, 1, 14), QTime(0, 0)), 1},
                                   {QDateTime(QDate(2026, 1, 14), QTime(4, 59)), 1},
                                   {QDateTime(QDate(2026, 1, 14), QTime(5, 0)), 0},
                                   {QDateTime(QDate(2026, 1, 14), QTime(23, 59)), 0}};
    for (const auto& c : nights) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        prefs->remove(Tracker::kNightCount);
        clock->setNow(c.now);
        runTask(tracker->recordAndCheck("ch1", "news", std::nullopt, 5, false));
        EXPECT_EQ(prefs->getInt(Tracker::kNightCount).value_or(0), c.nights);
    }

    struct Day {
        QDate date;
        const char* id; // none: no counter moves
    };
    const std::vector<Day> days{{QDate(2026, 12, 25), "christmas"},
                                {QDate(2027, 1, 1), "new_year"},
                                {QDate(2026, 10, 31), "halloween"},
                                {QDate(2026, 2, 14), "valentine"},
                                {QDate(2026, 12, 24), nullptr}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.date.toString(Qt::ISODate).toStdString());
        // Only the counters are cleared, not the record of unlocks. That is enough because each
        // special date has its own id, which is still unrecorded when its turn comes.
        prefs->remove(Tracker::kProgress);
        // 20:00 is outside the hours that raise night_owl, early_bird or lunch_break. An hour of
        // theirs would write a counter and spoil the check for an empty object on 24 December.
        at(d.date, QTime(20, 0));
        const auto first = runTask(tracker->recordAndCheck("ch1", "news", std::nullopt, 5, false));
        const auto second = runTask(tracker->recordAndCheck("ch2", "news", std::nullopt, 5, false));
        if (!d.id) {
            EXPECT_TRUE(object(Tracker::kProgress).isEmpty());
            continue;
        }
        // Both sessions are counted, although only the first one unlocks the entry.
        EXPECT_EQ(object(Tracker::kProgress).value(d.id).toInt(), 2);
        EXPECT_TRUE(idsOf(first).contains(d.id));
        EXPECT_FALSE(idsOf(second).contains(d.id));
    }
}
