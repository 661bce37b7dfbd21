/*
 * Checks the built-in demo data and the catalogue that fetches four TMDB lists. The data test
 * calls static functions and needs no network. The catalogue tests share a fixture with a local
 * TLS server: a test sets its routes, builds a catalogue pointed at that server, runs the four
 * operations in a fixed order, then looks at the returned lists, the recorded requests or the log.
 * Routes have to be set before the operations run.
 */
#include "core/demo/demo_catalog.h"
#include "core/demo/demo_data.h"
#include "core/network/http_client.h"
#include "platform/deployment_config.h"

#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Joins id and title so that a single list comparison covers both values and their order.
QStringList titles(const QList<Episode>& episodes) {
    QStringList out;
    for (const Episode& e : episodes) out << e.id + " " + e.title;
    return out;
}

} // namespace

TEST(DemoCatalogueData, EpisodesPagesAndFilters) {
    // Index 0 holds the episodes whose ids say s1 and index 1 those of s2: the index is one less
    // than the season in the id.
    const EpisodeMap lupin = DemoData::episodesForSeries("ser3");
    ASSERT_EQ(lupin.size(), 2);
    EXPECT_EQ(titles(lupin[0].episodes),
              (QStringList{"ser3_s1e1 Épisode 1", "ser3_s1e2 Épisode 2", "ser3_s1e3 Épisode 3", "ser3_s1e4 Épisode 4",
                           "ser3_s1e5 Épisode 5", "ser3_s1e6 Épisode 6"}));
    EXPECT_EQ(titles(lupin[1].episodes), (QStringList{"ser3_s2e1 Épisode 1", "ser3_s2e2 Épisode 2",
                                                      "ser3_s2e3 Épisode 3", "ser3_s2e4 Épisode 4"}));
    // An unknown id still gets two seasons instead of an empty map. Durations are in seconds: 2880
    // is 48 minutes, 3240 is 54.
    for (const QString& id : {QString("ser1"), QString("ser2"), QString("not-a-series")}) {
        SCOPED_TRACE(id.toStdString());
        const EpisodeMap map = DemoData::episodesForSeries(id);
        EXPECT_EQ(map[0].episodes[3].durationSecs, 2880);
        EXPECT_EQ(map[1].episodes.last().durationSecs, 3240);
        EXPECT_EQ(map[0].episodes[0].streamUrl, DemoData::testStreamUrl());
    }
    EXPECT_EQ(DemoData::episodesForSeries("ser1")[0].episodes[2].title, "Et le vainqueur est…");
    // Only the first season of ser2 has titles of its own; its second falls back to the numbered
    // ones.
    EXPECT_NE(DemoData::episodesForSeries("ser2")[0].episodes[0].title, "Épisode 1");
    EXPECT_EQ(DemoData::episodesForSeries("ser2")[1].episodes[0].title, "Épisode 1");

    EXPECT_TRUE(DemoData::vodItemsPage(std::nullopt, 50).isEmpty());
    const QList<VodItem> thrillers = DemoData::vodItemsPage("thriller", 0);
    ASSERT_EQ(thrillers.size(), 2);
    EXPECT_EQ(thrillers[0].id, "vod4");
    EXPECT_EQ(thrillers[1].id, "vod6");
    // When the requested category is also in the third argument, that set wins and nothing is
    // left.
    EXPECT_TRUE(DemoData::vodItemsPage("thriller", 0, {"thriller"}).isEmpty());
    for (const VodItem& m : DemoData::vodItems()) {
        SCOPED_TRACE(m.id.toStdString());
        EXPECT_TRUE(m.plot && m.director && m.cast && !m.plot->isEmpty());
        EXPECT_EQ(m.containerExtension, "mkv");
    }
    EXPECT_EQ(DemoData::vodCategories().size(), 5);
    EXPECT_EQ(DemoData::seriesCategories().size(), 4);
    EXPECT_EQ(DemoData::seriesList()[3].name, "The Office");
}

class DemoCatalogTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // is not listening.
    void SetUp() override { ASSERT_TRUE(tmdb.listenTls(TestTls::material())); }

    std::unique_ptr<DemoCatalog> catalog(const QString& token) {
        DeploymentConfig config;
        config.tmdbToken = token;
        // authority() keeps host and port but drops the scheme.
        config.tmdbApiHost = QUrl(tmdb.baseUrl()).authority();
        HttpClientOptions transport;
        transport.extraCaCertificates = {TestTls::material().caCertificate};
        return std::make_unique<DemoCatalog>(config, transport);
    }
    // The four lists, in the order of the operations.
    static QList<QList<QJsonObject>> all(DemoCatalog& c) {
        // A braced list is evaluated from left to right, so the requests reach the server in this
        // order; the checks on sent[2] and sent[3] rely on it.
        return {runTask(c.getTrending()), runTask(c.getPopularTvShows()), runTask(c.getMoviesByGenre(28)),
                runTask(c.getTvShowsByGenre(18))};
    }

    TestHttpServer tmdb;
};

TEST_F(DemoCatalogTest, FourListsWithTheirPathsAndParameters) {
    // The bare 3 is not an object and gets dropped, which is why one entry is expected from two
    // results.
    const QByteArray answer = R"({"page":1,"results":[{"title":"Un","vote_average":7.5},3]})";
    for (const char* path : {"/3/trending/movie/week", "/3/tv/popular", "/3/discover/movie", "/3/discover/tv"})
        tmdb.route("GET", path, TestResponse::json(answer));
    auto demo = catalog("tok-123");
    for (const QList<QJsonObject>& list : all(*demo)) {
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].value("title").toString(), "Un");
    }
    const QList<RecordedRequest>& sent = tmdb.requests();
    ASSERT_EQ(sent.size(), 4);
    for (const RecordedRequest& r : sent) {
        SCOPED_TRACE(r.target.toStdString());
        EXPECT_EQ(r.header("Authorization"), "Bearer tok-123");
        EXPECT_EQ(r.query.queryItemValue("language"), "fr");
    }
    EXPECT_EQ(sent[2].path, "/3/discover/movie");
    // Comparing the whole query fixes the order of the parameters too. Films ask for at least 100
    // votes, shows for 50.
    EXPECT_EQ(sent[2].query.query(), "language=fr&sort_by=popularity.desc&with_genres=28&page=1&vote_count.gte=100");
    EXPECT_EQ(sent[3].query.query(), "language=fr&sort_by=popularity.desc&with_genres=18&page=1&vote_count.gte=50");
}

TEST_F(DemoCatalogTest, ARefusedOrMissingTokenGivesEmptyLists) {
    // The four routes fail in three ways: two refusals with 401, a "results" that is text instead
    // of a list, and a 200 answer that is not JSON. The caller sees an empty list in each case,
    // and the log gets one line per operation.
    tmdb.route("GET", "/3/trending/movie/week",
               TestResponse::json(Fixtures::testData("tmdb/error-status-401.json"), 401));
    tmdb.route("GET", "/3/tv/popular", TestResponse::json(Fixtures::testData("tmdb/error-status-401.json"), 401));
    tmdb.route("GET", "/3/discover/movie", TestResponse::json(R"({"results":"none"})"));
    tmdb.route("GET", "/3/discover/tv", TestResponse::text("<html>", 200, "text/html"));
    LogCapture log;
    auto refused = catalog("refused-token-xyz");
    for (const QList<QJsonObject>& list : all(*refused)) EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(log.count("[DEMO] Error: "), 4);
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("refused-token-xyz"));

    // The refused catalogue has already sent requests to this server, so the count is compared
    // with its value from before, not with zero. An empty token must send nothing.
    const qsizetype before = tmdb.requests().size();
    auto none = catalog("");
    for (const QList<QJsonObject>& list : all(*none)) EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(tmdb.requests().size(), before);
}
