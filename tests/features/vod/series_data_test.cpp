/*
 * Checks how series and their episodes are read from a server's JSON, stored, paged and searched.
 * A test picks its source with useXtream() or useDemo(), sets the server's body with answer(), and
 * runs a task to its end with runTask(). Calls go to the series object directly or through the use
 * cases built on it. The first test is about oddly shaped details, the second about lists,
 * favourites and the demo data.
 */
#include "vod_test_support.h"
#include "core/database/catalogue_queries.h"

#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/domain/get_series_use_case.h"

namespace {

QStringList titles(const QList<Episode>& episodes) {
    QStringList out;
    for (const Episode& e : episodes) out << e.title;
    return out;
}

// Walks the map in its own order, so a comparison checks the order of the seasons and not just
// which ones are there.
QList<qint64> seasons(const EpisodeMap& map) {
    QList<qint64> out;
    for (const SeasonEpisodes& s : map) out << s.season;
    return out;
}

} // namespace

TEST_F(VodDataTest, SeriesDetailsReadOddAnswers) {
    useXtream();
    // "info" as an empty list; seasons given as an object, 2 before 1; episodes without title, number or
    // extension; an episode "info" of [] (a PHP server's empty object) reads as no information.
    answer(R"({"info":[],"episodes":{"2":[{"id":"21","episode_num":"1","title":"Deux","season":2,
                                           "info":{"rating":"0","duration_secs":"1500","movie_image":"e.jpg"}}],
                                     "1":[{"id":"11","info":[]},{"id":"12","episode_num":2,"title":""}]}})");
    // The answer holds no id, so the show takes the "77" it was asked for.
    const auto [show, map] = runTask(GetSeriesDetailUseCase(series).call("77"));
    EXPECT_EQ(show.id, "77");
    EXPECT_EQ(show.name, "");
    EXPECT_EQ(show.categoryId, "");
    EXPECT_FALSE(show.isFavorite);
    // The order is that of the answer. Reading through a QJsonObject, which sorts its keys, would
    // turn it into 1, 2.
    ASSERT_EQ(seasons(map), (QList<qint64>{2, 1}));
    const Episode& two = map[0].episodes[0];
    // Numbers sent as text are accepted, and an episode's "0" is kept as 0.0.
    EXPECT_EQ(two.rating, 0.0);
    EXPECT_EQ(two.durationSecs, 1500);
    EXPECT_EQ(two.coverUrl, "e.jpg");
    // With no extension in the answer the address ends in .mkv.
    EXPECT_EQ(two.streamUrl, server.baseUrl() + "/series/korva/s3cret/21.mkv");
    // The stream address carries the account's password, which toString() must leave out.
    EXPECT_FALSE(two.toString().contains("s3cret"));
    // A missing title and an empty one are both replaced by the episode's number. Episode 11 came
    // without a number and gets 1.
    EXPECT_EQ(titles(map[1].episodes), (QStringList{"Épisode 1", "Épisode 2"}));
    EXPECT_EQ(map[1].episodes[0].episodeNum, 1);
    EXPECT_FALSE(map[1].episodes[0].plot.has_value());
    EXPECT_TRUE(map[1].episodes[0].streamUrl.endsWith("/11.mkv"));

    // "episodes" as a list: grouped by "season" (1 when missing), seasons in the order of first sight.
    answer(R"({"info":{"name":"Liste","category_id":5,"releaseDate":"2016-07-15","rating":"0"},
               "episodes":[{"id":"a"},{"id":"b","season":"3"},{"id":"c","season":null}]})");
    const auto [listed, byList] = runTask(series->getSeriesDetail("8"));
    EXPECT_EQ(listed.categoryId, "5");
    EXPECT_EQ(listed.releaseYear, 2016);
    // Unlike an episode's, a rating of "0" on the series itself counts as no rating.
    EXPECT_FALSE(listed.rating.has_value());
    ASSERT_EQ(seasons(byList), (QList<qint64>{1, 3}));
    // "a" has no season and "c" has null; both go to season 1, while the text "3" opens season 3
    // for "b".
    EXPECT_EQ(ids(byList[0].episodes), (QStringList{"a", "c"}));

    struct Case {
        const char* body;
        std::string error;
        size_t seasons;
    };
    const Case cases[] = {
        {R"([{"info":{}}])", "ServerException[null]: Données série vides", 0},
        {R"({"info":{"name":"x"},"episodes":"none"})", "none", 0},
        {R"({"info":{"name":"x"},"episodes":{"1":{"id":"1"}}})", "\"episodes\": expected a list, found an object", 0},
        {R"({"info":{"name":"x"},"episodes":{"1":[5]}})", "\"episodes\": expected an object, found a number", 0},
        {R"({"info":{"name":"x"},"episodes":[{"id":"1","info":[1]}]})", "\"info\": expected an object, found a list",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        answer(c.body);
        // Made anew for each body, so when the read throws, the map is still empty and the count
        // is 0.
        std::pair<Series, EpisodeMap> got;
        EXPECT_EQ(errorOf([&] { got = runTask(series->getSeriesDetail("1")); }), c.error);
        EXPECT_EQ(size_t(got.second.size()), c.seasons);
    }
}

