/*
 * Checks how a trailer is chosen and how its watch address is built, first on the pure functions
 * and then through a fake TMDB server. A title is searched, the first movie's videos are requested
 * in French, and English is asked only when the French list gives no usable key. The last tests
 * count video requests to show when the second request, or both, are left out.
 */
#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/trailer_finder.h"

#include "support/fake_tmdb.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Carries just the three fields that tell the cases apart: the site and type decide the choice,
// and the key is what comes back.
QJsonObject video(const char* site, const char* type, const char* key) {
    return QJsonObject{{"site", site}, {"type", type}, {"key", key}};
}

// Wraps the list the way TMDB answers. The id 550 differs from the movie 1 that the tests request,
// and the key is still found, so the finder does not depend on it.
QByteArray videos(const QJsonArray& list) {
    return QJsonDocument(QJsonObject{{"id", 550}, {"results", list}}).toJson();
}

} // namespace

TEST(TrailerKey, TheFirstYouTubeTrailerElseTheFirstYouTubeVideo) {
    // Site comes before type: a Vimeo trailer loses to a YouTube featurette. Among YouTube videos
    // a trailer wins even when listed later, so t1 then tr1 gives tr1.
    const struct {
        const char* name;
        QJsonArray videos;
        std::optional<QString> key;
    } cases[] = {
        {"teaser then trailer", {video("YouTube", "Teaser", "t1"), video("YouTube", "Trailer", "tr1")}, QString("tr1")},
        {"only a teaser", {video("YouTube", "Teaser", "t1")}, QString("t1")},
        {"a trailer elsewhere", {video("Vimeo", "Trailer", "v1"), video("YouTube", "Featurette", "f1")}, QString("f1")},
        {"no YouTube", {video("Vimeo", "Trailer", "v1")}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrailerFinder::pickKey(c.videos), c.key);
    }
}

TEST(TrailerKey, WatchAddressIsHttpsOnTheConfiguredHost) {
    EXPECT_EQ(TrailerFinder::watchAddress("SUXWAEX2jlg", "www.youtube.test").toString(),
              "https://www.youtube.test/watch?v=SUXWAEX2jlg");
    // The key is encoded as a value, so "&" and "=" become %26 and %3D and cannot start a second
    // query parameter.
    EXPECT_EQ(TrailerFinder::watchAddress("a&b=c", "www.youtube.test").query(QUrl::FullyEncoded), "v=a%26b%3Dc");
    // The host must be a bare name. An empty one, or one that already holds a scheme, gives an
    // empty address.
    EXPECT_TRUE(TrailerFinder::watchAddress("k", "").isEmpty());
    EXPECT_TRUE(TrailerFinder::watchAddress("k", "http://www.youtube.test").isEmpty());
}

class TrailerFinderTest : public ::testing::Test {
protected:
    TrailerFinder finder() { return TrailerFinder(std::make_shared<TmdbDatasource>(tmdb.client(), tmdb.config())); }
    FakeTmdb tmdb;
};

TEST_F(TrailerFinderTest, FrenchVideosFirstThenEnglish) {
    tmdb.serve("/3/search/movie", "movie-pageable-list.json");
    // The answer depends on the language asked for. The French list holds only a Vimeo trailer,
    // which gives no key, so the finder has to go on to the second request, answered from the
    // fixture.
    tmdb.server.route("GET", "/3/movie/1/videos", [](const RecordedRequest& r) {
        if (r.query.queryItemValue("language") == "fr")
            return TestResponse::json(videos({video("Vimeo", "Trailer", "v")}));
        return TestResponse::json(Fixtures::testData("tmdb/video-collection.json"));
    });
    auto f = finder();
    EXPECT_EQ(runTask(f.findTrailerKey("Fight Club")), QString("SUXWAEX2jlg"));
    const auto search = tmdb.server.requests().front();
    EXPECT_EQ(search.query.queryItemValue("language"), "fr");
    // Unlike the repository's movie search, this one does not send "include_adult".
    EXPECT_FALSE(search.query.hasQueryItem("include_adult"));
    // One request for French and one for English; the last request, checked below, is therefore
    // the English one.
    EXPECT_EQ(tmdb.server.requestCount("/3/movie/1/videos"), 2);
    EXPECT_EQ(tmdb.server.lastRequest()->header("Authorization"), QByteArray("Bearer ") + FakeTmdb::kToken);
}

TEST_F(TrailerFinderTest, AFrenchTrailerNeedsNoEnglishRequest) {
    tmdb.serve("/3/search/movie", "movie-pageable-list.json");
    tmdb.server.route("GET", "/3/movie/1/videos", TestResponse::json(videos({video("YouTube", "Trailer", "fr1")})));
    auto f = finder();
    EXPECT_EQ(runTask(f.findTrailerKey("Fight Club")), QString("fr1"));
    // The same route would also have answered an English request, so only the count shows that
    // none was made.
    EXPECT_EQ(tmdb.server.requestCount("/3/movie/1/videos"), 1);
}

TEST_F(TrailerFinderTest, NoMovieOrAFailedSearchGivesNoTrailerAndNoVideoRequest) {
    // An id given as text is refused like a missing movie: "1" is not taken as the number 1.
    const struct {
        const char* name;
        TestResponse search;
    } cases[] = {
        {"no result", TestResponse::json(R"({"results":[]})")},
        {"no results key", TestResponse::json(R"({"page":1})")},
        {"401", TestResponse::json(Fixtures::testData("tmdb/error-status-401.json"), 401)},
        {"text", TestResponse::text("oops")},
        {"id is text", TestResponse::json(R"({"results":[{"id":"1"}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tmdb.server.route("GET", "/3/search/movie", c.search);
        auto f = finder();
        EXPECT_EQ(runTask(f.findTrailerKey("Fight Club")), std::nullopt);
    }
    // The requests are not cleared between cases, so this zero covers all of them together.
    EXPECT_EQ(tmdb.server.requestCount("/3/movie/1/videos"), 0);
}
