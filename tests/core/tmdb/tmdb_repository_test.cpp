/*
 * Runs the TMDB repository against a fake server and checks what it answers, what it sends and
 * what it logs. Title lookups search first and then ask for the cast of the first result, while
 * person lookups fetch the person and then the combined credits. Each test sets its routes, builds
 * a repository through the fixture, runs the returned tasks to completion and reads the recorded
 * requests back. Request counts show what was answered from memory, since a repeated call that
 * adds no request was not sent again. The image address builder is checked separately, without a
 * server.
 */
#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/tmdb_repository.h"

#include "support/fake_tmdb.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Builds a credits body whose entries are already in billing order, with "order" equal to the
// index. castOf(3) gives ids 1000 to 1002, names "Actor 0" to "Actor 2" and orders 0 to 2.
QByteArray castOf(int size) {
    QJsonArray cast;
    for (int i = 0; i < size; ++i)
        cast.append(QJsonObject{{"id", 1000 + i}, {"name", QStringLiteral("Actor %1").arg(i)}, {"order", i}});
    return QJsonDocument(QJsonObject{{"id", 1}, {"cast", cast}, {"crew", QJsonArray()}}).toJson();
}

// The datasource is a fixture member so that a test can question it directly, next to the
// repository that shares it.
class TmdbRepositoryTest : public ::testing::Test {
protected:
    // Each call replaces the datasource and returns a new repository that remembers nothing from
    // earlier ones. A test that builds several in a loop therefore starts every pass with no kept
    // answers.
    TmdbRepository repository(const QString& token = QString::fromLatin1(FakeTmdb::kToken)) {
        datasource = std::make_shared<TmdbDatasource>(tmdb.client(), tmdb.config(token));
        return TmdbRepository(datasource);
    }
    // No line written while the test ran carries the token.
    void expectTokenNeverLogged() const {
        for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(FakeTmdb::kToken)) << line.toStdString();
    }

    // Members are destroyed in reverse order, so the fixture lets go of the datasource before the
    // fake whose client it was built with.
    FakeTmdb tmdb;
    LogCapture log;
    std::shared_ptr<TmdbDatasource> datasource;
};

} // namespace

// The first call searches with its own text; the same title in other case and spaces comes from memory.
TEST_F(TmdbRepositoryTest, OneSearchAndOneCreditsRequestPerTitle) {
    // The credits path carries id 1 because that is the first result's id in the search fixture;
    // another fixture would need another path.
    tmdb.serve("/3/search/movie", "movie-pageable-list.json");
    tmdb.serve("/3/movie/1/credits", "show-credits.json");
    auto repo = repository();

    const auto first = runTask(repo.getMovieInfo("Fight Club"));
    const auto again = runTask(repo.getMovieInfo("  fight CLUB "));
    // An assertion, not an expectation, because both optionals are dereferenced just below.
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, *again);
    EXPECT_EQ(first->voteAverage, 0); // the first result has no "vote_average"
    ASSERT_EQ(first->cast.size(), 3);
    EXPECT_EQ(first->cast.front().name, "Edward Norton");

    // Two calls leave two requests, one search and one credits; had the second title not matched
    // the kept one, there would be four.
    ASSERT_EQ(tmdb.server.requests().size(), 2);
    const RecordedRequest search = tmdb.server.requests().front();
    EXPECT_EQ(search.query.queryItemValue("query"), "Fight Club");
    EXPECT_EQ(search.query.queryItemValue("language"), "fr");
    EXPECT_EQ(search.query.queryItemValue("include_adult"), "false");
    // The token travels in the header as a bearer token, not in the query.
    EXPECT_EQ(search.header("Authorization"), QByteArray("Bearer ") + FakeTmdb::kToken);
    EXPECT_EQ(tmdb.server.requests().back().path, "/3/movie/1/credits");
}

