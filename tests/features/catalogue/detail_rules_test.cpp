/*
 * Checks the rules behind the detail pages of films, series and people: texts for durations and
 * dates, the choice between resuming and asking, the order of seasons, and the arguments handed to
 * the player. Most tests run a table of inputs and expected results through one or two functions,
 * with the edges of each rule as rows. The series tests build their data with episode() and
 * seasonsOf(), whose ids and titles follow a fixed pattern that the expectations repeat.
 */
#include "features/catalogue/presentation/detail_rules.h"

#include <gtest/gtest.h>

using namespace DetailRules;

TEST(DetailRulesTest, DurationText) {
    // Left-over seconds are dropped, not rounded: 2699 is 44 minutes and 59 seconds and reads
    // "44min". From 3600 on the hours appear, and the minutes stay even when they are 0.
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{2700, "45min"}, {3540, "59min"}, {3600, "1h 0min"}, {3900, "1h 5min"}, {2699, "44min"}, {0, "0min"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatDuration(c.seconds), QString::fromUtf8(c.text));
    }
}

TEST(DetailRulesTest, PlayRuleAsksFromEightyFivePercent) {
    // The limit is a whole second. 85% of 6000 is 5100, so 5100 asks and 5099 resumes. 85% of 5999
    // is 5099.15, which counts as 5099, so 5099 already asks. With a missing or zero duration no
    // share can be worked out and playback resumes. When the user is asked, start stays empty;
    // position 0 gives neither a question nor a start.
    const struct {
        std::optional<qint64> duration;
        qint64 position;
        bool ask;
        std::optional<int> start;
    } cases[] = {
        {std::nullopt, 300, false, 300},  {0, 300, false, 300},
        {6000, 5100, true, std::nullopt}, {6000, 5099, false, 5099},
        {5999, 5099, true, std::nullopt}, {5999, 5098, false, 5098},
        {6000, 0, false, std::nullopt},   {6000, 6500, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration.value_or(-1) << " / " << c.position);
        EXPECT_EQ(decidePlay(c.duration, c.position), (PlayDecision{c.ask, c.start}));
    }
}

TEST(DetailRulesTest, MovieArgsCarryTheHeroOnlyWithACover) {
    VodItem item;
    item.id = "vod1";
    item.name = "Film";
    item.streamUrl = "http://h/movie/{cred}/vod1.mkv";
    item.categoryId = "7";
    PlayerArgs plain = movieArgs(item, std::nullopt);
    EXPECT_TRUE(plain.posterUrl.isEmpty());
    EXPECT_TRUE(plain.heroTag.isEmpty());
    EXPECT_FALSE(plain.startPosition.has_value());
    EXPECT_EQ(plain.vodId, QString("vod1"));
    EXPECT_EQ(plain.categoryId, "7");
    EXPECT_FALSE(plain.isLive);

    // Poster and hero tag come as a pair: both were empty above, and a cover brings both, the tag
    // being "poster_" followed by the item's id.
    item.coverUrl = "http://h/c.jpg";
    const PlayerArgs withCover = movieArgs(item, 1200);
    EXPECT_EQ(withCover.posterUrl, "http://h/c.jpg");
    EXPECT_EQ(withCover.heroTag, "poster_vod1");
    EXPECT_EQ(withCover.startPosition, 1200);
}

namespace {

// Season 2, number 3 gives the id "e2x3" and the title "Ep 3". The tests below spell these out, so
// a change of pattern here has to be made there too.
Episode episode(qint64 season, qint64 number) {
    Episode e;
    e.id = QString("e%1x%2").arg(season).arg(number);
    e.title = QString("Ep %1").arg(number);
    e.season = season;
    e.episodeNum = number;
    e.streamUrl = "http://h/series/" + e.id + ".mkv";
    return e;
}

// Takes pairs of season and episode count and keeps them in the given order, which lets a test
// hand over unsorted seasons. Episodes are numbered from 1, so index 2 holds episode 3.
EpisodeMap seasonsOf(std::initializer_list<std::pair<qint64, int>> shape) {
    EpisodeMap map;
    for (const auto& [season, count] : shape) {
        SeasonEpisodes s{season, {}};
        for (int i = 1; i <= count; ++i) s.episodes.append(episode(season, i));
        map.append(s);
    }
    return map;
}

} // namespace

