/*
 * Checks how watch history is turned into text and into rows for the timeline. Entries built by
 * the helpers are grouped by calendar day, and the groups are then handed to the list model, which
 * flattens them into header and entry rows. The current time and the language are passed in to the
 * calls that need them, so results do not depend on when the tests run. Dates are local times,
 * which is why the time zone matters to the grouping tests.
 */
#include "features/history/presentation/activity_timeline_model.h"
#include "features/history/presentation/history_format.h"
#include "l10n/s.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The static keeps the looked-up strings alive for the whole run; the returned reference would
// dangle if the holder were an ordinary local.
const S& fr() {
    static const auto s = lookupS("fr");
    return *s;
}

QDateTime at(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// The position copies the watched seconds, or 0 when there are none, so progress can be worked out
// from either. The id is built from type and name, so two entries in one list need to differ in at
// least one of them.
ActivityLogEntry entry(const QString& type, const QString& name, const QDateTime& watchedAt,
                       std::optional<qint64> secs = std::nullopt, std::optional<qint64> duration = std::nullopt) {
    ActivityLogEntry e;
    e.id = type + "_" + name;
    e.type = type;
    e.name = name;
    e.watchedAt = watchedAt;
    e.watchedSecs = secs;
    e.durationSecs = duration;
    e.positionSecs = secs.value_or(0);
    return e;
}

// Flattens groups to "label:name,name", so a single comparison checks the labels, the order of the
// groups and the order inside each.
QStringList labelsOf(const QList<ActivityLogFormat::DateGroup>& groups) {
    QStringList out;
    for (const auto& g : groups) {
        QStringList names;
        for (const auto& e : g.entries) names << e.name;
        out << g.label + ":" + names.join(",");
    }
    return out;
}

} // namespace

// Works on elapsed time, not calendar days: 47 h 59 is 172,740 seconds, one whole day of 86,400,
// hence "yesterday". Units are cut down, so 13 days is still one week. Each limit is tested on the
// side where an off-by-one would show, and a moment in the future reads as just now.
TEST(HistoryFormat, TimeAgoByWholeUnits) {
    const QDateTime now = at(2026, 3, 10, 15, 0);
    const struct {
        const char* what;
        std::optional<QDateTime> moment;
        QString expected;
    } cases[] = {
        {"none", std::nullopt, ""},
        {"59 s", now.addSecs(-59), fr().timeAgoJustNow()},
        {"60 s", now.addSecs(-60), fr().timeAgoMinutes(1)},
        {"23 h 59", now.addSecs(-(23 * 3600 + 59 * 60)), fr().timeAgoHours(23)},
        {"24 h", now.addSecs(-24 * 3600), fr().timeAgoYesterday()},
        {"47 h 59", now.addSecs(-(47 * 3600 + 59 * 60)), fr().timeAgoYesterday()},
        {"6 days", now.addSecs(-6 * 86400), fr().timeAgoDays(6)},
        {"7 days", now.addSecs(-7 * 86400), fr().timeAgoWeeks(1)},
        {"13 days", now.addSecs(-13 * 86400), fr().timeAgoWeeks(1)},
        {"in the future", now.addSecs(3 * 3600), fr().timeAgoJustNow()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HistoryFormat::timeAgo(c.moment, now, fr()), c.expected);
    }
}

TEST(HistoryFormat, PositionsDurationsAndBars) {
    // 125 seconds is 2 minutes 5, with the seconds padded to two digits. From an hour up the
    // seconds are dropped: 3725 is 1 h 2 min 5 s and shows as "1h02".
    EXPECT_EQ(HistoryFormat::duration(125), "2m05s");
    EXPECT_EQ(HistoryFormat::duration(3725), "1h02");
    EXPECT_EQ(HistoryFormat::position(125, std::nullopt), "2m05s");
    // A duration of 0 is treated like a missing one, which also avoids a division by zero in the
    // progress below.
    EXPECT_EQ(HistoryFormat::position(125, 0), "2m05s");
    EXPECT_EQ(HistoryFormat::position(125, 5400), "2m05s / 1h30");
    // 125 / 5400 is about 0.0231.
    EXPECT_NEAR(HistoryFormat::progress(125, 5400), 0.023, 0.001);
    EXPECT_EQ(HistoryFormat::progress(125, std::nullopt), 0.0) << "no duration, no bar";
    EXPECT_EQ(HistoryFormat::progress(125, 0), 0.0);
    EXPECT_EQ(HistoryFormat::progress(6000, 5400), 1.0) << "a position past the duration fills the bar";
}