// The id 11366 in the credits route is that of the first series in the search fixture. The second
// lookup differs only in case, so the search count stays at 1.
TEST_F(TmdbRepositoryTest, SeriesAreLookedUpAndKeptApartFromMovies) {
    tmdb.serve("/3/search/tv", "tv-series-pageable-list.json");
    tmdb.serve("/3/tv/11366/credits", "show-credits.json");
    auto repo = repository();
    const auto info = runTask(repo.getTvShowInfo("Big Brother"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->cast.size(), 3);
    EXPECT_TRUE(runTask(repo.getTvShowInfo("big brother")));
    EXPECT_EQ(tmdb.server.requestCount("/3/search/tv"), 1);
    // Only the movie lookup of this repository sends "include_adult"; the series search leaves it
    // out.
    EXPECT_FALSE(tmdb.server.lastRequest("/3/search/tv")->query.hasQueryItem("include_adult"));
    EXPECT_EQ(tmdb.server.requestCount("/3/search/movie"), 0);
}

// An empty result list is an answer, not a failure, so nothing is logged. It is not kept either:
// two calls make two searches, and the total of 2 shows that no credits were requested without an
// id.
TEST_F(TmdbRepositoryTest, NoResultAnswersNothingAndIsAskedAgain) {
    tmdb.server.route("GET", "/3/search/movie", TestResponse::json(R"({"page":1,"results":[]})"));
    auto repo = repository();
    EXPECT_FALSE(runTask(repo.getMovieInfo("Nothing")));
    EXPECT_FALSE(runTask(repo.getMovieInfo("Nothing")));
    EXPECT_EQ(tmdb.server.requestCount("/3/search/movie"), 2);
    EXPECT_EQ(tmdb.server.requestCount(), 2);
    EXPECT_EQ(log.count("[TMDB]"), 0);
}

TEST_F(TmdbRepositoryTest, TopCastIsTheFirstFifteenInTmdbOrder) {
    tmdb.serve("/3/search/movie", "movie-pageable-list.json");
    // The sizes lie below, at and above the limit of fifteen, with one very large cast to show
    // that the full list is still kept.
    for (int size : {3, 15, 40, 5000}) {
        SCOPED_TRACE(size);
        tmdb.server.route("GET", "/3/movie/1/credits", TestResponse::json(castOf(size)));
        // A new repository is needed on every pass, or the title would be answered from memory
        // with the cast of the previous size.
        auto repo = repository();
        const auto info = runTask(repo.getMovieInfo("Fight Club"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->cast.size(), size);
        const auto top = info->topCast();
        // A cast of 3 gives 3 entries, and casts of 15, 40 and 5000 give 15. As castOf numbers its
        // entries by index, comparing "order" with i shows both that the first ones were taken and
        // that their order held.
        ASSERT_EQ(top.size(), std::min(size, 15));
        for (int i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].order, i);
    }
}

// Every failure is logged once with the title, answers nothing, keeps nothing, and never shows the token.
TEST_F(TmdbRepositoryTest, FailuresAnswerNothingAndAreLoggedWithoutTheToken) {
    // Each case pairs a search answer with a credits answer. Where the search itself fails, the
    // credits body is only a filler. The first case shows that one cast entry without a name fails
    // the whole lookup instead of being skipped.
    const struct {
        const char* name;
        TestResponse search;
        TestResponse credits;
    } cases[] = {
        {"cast entry without name", TestResponse::json(Fixtures::testData("tmdb/movie-pageable-list.json")),
         TestResponse::json(R"({"cast":[{"id":1,"name":"A"},{"id":2}],"crew":[]})")},
        {"401", TestResponse::json(Fixtures::testData("tmdb/error-status-401.json"), 401), TestResponse::json("{}")},
        {"422", TestResponse::json(Fixtures::testData("tmdb/error-status-422.json"), 422), TestResponse::json("{}")},
        {"body is a list", TestResponse::json("[1,2]"), TestResponse::json("{}")},
        {"body is text", TestResponse::text("Service Unavailable"), TestResponse::json("{}")},
        {"credits are a list", TestResponse::json(Fixtures::testData("tmdb/movie-pageable-list.json")),
         TestResponse::json(R"([{"cast":[]}])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tmdb.server.route("GET", "/3/search/movie", c.search);
        tmdb.server.route("GET", "/3/movie/1/credits", c.credits);
        // The server outlives each case, so its requests are cleared to make the count of 2 below
        // belong to this case alone.
        tmdb.server.clearRequests();
        auto repo = repository();
        // The log is not cleared between cases, so the count is compared with its value before the
        // call. It is read again before the second call, which logs a failure of its own.
        const int before = log.count("[TMDB] Error fetching movie info for \"Fight Club\": ");
        EXPECT_FALSE(runTask(repo.getMovieInfo("Fight Club")));
        EXPECT_EQ(log.count("[TMDB] Error fetching movie info for \"Fight Club\": "), before + 1);
        EXPECT_FALSE(runTask(repo.getMovieInfo("Fight Club")));
        EXPECT_EQ(tmdb.server.requestCount("/3/search/movie"), 2); // nothing was kept
    }
    expectTokenNeverLogged();
}

// A token made only of blanks counts as no token. The datasource belongs to the repository built
// just before it is asked, so repository(token) has to come first. The routes are set, so a lookup
// that did go out would show in the request count.
TEST_F(TmdbRepositoryTest, WithoutATokenNothingIsSent) {
    tmdb.serve("/3/search/movie", "movie-pageable-list.json");
    for (const QString& token : {QString(), QStringLiteral("   ")}) {
        auto repo = repository(token);
        EXPECT_FALSE(datasource->isConfigured());
        EXPECT_FALSE(runTask(repo.getMovieInfo("Fight Club")));
        EXPECT_FALSE(runTask(repo.getTvShowInfo("Big Brother")));
        EXPECT_FALSE(runTask(repo.getPersonDetails(287)));
    }
    EXPECT_EQ(tmdb.server.requestCount(), 0);
}

TEST_F(TmdbRepositoryTest, PersonCreditsAreMoviesAndSeriesByPopularityAndKept) {
    tmdb.serve("/3/person/287", "person.json");
    tmdb.serve("/3/person/287/combined_credits", "person-combined-credits.json");
    auto repo = repository();
    const auto details = runTask(repo.getPersonDetails(287));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->first.name, "Brad Pitt");
    const auto& credits = details->second;
    ASSERT_EQ(credits.size(), 2);
    EXPECT_EQ(credits[0].mediaType, "movie"); // the more popular one, listed second by TMDB
    EXPECT_EQ(credits[1].mediaType, "tv");
    EXPECT_GT(credits[0].popularity, credits[1].popularity);

    // The second call is answered from memory: the total stays at 2, one request for the person
    // and one for the credits.
    EXPECT_TRUE(runTask(repo.getPersonDetails(287)));
    EXPECT_EQ(tmdb.server.requestCount(), 2);
    // The person first, then the credits.
    EXPECT_EQ(tmdb.server.requests()[0].path, "/3/person/287");
}

TEST_F(TmdbRepositoryTest, AnUnknownPersonAnswersNothing) {
    tmdb.server.route(
        "GET", "/3/person/999999",
        TestResponse::json(
            R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})",
            404));
    // This body is valid JSON but a list where an object is expected, so it fails in parsing,
    // unlike the 404 above.
    tmdb.server.route("GET", "/3/person/5", TestResponse::json("[]"));
    auto repo = repository();
    EXPECT_FALSE(runTask(repo.getPersonDetails(999999)));
    EXPECT_EQ(log.count("[TMDB] Error fetching person 999999: "), 1);
    EXPECT_FALSE(runTask(repo.getPersonDetails(5)));
    // Asserted because last() on the next line needs a list that is not empty. The newest line
    // belongs to person 5, whose lookup ran last.
    ASSERT_EQ(log.count("[TMDB] Error fetching person 5: "), 1);
    EXPECT_TRUE(log.lines().last().contains("Invalid TMDB person data"));
    // A person that cannot be fetched ends the lookup before the credits request.
    EXPECT_EQ(tmdb.server.requestCount("/3/person/999999/combined_credits"), 0);
    expectTokenNeverLogged();
}