TEST(DetailRulesTest, SeasonsSortNumerically) {
    // Sorting as text would put 10 before 2.
    EXPECT_EQ(sortedSeasons(seasonsOf({{10, 1}, {2, 1}, {1, 1}})), (QList<qint64>{1, 2, 10}));
    EXPECT_EQ(sortedSeasons(seasonsOf({{3, 1}, {0, 1}, {-1, 1}})), (QList<qint64>{-1, 0, 3}));
    EXPECT_TRUE(sortedSeasons({}).isEmpty());
    // A season that is not in the map gives an empty list, not an error.
    EXPECT_TRUE(episodesOf(seasonsOf({{1, 2}}), 4).isEmpty());
}

// Specials (season 0, sometimes below) are listed first but the page opens on the first real season.
TEST(DetailRulesTest, InitialSeasonIsTheFirstNumberedOneOrMore) {
    struct Case {
        QList<qint64> seasons;
        int index;
    };
    // The result is a position in the list, not a season number: {-1, 0, 3} gives 2, where season
    // 3 stands. Without a season of 1 or more it falls back to 0, and an empty list gives 0 too,
    // so the result alone does not prove that there is an entry.
    const Case cases[] = {
        {{0, 1, 2}, 1}, {{-1, 0, 3}, 2}, {{1, 2}, 0}, {{0}, 0}, {{-2, 0}, 0}, {{}, 0}, {{0, 5, 6}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(initialSeasonIndex(c.seasons), c.index) << c.seasons.size();
    EXPECT_EQ(initialSeasonIndex(sortedSeasons(seasonsOf({{2, 1}, {0, 3}, {1, 2}}))), 1);
}

// The next-up overlay and the player show the entry's title: the series name once, never twice.
TEST(DetailRulesTest, EpisodeTitleCarriesTheSeriesNameOnce) {
    Series series;
    series.id = "s";
    series.name = "Dark Protocol";
    // The series name and its episode code at the head of a title go; the rest is shown once.
    struct Case {
        QString episodeTitle;
        QString own;
        QString shown;
    };
    // The head is cut only when the series name is followed by a complete code, in either letter
    // case and with a dash or colon around it; "S01E02X" is not one, so that title stays whole. If
    // nothing is left, the episode number supplies "Épisode 1". The name is put in front unless
    // the title already begins with it, so a name further back, as in the last row, does not
    // count.
    const Case cases[] = {
        {"Dark Protocol - S00E03 - Lost Tide", "Lost Tide", "Dark Protocol - Lost Tide"},
        {"dark protocol \u2013 s01e12: Lost - Tide", "Lost - Tide", "Dark Protocol - Lost - Tide"},
        {"Dark Protocol - S01E01", "Épisode 1", "Dark Protocol - Épisode 1"},
        {"Dark Protocol - Making of", "Dark Protocol - Making of", "Dark Protocol - Making of"},
        {"Dark Protocol - S01E02X", "Dark Protocol - S01E02X", "Dark Protocol - S01E02X"},
        {"S01E02 - Lost Tide", "S01E02 - Lost Tide", "Dark Protocol - S01E02 - Lost Tide"},
        {"Lost Tide (Dark Protocol)", "Lost Tide (Dark Protocol)", "Dark Protocol - Lost Tide (Dark Protocol)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.episodeTitle.toStdString());
        Episode e = episode(1, 1);
        e.title = c.episodeTitle;
        EXPECT_EQ(shownEpisodeTitle(series.name, e), c.own);
        // The second episode has a plain title, which shows that each list entry gets its own
        // title and not that of the opened one.
        const PlayerArgs args = episodeArgs(series, {e, episode(1, 2)}, e);
        EXPECT_EQ(args.title, c.shown);
        ASSERT_EQ(args.episodes.size(), 2u);
        EXPECT_EQ(args.episodes[0].title, c.shown);
        EXPECT_EQ(args.episodes[1].title, "Dark Protocol - Ep 2");
    }
}

TEST(DetailRulesTest, EpisodeOpensWithItsSeasonAsPlayList) {
    Series series;
    series.id = "ser1";
    series.name = "Serie";
    series.categoryId = "9";
    series.coverUrl = "http://h/s.jpg";
    const EpisodeMap map = seasonsOf({{1, 4}, {2, 5}});
    const QList<Episode> season2 = episodesOf(map, 2);

    // The third entry of season 2 is opened, so the index is 2 while the title says 3.
    const PlayerArgs args = episodeArgs(series, season2, season2[2]);
    EXPECT_EQ(args.title, "Serie - Ep 3");
    EXPECT_EQ(args.episodeIndex, 2);
    EXPECT_EQ(args.episodeId, QString("e2x3"));
    EXPECT_EQ(args.heroTag, "poster_ser1");
    EXPECT_EQ(args.posterUrl, "http://h/s.jpg");
    EXPECT_FALSE(args.startPosition.has_value());
    EXPECT_FALSE(args.vodId.has_value());
    ASSERT_EQ(args.episodes.size(), 5u);
    for (size_t i = 0; i < args.episodes.size(); ++i) {
        SCOPED_TRACE(i);
        const PlayerArgs& entry = args.episodes[i];
        EXPECT_EQ(entry.streamUrl, season2[qsizetype(i)].streamUrl);
        EXPECT_EQ(entry.title, "Serie - " + season2[qsizetype(i)].title);
        EXPECT_EQ(entry.episodeId, season2[qsizetype(i)].id);
        EXPECT_EQ(entry.categoryId, "9");
        // The entries stay flat: no hero tag and no list of their own. Only the opened episode
        // carries those.
        EXPECT_TRUE(entry.heroTag.isEmpty());
        EXPECT_TRUE(entry.episodes.empty());
    }
    // The round trip through the route's value keeps every entry.
    const auto back = PlayerArgs::fromVariant(args.toVariant());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, args);

    // An episode that is not in the shown season has no index; without a cover there is no hero.
    series.coverUrl.reset();
    // Episode "e1x1" is looked for among the season 2 entries and not found, so the index is
    // absent instead of falling back to 0.
    const PlayerArgs stray = episodeArgs(series, season2, episodesOf(map, 1)[0]);
    EXPECT_FALSE(stray.episodeIndex.has_value());
    EXPECT_TRUE(stray.heroTag.isEmpty());
}

TEST(DetailRulesTest, PersonDatesAndAge) {
    // A fixed day keeps the expected ages true whenever the test runs.
    const QDate today(2026, 12, 15);
    // Age counts completed years up to the death, or up to today without one: born 1930-05-20, a
    // death on 1999-05-19 gives 68 and one a day later 69. A birth date that cannot be read is
    // shown as it came, without an age. The age is also left out when the death is unreadable or
    // before the birth, or when the birth lies after today.
    const struct {
        const char* birth;
        const char* death;
        const char* text;
        std::optional<int> age;
    } cases[] = {
        {"1960-05-20", "", "20 mai 1960", 66},
        {"1960-12-20", "", "20 dec. 1960", 65}, // birthday still to come this year
        {"1960-12-15", "", "15 dec. 1960", 66}, // birthday today
        {"1970-02-01", "", "1 fev. 1970", 56},
        {"1970-08-09", "", "9 aout 1970", 56},
        {"1930-05-20", "1999-05-19", "20 mai 1930", 68},
        {"1930-05-20", "1999-05-20", "20 mai 1930", 69},
        {"1960", "", "1960", std::nullopt},
        {"1960-13-45", "", "1960-13-45", std::nullopt},
        {"1961-02-29", "", "1961-02-29", std::nullopt}, // no rolling into March
        {"", "", "", std::nullopt},
        {"1960-05-20", "1950-01-01", "20 mai 1960", std::nullopt},
        {"1960-05-20", "soon", "20 mai 1960", std::nullopt},
        {"2030-01-01", "", "1 jan. 2030", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.birth << " / " << c.death);
        EXPECT_EQ(formatPersonDate(c.birth), QString::fromUtf8(c.text));
        EXPECT_EQ(ageOf(c.birth, c.death, today), c.age);
        // The full text is the date plus the age in brackets, such as "20 mai 1960 (66 ans)", and
        // just the date when there is no age.
        const QString expected = QString::fromUtf8(c.text) + (c.age ? QString(" (%1 ans)").arg(*c.age) : QString());
        EXPECT_EQ(birthText(c.birth, c.death, today), expected);
    }
}

TEST(DetailRulesTest, CreditTitleFallsBack) {
    // One credit is filled step by step, so name is still set when title is added: title wins over
    // name, and "Inconnu" appears only when both are missing.
    TmdbPersonCredit credit;
    EXPECT_EQ(creditTitle(credit), "Inconnu");
    credit.name = "Show";
    EXPECT_EQ(creditTitle(credit), "Show");
    credit.title = "Film";
    EXPECT_EQ(creditTitle(credit), "Film");
}