TEST_F(VodDataTest, SeriesRefreshesPagesAndTheDemo) {
    useXtream();
    answer(R"([{"series_id":"7001","name":"Les Voisins","rating":"8","releaseDate":"2020-01-01","category_id":"20"},
               {"series_id":7002,"name":7},{"series_id":7003,"name":"Autre","category_id":"21"}])");
    runTask(GetSeriesUseCase(series).refresh());
    runTask(series->toggleFavorite("7001"));
    runTask(database->catalogue().markSeriesWatched("7001"));
    // The second refresh meets a row already starred and watched. It must bring in the server's
    // fields without wiping these two marks.
    runTask(series->refreshSeries(std::nullopt));
    const std::optional<SeriesItemData> stored = runTask(database->catalogue().getSeriesItemById("7001"));
    ASSERT_TRUE(stored);
    const SeriesItemData& row = *stored;
    EXPECT_TRUE(row.isFavorite);
    EXPECT_TRUE(row.lastWatched.has_value());
    EXPECT_EQ(row.releaseYear, 2020);
    EXPECT_EQ(row.rating, 8.0);
    // The name of 7002 is a number, so that entry is dropped while the two around it are kept.
    EXPECT_FALSE(runTask(database->catalogue().getSeriesItemById("7002")).has_value());
    // The last argument lists categories to leave out: without 21, only 7001 from category 20
    // remains.
    EXPECT_EQ(ids(runTask(GetSeriesUseCase(series).paginated(std::nullopt, 0, {"21"}))), (QStringList{"7001"}));
    // Case is ignored, and the underscore stands for any one character, as in an SQL LIKE pattern,
    // so "_UT" finds "Autre".
    EXPECT_EQ(ids(runTask(series->search("_UT", {}))), (QStringList{"7003"}));

    useDemo();
    const auto [first, episodes] = runTask(series->getSeriesDetail("ser1"));
    EXPECT_EQ(first.name, "Breaking Bad");
    ASSERT_EQ(seasons(episodes), (QList<qint64>{1, 2}));
    EXPECT_EQ(episodes[0].episodes.size(), 6);
    EXPECT_EQ(episodes[1].episodes.size(), 4);
    // An unknown id in the demo falls back to the first series.
    EXPECT_EQ(runTask(series->getSeriesDetail("nope")).first.id, "ser1");
    EXPECT_EQ(ids(runTask(series->getSeriesPaginated("sf", 50, 0))), (QStringList{"ser2"}));
    EXPECT_EQ(ids(runTask(series->search("the", {}))), (QStringList{"ser4"}));
    // "the" found ser4 just above; leaving out the category "comedie" removes it.
    EXPECT_EQ(ids(runTask(series->search("the", {"comedie"}))), QStringList{});
    const bool starred = first.isFavorite;
    runTask(series->toggleFavorite("ser1"));
    EXPECT_NE(runTask(series->getSeriesDetail("ser1")).first.isFavorite, starred) << "a star set in demo mode is kept";
    // The second toggle puts the star back as it was, and the search has to show the same state as
    // the details.
    runTask(series->toggleFavorite("ser1"));
    EXPECT_EQ(runTask(series->search("breaking", {})).first().isFavorite, starred);
}
