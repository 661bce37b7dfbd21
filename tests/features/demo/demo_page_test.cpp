/*
 * Runs the demo page against a local TLS server and checks what its three lists show, which
 * requests it sends and how it treats late, failing or empty answers. The server names each result
 * after the request, so the first title of a list tells which answer filled it. Delays run on a
 * fake clock, which lets a test hold one answer back and release it after a newer one has arrived.
 * The usual course is to act on the page, wait until loading ends and then read the lists.
 */
#include "core/demo/demo_catalog.h"
#include "core/network/http_client.h"
#include "features/demo/presentation/demo_page.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"

#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"
#include "support/test_http_server.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>

#include <functional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QStringList kPaths{"/3/trending/movie/week", "/3/tv/popular", "/3/discover/movie", "/3/discover/tv"};

// Carries the text both as title and as name, since films are read from one and TV shows from the
// other.
QByteArray results(const QString& title) {
    return QStringLiteral(R"({"results":[{"title":"%1","name":"%1","vote_average":7.25}]})").arg(title).toUtf8();
}

// A TMDB stand-in on 127.0.0.1 that names each answer after what was asked: "trending", "popular",
// "movie-<genre>", "tv-<genre>".
class DemoPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts delayed answers on the fake clock: they stay pending until a test advances it.
        tmdb.setClock(serverClock);
        ASSERT_TRUE(tmdb.listenTls(TestTls::material()));
        tmdb.route("GET", kPaths[0], TestResponse::json(results("trending")));
        tmdb.route("GET", kPaths[1], TestResponse::json(results("popular")));
        for (const char* kind : {"movie", "tv"})
            tmdb.route("GET", QStringLiteral("/3/discover/") + kind, [this, kind](const RecordedRequest& r) {
                const QString name = QStringLiteral("%1-%2").arg(kind, r.query.queryItemValue("with_genres"));
                TestResponse answer = TestResponse::json(results(name));
                // The slow name is compared when a request arrives, so a test can change it
                // between steps without setting up the routes again.
                return name == slow ? answer.after(200ms) : answer;
            });
    }

    std::unique_ptr<DemoPage> page(const QString& token = "tok") {
        DeploymentConfig config;
        config.tmdbToken = token;
        // Only host and port are passed on, because the configuration takes a host rather than a
        // full address.
        config.tmdbApiHost = QUrl(tmdb.baseUrl()).authority();
        HttpClientOptions transport;
        // The server's certificate comes from the test's own authority, which the client would
        // otherwise reject.
        transport.extraCaCertificates = {TestTls::material().caCertificate};
        auto p = std::make_unique<DemoPage>();
        p->setDependencies({std::make_shared<DemoCatalog>(config, transport), "img.test"});
        return p;
    }

    static QString firstTitle(const GadgetListModel* list) {
        return list->count() == 0 ? QString() : list->at<DemoCard>(0).title;
    }
    // Relies on the page reporting loading as soon as an action starts a request; otherwise the
    // wait would end before the answer.
    static void settle(DemoPage& p) {
        ASSERT_TRUE(spinUntil([&] { return !p.loading(); }));
    }
    // The (kind, genre) of every discover request, in order.
    QStringList discovered() const {
        QStringList out;
        // The prefix "/3/discover/" is 12 characters long, so mid(12) leaves "movie" or "tv".
        for (const RecordedRequest& r : tmdb.requests())
            if (r.path.startsWith("/3/discover/")) out << r.path.mid(12) + "-" + r.query.queryItemValue("with_genres");
        return out;
    }

    std::shared_ptr<FakeClock> serverClock = std::make_shared<FakeClock>();
    TestHttpServer tmdb;
    QString slow; // the answer that waits for the server clock
};

} // namespace