// The units differ between these functions: totalTime takes minutes, while minutes and
// durationSecs take seconds. So 3900 seconds is 65 minutes, written "1h05" by one and "1h 05min"
// by the other. Leftover seconds are dropped, which makes 59 seconds "0min".
TEST(ActivityLogFormat, TotalsMinutesAndDurations) {
    const std::pair<qint64, const char*> totals[] = {{45, "45min"}, {59, "59min"}, {60, "1h"},
                                                     {61, "1h01"},  {120, "2h"},   {125, "2h05"}};
    for (const auto& [minutes, text] : totals) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(ActivityLogFormat::totalTime(minutes), text);
    }
    EXPECT_EQ(ActivityLogFormat::minutes(3900), "1h05");
    EXPECT_EQ(ActivityLogFormat::minutes(3600), "1h");
    EXPECT_EQ(ActivityLogFormat::minutes(0), "0min");
    EXPECT_EQ(ActivityLogFormat::durationSecs(3900), "1h 05min");
    EXPECT_EQ(ActivityLogFormat::durationSecs(59), "0min");
    EXPECT_EQ(ActivityLogFormat::typeLabel("podcast", fr()), "?");
    EXPECT_EQ(ActivityLogFormat::typeColor("podcast"), "") << "drawn in the muted text colour";
}

// Days are calendar dates: run under TZ=Europe/Paris as well, on the Mondays and Wednesdays after both
// changes of the clocks (a 23-hour and a 25-hour Sunday).
TEST(ActivityLogFormat, GroupsByCalendarDayAroundClockChanges) {
    const QString today = fr().today(), yesterday = fr().timeAgoYesterday(), week = fr().thisWeek(),
                  earlier = fr().earlier();
    // The January Monday has no clock change before it and serves as the plain case.
    for (const QDate monday : {QDate(2026, 3, 30), QDate(2026, 10, 26), QDate(2026, 1, 12)}) {
        SCOPED_TRACE(monday.toString(Qt::ISODate).toStdString());
        ASSERT_EQ(monday.dayOfWeek(), 1);
        // In Paris, 24 hours before 00:30 on Monday 30 March 2026 is 23:30 on Saturday, because
        // that Sunday lasted 23 hours. Counting back in hours would thus miss Sunday altogether,
        // so the expected groups hold only if days are stepped as dates.
        const QDate sunday = monday.addDays(-1), saturday = monday.addDays(-2);
        // Just after midnight, where steps of 24 hours would land on the wrong side of a day.
        const QDateTime now(monday, QTime(0, 30));
        const QList<ActivityLogEntry> entries{
            entry("live", "a", QDateTime(monday, QTime(0, 10))),
            entry("live", "b", QDateTime(sunday, QTime(23, 59))),
            entry("series", "c", QDateTime(sunday, QTime(0, 30))),
            entry("live", "d", QDateTime(saturday, QTime(23, 59))),
        };
        // On a Monday the week has only just begun, so Saturday goes straight to "earlier". Sunday
        // belongs to the previous week but is still "yesterday", which therefore has to be tested
        // before the week.
        EXPECT_EQ(labelsOf(ActivityLogFormat::groupByDate(entries, now, fr())),
                  (QStringList{today + ":a", yesterday + ":b,c", earlier + ":d"}));
        EXPECT_EQ(ActivityLogFormat::watchedAt(QDateTime(sunday, QTime(23, 59)), now, fr()), yesterday + " 23:59");
        EXPECT_EQ(ActivityLogFormat::watchedAt(QDateTime(monday, QTime(0, 10)), now, fr()), today + " 00:10");

        const QDate wednesday = monday.addDays(2);
        const QDateTime midweek(wednesday, QTime(0, 30));
        const QList<ActivityLogEntry> week2{
            entry("live", "t", QDateTime(wednesday.addDays(-1), QTime(0, 5))),
            entry("live", "m", QDateTime(monday, QTime(0, 5))),
            entry("live", "s", QDateTime(sunday, QTime(23, 59))),
        };
        // Seen from Wednesday, Monday falls under "this week", while Sunday at 23:59, six minutes
        // before it, is already "earlier": weeks start on Monday.
        EXPECT_EQ(labelsOf(ActivityLogFormat::groupByDate(week2, midweek, fr())),
                  (QStringList{yesterday + ":t", week + ":m", earlier + ":s"}));
    }
}