TEST(TmdbImageUrl, PathsAndSizes) {
    // A missing path, an empty path or an empty host gives no address. The leading slash is
    // optional: "abc.jpg" and "/abc.jpg" both end in exactly one slash before the name.
    const struct {
        std::optional<QString> path;
        QString size;
        QString host;
        std::optional<QString> expected;
    } cases[] = {
        {std::nullopt, "w500", "image.test", std::nullopt},
        {QString(""), "w500", "image.test", std::nullopt},
        {QString("/abc.jpg"), "w500", "image.test", QString("https://image.test/t/p/w500/abc.jpg")},
        {QString("/abc.jpg"), "w185", "image.test", QString("https://image.test/t/p/w185/abc.jpg")},
        {QString("abc.jpg"), "h632", "image.test", QString("https://image.test/t/p/h632/abc.jpg")},
        {QString("/abc.jpg"), "w500", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.value_or("<none>").toStdString());
        EXPECT_EQ(TmdbDatasource::imageUrl(c.path, c.size, c.host), c.expected);
    }
    // With only a path given, the host comes from the current deployment configuration and the
    // size is w500, so setCurrent has to run before the call.
    DeploymentConfig config;
    config.tmdbImageHost = "image.test";
    DeploymentConfig::setCurrent(config);
    EXPECT_EQ(TmdbDatasource::imageUrl(QString("/p.jpg")), QString("https://image.test/t/p/w500/p.jpg"));
}