TEST_F(DemoPageTest, OpeningFillsTheThreeListsAndTheGenreIsSharedByBothTabs) {
    auto p = page();
    QAbstractItemModelTester trending(p->trending(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester films(p->films(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester tvShows(p->tvShows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Already true before open(), so the page never looks finished and empty at first.
    EXPECT_TRUE(p->loading());
    EXPECT_EQ(p->genres().size(), 10);
    p->open();
    settle(*p);
    EXPECT_EQ(firstTitle(p->trending()), "trending");
    EXPECT_EQ(firstTitle(p->films()), "movie-28");
    EXPECT_EQ(firstTitle(p->tvShows()), "popular");

    p->setTab(1); // the first switch replaces the popular shows by the shows of the genre
    settle(*p);
    EXPECT_EQ(firstTitle(p->tvShows()), "tv-28");
    // The argument is a position in the genre list, not the genre's id: position 3 requests genre
    // 27.
    p->selectGenre(3); // Horreur
    settle(*p);
    EXPECT_EQ(firstTitle(p->tvShows()), "tv-27");
    // The genre was changed on the other tab, so coming back has to fetch the films again.
    p->setTab(0);
    settle(*p);
    EXPECT_EQ(firstTitle(p->films()), "movie-27");
    // The exact list also shows that choosing a genre on the TV tab requests no films until that
    // tab is opened.
    EXPECT_EQ(discovered(), (QStringList{"movie-28", "tv-28", "tv-27", "movie-27"}));
    EXPECT_EQ(firstTitle(p->trending()), "trending");
}

TEST_F(DemoPageTest, ALateGenreAnswerNeverOverwritesANewerOne) {
    auto p = page();
    p->open();
    settle(*p);
    // Two quick chip taps, the first answered last; then a tab switch and back, the TV shows answered last.
    struct Case {
        const char* name;
        QString slow;
        std::function<void(DemoPage&)> first, second;
    };
    // The order matters: the first case leaves genre 18 selected, which is why the second holds
    // back "tv-18" and still expects "movie-18" for the films.
    const Case cases[] = {
        {"chips", "movie-35", [](DemoPage& d) { d.selectGenre(1); }, [](DemoPage& d) { d.selectGenre(2); }},
        {"tabs", "tv-18", [](DemoPage& d) { d.setTab(1); }, [](DemoPage& d) { d.setTab(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slow = c.slow;
        c.first(*p);
        // Makes sure the first request has reached the server and is being held before the second
        // action is taken.
        ASSERT_TRUE(spinUntil([&] { return !serverClock->pendingDelays().empty(); }));
        c.second(*p);
        // Loading has to end with the newer answer, although the older one is still held back.
        settle(*p);
        EXPECT_EQ(firstTitle(p->films()), "movie-18");
        EXPECT_EQ(firstTitle(p->tvShows()), "popular");

        // Recorded from here on, so only a reaction to the late answer would be counted.
        SignalRecorder changes(p.get(), &DemoPage::changed);
        serverClock->advance(200ms);
        // No open connection means that the held answer has been dealt with on the server's side.
        ASSERT_TRUE(spinUntil([&] { return tmdb.openConnections() == 0; }));
        spinUntil([] { return false; }, 100ms); // lets the client read the late answer
        EXPECT_EQ(firstTitle(p->films()), "movie-18");
        EXPECT_EQ(firstTitle(p->tvShows()), "popular");
        EXPECT_FALSE(p->loading());
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST_F(DemoPageTest, FailingOrEmptyAnswersLeaveEmptyListsAndNoTokenSendsNothing) {
    for (const QString& path : kPaths) tmdb.route("GET", path, TestResponse::withStatus(500));
    auto failing = page();
    failing->open();
    settle(*failing);
    EXPECT_EQ(failing->trending()->count(), 0);
    EXPECT_EQ(failing->films()->count(), 0);
    EXPECT_EQ(failing->genres().size(), 10);

    // Valid JSON but without a results array, which must give empty lists just as the status 500
    // does.
    for (const QString& path : kPaths) tmdb.route("GET", path, TestResponse::json(R"({"page":1})"));
    auto noResults = page();
    noResults->open();
    settle(*noResults);
    EXPECT_EQ(noResults->films()->count(), 0);
    EXPECT_EQ(noResults->tvShows()->count(), 0);

    // Forgets the requests of the two earlier pages, so the final count covers only the page
    // without a token.
    tmdb.clearRequests();
    auto noToken = page("");
    noToken->open();
    settle(*noToken);
    // Choosing a genre must not send anything either, and loading still has to end.
    noToken->selectGenre(4);
    settle(*noToken);
    EXPECT_EQ(noToken->films()->count(), 0);
    EXPECT_EQ(tmdb.requests().size(), 0);
}

TEST_F(DemoPageTest, CardsShowTitleRatingYearAndImagesOnlyWhenPresent) {
    DemoPage p;
    // No catalog is needed, because card() works only from the JSON it is given and the image
    // host.
    p.setDependencies({nullptr, "img.test"});
    struct Case {
        const char* json;
        bool tv;
        QString title, rating, year, poster;
    };
    const QString noTitle = S::of()->noTitle();
    // A rating of 8.04 becomes "8.0", while 0 or null leaves it empty. The year needs four
    // characters, so "2024" is enough and "202" is not. TV entries use name and first_air_date, so
    // the release_date and title given for "Dark" are ignored. A poster path with two leading
    // slashes yields no poster.
    const Case cases[] = {
        {R"({"title":"Dune","vote_average":8.04,"release_date":"2024-02-28","poster_path":"/d.jpg"})", false, "Dune",
         "8.0", "2024", "https://img.test/t/p/w500/d.jpg"},
        {R"({"name":"Lupin","vote_average":0,"first_air_date":"2024"})", true, "Lupin", "", "2024", ""},
        {R"({"title":null,"vote_average":null,"release_date":"","poster_path":null})", false, noTitle, "", "", ""},
        {R"({"name":"Dark","release_date":"2017","title":"x"})", true, "Dark", "", "", ""},
        {R"({"poster_path":"//evil.test/x.jpg","release_date":"202"})", false, noTitle, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const DemoCard card = p.card(QJsonDocument::fromJson(c.json).object(), c.tv);
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.rating, c.rating);
        EXPECT_EQ(card.year, c.year);
        EXPECT_EQ(card.poster, c.poster);
        EXPECT_EQ(card.backdrop, "");
    }
}

TEST_F(DemoPageTest, WatchOnlyAsksForAnAccount) {
    auto p = page();
    // Recorded before watch(), to show that it only brings up the snack and that navigation waits
    // for connectAccount().
    SignalRecorder routes(p.get(), &DemoPage::navigate);
    p->watch();
    EXPECT_TRUE(p->snackShown());
    EXPECT_EQ(routes.count(), 0);
    p->connectAccount();
    EXPECT_FALSE(p->snackShown());
    ASSERT_EQ(routes.count(), 1);
    EXPECT_EQ(routes.at(0).at(0).toString(), "/login");
}