TEST(ActivityLogFormat, OlderDatesUseTheLanguageWithWesternDigits) {
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const QDateTime old(QDate(2026, 2, 28), QTime(21, 5));
    EXPECT_EQ(ActivityLogFormat::watchedAt(old, now, fr()), "28 févr. 2026 21:05");
    for (const char* language : {"ar", "ja", "ru", "zh"}) {
        SCOPED_TRACE(language);
        const auto s = lookupS(language);
        const QString text = ActivityLogFormat::watchedAt(old, now, *s);
        EXPECT_TRUE(text.contains("28") && text.contains("2026") && text.endsWith(" 21:05")) << text.toStdString();
        // Digits above 0x7F are those of other scripts, such as Arabic-Indic ones, which a locale
        // could otherwise put into the date.
        for (const QChar c : text) EXPECT_FALSE(c.isDigit() && c.unicode() > 0x7F) << text.toStdString();
    }
}

TEST(ActivityTimelineModel, HeadersEntriesRailsAndProgress) {
    ActivityTimelineModel model;
    // Attached before the groups are set, so it also watches the change signals; in this mode a
    // breach of the model rules ends the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QDateTime now(QDate(2026, 3, 10), QTime(20, 0));
    const QList<ActivityLogEntry> entries{
        entry("vod", "Film", now, 1800, 3600),  entry("live", "Chaîne", now.addSecs(-3600)),
        entry("live", "Hier", now.addDays(-1)), entry("series", "Série", now.addDays(-1)),
        entry("vod", "Sans durée", now, 125),
    };
    model.setGroups(ActivityLogFormat::groupByDate(entries, now, fr()), now, fr());
    // Two headers and five entries. "Sans durée" comes last in the input but is from today, so it
    // moves up to row 3, after the channel, and yesterday's header is row 4.
    ASSERT_EQ(model.count(), 7);
    // Hides the file's date helper of the same name within this test.
    auto at = [&](int row, ActivityTimelineModel::Role role) { return model.index(row).data(role); };
    using R = ActivityTimelineModel;
    // Today: the film, the channel and the film without a duration; the header adds the watched seconds.
    EXPECT_EQ(at(0, R::KindRole).toString(), "header");
    EXPECT_EQ(at(0, R::LabelRole).toString(), fr().today());
    // 1800 + 125 = 1925 seconds, which is 32 whole minutes; the channel has no watched seconds and
    // adds nothing.
    EXPECT_EQ(at(0, R::TotalRole).toString(), "32min");
    EXPECT_EQ(at(1, R::BadgeRole).toString(), fr().filterMovies());
    EXPECT_EQ(at(1, R::DurationRole).toString(), "30min");
    EXPECT_DOUBLE_EQ(at(1, R::ProgressRole).toDouble(), 0.5);
    EXPECT_EQ(at(1, R::ProgressTextRole).toString(), fr().progressPercent(50));
    EXPECT_FALSE(at(1, R::SquareRole).toBool());
    EXPECT_TRUE(at(2, R::SquareRole).toBool());
    EXPECT_EQ(at(2, R::DurationRole).toString(), "");
    EXPECT_EQ(at(2, R::ProgressRole).toDouble(), 0.0);
    EXPECT_EQ(at(3, R::ProgressRole).toDouble(), 0.0) << "no duration: no progress line";
    // Yesterday: channels and series only.
    EXPECT_EQ(at(4, R::LabelRole).toString(), fr().timeAgoYesterday());
    EXPECT_EQ(at(4, R::TotalRole).toString(), "0min");
    EXPECT_EQ(at(6, R::TypeColorRole).toString(), "#8B5CF6");
    // Only the final entry of each group is marked, here rows 3 and 6; the headers at 0 and 4 are
    // not.
    const bool last[] = {false, false, false, true, false, false, true};
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(at(row, R::LastRole).toBool(), last[row]);
    }
}
