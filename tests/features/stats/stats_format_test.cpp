/*
 * Pins down the functions that turn minutes, scores and dates into the texts, bar sizes, shares
 * and grid cells of the statistics pages. Results depend on the arguments alone, so the tests
 * share no state and can run in any order. Larger sets of inputs sit in local tables, and
 * SCOPED_TRACE names the row that failed. The last tests cover the viewing calendar, where a day
 * is given as its distance n back from today and is mapped to a week column and a weekday row.
 */
#include "features/stats/presentation/stats_format.h"

#include <gtest/gtest.h>

namespace {

using namespace StatsFormat;

TEST(StatsFormat, Durations) {
    // The three formats agree below an hour and part at whole hours: 120 minutes give "2h", "2h
    // 0m" and "2h 0min". Hours are not rolled over into days, so 1500 minutes stay 25h. Negative
    // minutes read as zero.
    const struct {
        qint64 minutes;
        const char* stats;
        const char* total;
        const char* channel;
    } cases[] = {
        {0, "0min", "0min", "0min"},        {-5, "0min", "0min", "0min"},        {59, "59min", "59min", "59min"},
        {60, "1h", "1h 0m", "1h 0min"},     {61, "1h 1m", "1h 1m", "1h 1min"},   {120, "2h", "2h 0m", "2h 0min"},
        {125, "2h 5m", "2h 5m", "2h 5min"}, {1500, "25h", "25h 0m", "25h 0min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(formatStatsDuration(c.minutes), c.stats);
        EXPECT_EQ(totalHours(c.minutes), c.total);
        // The negative row holds for the first two formats only.
        if (c.minutes >= 0) { EXPECT_EQ(channelDuration(c.minutes), c.channel); }
    }
    EXPECT_EQ(kindDuration(20), "20min");
    EXPECT_EQ(kindDuration(125), "2h 5m");
    // The weekly format takes hours and minutes already split, unlike the formats above, which
    // take a total.
    EXPECT_EQ(weeklyTime(0, 0), "0min");
    EXPECT_EQ(weeklyTime(2, 0), "2h");
    EXPECT_EQ(weeklyTime(2, 5), "2h 5m");
}

TEST(StatsFormat, WeeklyCardFigures) {
    using K = WeeklyStat::Kind;
    // A time of zero empties the whole list, even with a channel and a streak at hand. Otherwise
    // an empty channel or a zero streak drops just its own figure. The lists are compared in
    // order: time, channel, streak. The channel with tags in its name must come through unchanged,
    // since escaping is not done at this stage.
    const struct {
        int hours, minutes;
        const char* channel;
        int streak;
        QList<QPair<K, QString>> figures;
    } cases[] = {
        {0, 0, "TF1", 3, {}}, // under a minute: only the no-activity line
        {2, 0, "", 0, {{K::time, "2h"}}},
        {0, 45, "", 0, {{K::time, "45min"}}},
        {1, 5, "Canal <b>+</b>", 4, {{K::time, "1h 5m"}, {K::topChannel, "Canal <b>+</b>"}, {K::streak, "4"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << "h" << c.minutes << " " << c.channel << " " << c.streak);
        QList<QPair<K, QString>> figures;
        for (const auto& s : weeklyStats(c.hours, c.minutes, QString::fromUtf8(c.channel), c.streak))
            figures.append({s.kind, s.value});
        EXPECT_EQ(figures, c.figures);
    }
    EXPECT_EQ(kHourlyRowWidth, 768);
}

TEST(StatsFormat, SummaryFigures) {
    // 125 / 4 is 31.25 and rounds to 31. With no contents the whole total is returned instead of
    // dividing by zero.
    EXPECT_EQ(averagePerContent(125, 4), 31);
    EXPECT_EQ(averagePerContent(125, 0), 125);
    EXPECT_EQ(averagePerContent(0, 4), 0);
    EXPECT_EQ(averagePerContent(10, 4), 3); // 2.5 rounds away from zero
    EXPECT_EQ(bestDay({0, 0, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(bestDay({-3, 5, 2}), 5);
    EXPECT_EQ(xpInLevel(700), 100);
    // The remainder is never negative here: with 300 points to a level, 700 leaves 100, and -100
    // wraps up to 200, where the plain % operator would give -100.
    EXPECT_EQ(xpInLevel(-100), 200);
}

TEST(StatsFormat, ActivityBars) {
    // The height is the share of the maximum scaled to 120, so 300 of 600 gives 60. A small value
    // is lifted to 4 (1 of 600 would be 0.2), while zero gets a stub of 2 and no label. A maximum
    // of zero must not divide. Labels stay in minutes, even for 300.
    const struct {
        qint64 value, max;
        double height;
        const char* label;
    } cases[] = {{0, 0, 2, ""}, {0, 30, 2, ""}, {30, 30, 120, "30m"}, {1, 600, 4, "1m"}, {300, 600, 60, "300m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.max);
        EXPECT_DOUBLE_EQ(barHeight(c.value, c.max), c.height);
        EXPECT_EQ(barLabel(c.value), c.label);
    }
    EXPECT_EQ(dayName(favouriteDay({0, 0, 0, 0, 0, 0, 0})), "—");
    // Index 0 is Monday, and of two equal days the earlier one wins. A week without minutes has no
    // favourite day and shows the dash.
    EXPECT_EQ(dayName(favouriteDay({0, 30, 30, 0, 0, 0, 0})), "Mardi");
    EXPECT_EQ(nightOwlPercent(5, 0), 0);
    // 5 / 3 rounds to 167: the figure is not capped at 100.
    EXPECT_EQ(nightOwlPercent(5, 3), 167);
    EXPECT_DOUBLE_EQ(weekDotAlpha(0, 0), 0);
    EXPECT_DOUBLE_EQ(weekDotAlpha(10, 10), 1.0);
    EXPECT_DOUBLE_EQ(weekDotCheckAlpha(5, 10), 0.75);
}

TEST(StatsFormat, GenreBars) {
    EXPECT_TRUE(genreBars({}).isEmpty());
    EXPECT_EQ(topGenreName({}), "—");
    // The minutes add up to 100 over all seven genres, but only the five largest become bars. The
    // percentage is taken of all seven: 70 of 100, where the five kept ones alone (94) would give
    // 74. The fraction is measured against the largest bar instead, so the first is always 1.0.
    const QList<Entry> seven = {{"action", 10}, {"comedy", 70}, {"drama", 5},  {"horror", 5},
                                {"scifi", 4},   {"romance", 3}, {"western", 3}};
    const auto bars = genreBars(seven);
    ASSERT_EQ(bars.size(), 5);
    EXPECT_EQ(bars[0].label, "Comedie");
    EXPECT_DOUBLE_EQ(bars[0].fraction, 1.0);
    EXPECT_EQ(bars[0].percent, 70);
    EXPECT_EQ(bars[2].label, "Drame"); // ties keep the map's order
    EXPECT_EQ(bars[3].label, "Horreur");
    EXPECT_EQ(topGenreName(seven), "Comedie");
    // A genre without a label of its own shows its key.
    const auto western = genreBars({{"western", 50}});
    EXPECT_EQ(western[0].label, "western");
    EXPECT_EQ(western[0].color, QColor(0xFF4A9EFF));
}

TEST(StatsFormat, LanguageAndKindBreakdowns) {
    // One category name carries both facts: the language and the kind are each read out of the
    // same text.
    const auto single = QList<Entry>{{"FR | SPORT", 20}};
    const auto langs = languageSlices(single);
    ASSERT_EQ(langs.size(), 1);
    EXPECT_EQ(langs[0].label, "Français");
    EXPECT_EQ(langs[0].percent, 100);
    const auto kinds = kindSlices(single);
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_EQ(kinds[0].label, "Sport");
    EXPECT_EQ(kinds[0].percent, 100);

    // The smaller entry comes first on purpose: slices must come out by share, 90 of 120 being
    // 75%, and not in input order.
    const auto two = QList<Entry>{{"EN SERIES", 30}, {"FR FILMS", 90}};
    EXPECT_EQ(languageHeadline(languageSlices(two)), "75% Français, 25% Anglais");
    const auto twoKinds = kindSlices(two);
    ASSERT_EQ(twoKinds.size(), 2);
    EXPECT_EQ(twoKinds[0].label, "Films");
    EXPECT_EQ(twoKinds[0].color, QColor(0xFF4A9EFF));
    EXPECT_EQ(twoKinds[1].label, QString::fromUtf8("Séries"));
    EXPECT_EQ(twoKinds[1].color, QColor(0xFF8B5CF6));
    const auto details = perLanguageDetails(two);
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0].label, "Français");
    ASSERT_EQ(details[0].kinds.size(), 1);
    EXPECT_EQ(details[0].kinds[0].label, "Films");
    // Kinds are shares of their own language: films are 75% of all minutes but 100% of the French
    // ones.
    EXPECT_EQ(details[0].kinds[0].percent, 100);
    EXPECT_EQ(details[1].label, "Anglais");

    // A set drops equal colours, so a size of twelve means that no two of the first twelve indices
    // share one.
    QSet<QRgb> colors;
    for (int i = 0; i < 12; ++i) colors.insert(kindColor(i).rgba());
    EXPECT_EQ(colors.size(), 12);
}

TEST(StatsFormat, TrophyFigures) {
    // A level between two ranks names the next one above it, so 2 and 3 give the same title. From
    // 15 on there is no further rank.
    const struct {
        int level;
        const char* rank;
    } cases[] = {{1, "Initie"},       {2, "Passionne"},         {3, "Passionne"},       {5, "Veteran"}, {7, "Expert"},
                 {9, "Grand Maitre"}, {11, "Maitre du Stream"}, {14, "Dieu du Stream"}, {15, "Max"},    {40, "Max"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(nextRankTitle(c.level), c.rank);
    }
    EXPECT_EQ(truncatedPercent(2.0 / 3.0), 66);
    // 0.29 * 100 is slightly below 29 in binary floating point, so a bare cast to int would give
    // 28. The function has to allow for that while still cutting 66.67 down to 66.
    EXPECT_EQ(truncatedPercent(0.29), 29);
    EXPECT_EQ(truncatedPercent(1.0), 100);
}

} // namespace

namespace {

using namespace ViewingCalendarLayout;

TEST(ViewingCalendar, StepsBadgeAndCells) {
    // Zero has its own step, and the rest are quarters of the maximum with the lower bound
    // included: 24 of 100 is step 1, 25 is step 2. The maximum itself stays in step 4.
    const struct {
        qint64 minutes, max;
        int step;
    } cases[] = {{0, 100, 0}, {24, 100, 1}, {25, 100, 2}, {50, 100, 3}, {75, 100, 4}, {10, 10, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(colorStep(c.minutes, c.max), c.step);
    }
    // Minutes are padded to two digits, as in 2h05, and left out when they are zero.
    EXPECT_EQ(badge(0, 0), "0 jours · 0h");
    EXPECT_EQ(badge(1, 10), "1 jours · 0h10");
    EXPECT_EQ(badge(3, 125), "3 jours · 2h05");
    EXPECT_EQ(badge(3, 120), "3 jours · 2h");
    EXPECT_NEAR(cellSize(760), 634.0 / 53.0, 1e-9);
}

TEST(ViewingCalendar, GridByCalendarDates) {
    const QDate monday(2026, 3, 30), sunday(2026, 3, 29);
    ASSERT_EQ(monday.dayOfWeek(), 1);
    // Today a Monday: the last column holds today alone, in the top row; the first column is full.
    EXPECT_EQ(column(monday, 0), 52);
    EXPECT_EQ(row(monday, 0), 0);
    EXPECT_EQ(column(monday, 1), 51);
    // Days 364 to 358 back fill column 0 from Monday (row 0) to Sunday (row 6).
    EXPECT_EQ(column(monday, 364), 0);
    EXPECT_EQ(row(monday, 364), 0);
    EXPECT_EQ(column(monday, 358), 0);
    EXPECT_EQ(row(monday, 358), 6);
    // Today a Sunday: the first column holds the day 364 days ago alone, in the bottom row.
    EXPECT_EQ(column(sunday, 364), 0);
    EXPECT_EQ(row(sunday, 364), 6);
    // 363 days before a Sunday is a Monday, which starts the next column.
    EXPECT_EQ(column(sunday, 363), 1);
    EXPECT_EQ(column(sunday, 0), 52);

    // Both clock changes lie in the year: every day is a distinct date, one per cell.
    QSet<QDate> dates;
    QSet<QPair<int, int>> cells;
    for (int n = 0; n < kDays; ++n) {
        dates.insert(dayOf(monday, n));
        cells.insert({column(monday, n), row(monday, n)});
    }
    EXPECT_EQ(dates.size(), kDays);
    EXPECT_EQ(cells.size(), kDays);
    // In much of Europe 29 March 2026 has only 23 hours, so stepping back must go by calendar date
    // and not by hours.
    EXPECT_EQ(dayOf(monday, 1), QDate(2026, 3, 29));
}

TEST(ViewingCalendar, MonthLabels) {
    // 364 days before 30 March 2026 is Monday 31 March 2025, hence the label "mars" on column 0.
    // Counted from the Sunday, column 0 holds a single day and goes without a label.
    const auto monday = monthLabels(QDate(2026, 3, 30), "fr");
    ASSERT_FALSE(monday.isEmpty());
    EXPECT_EQ(monday.first().column, 0); // the first column is full and gets its month
    EXPECT_EQ(monday.first().text, QString::fromUtf8("mars"));
    const auto sunday = monthLabels(QDate(2026, 3, 29), "fr");
    ASSERT_FALSE(sunday.isEmpty());
    EXPECT_EQ(sunday.first().column, 1);
    for (qsizetype i = 1; i < sunday.size(); ++i) EXPECT_NE(sunday[i].text, sunday[i - 1].text);
}

} // namespace
