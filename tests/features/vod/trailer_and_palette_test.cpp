/*
 * Checks the search for a film's trailer and the choice of a colour from its poster, both against
 * a fake server. A query leads to a film search, then to that film's videos, and ends in a trailer
 * key; play() passes the watch page to the player or to the system's browser. The poster is
 * fetched over HTTP, decoded on another thread and reduced to one colour. Lookups and fetches
 * finish later, so the tests wait with spinUntil() or runTask() before checking.
 */
#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/trailer_finder.h"
#include "features/vod/presentation/trailer_lookup.h"
#include "l10n/s.h"
#include "platform/external_programs.h"
#include "shared/widgets/poster_palette.h"

#include "support/fake_clock.h"
#include "support/fake_tmdb.h"
#include "support/run_task.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Notes the address before giving its answer, so an attempt that fails is recorded too.
class RecordingOpener : public UrlOpener {
public:
    bool open(const QUrl& address) override {
        opened << address;
        return browser;
    }
    QList<QUrl> opened;
    // False: the system has nothing to open a web page with.
    bool browser = true;
};

// These two bodies are the steps of one lookup: the search gives a film's id, and the videos of
// that id give the key.
QByteArray found(int id) { return QStringLiteral(R"({"results":[{"id":%1}]})").arg(id).toUtf8(); }
QByteArray trailer(const char* key) {
    return QStringLiteral(R"({"results":[{"site":"YouTube","type":"Trailer","key":"%1"}]})").arg(key).toUtf8();
}

class TrailerLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server measures its delays on this clock, so the answer held for 500 ms leaves only
        // when a test advances it, however slow the machine is.
        tmdb.server.setClock(serverClock);
        tmdb.server.route("GET", "/3/search/movie", [](const RecordedRequest& r) {
            const QString q = r.query.queryItemValue("query");
            if (q == "Ancien") return TestResponse::json(found(1)).after(500ms);
            if (q == "Nouveau") return TestResponse::json(found(2));
            return TestResponse::json(R"({"results":[]})");
        });
        // The key tells which query won: "old" belongs to "Ancien", "new" to "Nouveau".
        tmdb.server.route("GET", "/3/movie/1/videos", TestResponse::json(trailer("old")));
        tmdb.server.route("GET", "/3/movie/2/videos", TestResponse::json(trailer("new")));
    }
    // Builds a lookup whose way out can be observed: web pages end up in opener and player calls
    // in played. The player callback holds the fixture, so a lookup must not outlive it.
    std::unique_ptr<TrailerLookup> lookup(bool playsYoutube, const QString& youtubeHost = "www.youtube.test") {
        auto l = std::make_unique<TrailerLookup>();
        TrailerLookup::Dependencies s;
        s.finder = std::make_shared<TrailerFinder>(std::make_shared<TmdbDatasource>(tmdb.client(), tmdb.config()));
        s.opener = opener;
        s.youtubeHost = youtubeHost;
        s.playsYoutube = [playsYoutube] { return playsYoutube; };
        s.openPlayer = [this](const PlayerArgs& args) { played << args; };
        l->setDependencies(std::move(s));
        return l;
    }

    std::shared_ptr<FakeClock> serverClock = std::make_shared<FakeClock>();
    FakeTmdb tmdb;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QList<PlayerArgs> played;
};

} // namespace

TEST_F(TrailerLookupTest, AnAnswerForAnEarlierQueryIsDropped) {
    auto l = lookup(false);
    l->setQuery("Ancien");
    EXPECT_TRUE(l->checking());
    EXPECT_FALSE(l->available());
    // The first search must have reached the server before the query changes; otherwise there
    // might be no late answer to drop.
    ASSERT_TRUE(spinUntil([&] { return tmdb.server.requestCount("/3/search/movie") == 1; }));
    l->setQuery("Nouveau");
    ASSERT_TRUE(spinUntil([&] { return !l->checking(); }));
    EXPECT_EQ(l->trailerKey(), "new");

    serverClock->advance(500ms);
    // This request shows that the late search answer did arrive and that the older lookup went on
    // with it.
    ASSERT_TRUE(spinUntil([&] { return tmdb.server.requestCount("/3/movie/1/videos") == 1; }));
    // The condition is never true, so this waits the full 100 ms and gives the "old" key time to
    // come in and be ignored.
    spinUntil([] { return false; }, 100ms);
    EXPECT_EQ(l->trailerKey(), "new");
    EXPECT_TRUE(l->available());
}

TEST_F(TrailerLookupTest, NoMovieFoundShowsNoButton) {
    auto l = lookup(false);
    l->setQuery("Inconnu");
    ASSERT_TRUE(spinUntil([&] { return !l->checking(); }));
    EXPECT_FALSE(l->available());
    l->play();
    EXPECT_TRUE(opener->opened.isEmpty());
    // An empty search result ends the lookup there, with no request for videos.
    EXPECT_EQ(tmdb.server.requestCount("/3/movie/1/videos") + tmdb.server.requestCount("/3/movie/2/videos"), 0);
}

// Without a way to play YouTube pages the system opens the watch page; with one, the player does.
TEST_F(TrailerLookupTest, PlaysInThePlayerOrHandsTheWatchPageToTheSystem) {
    for (bool playsYoutube : {false, true}) {
        SCOPED_TRACE(playsYoutube);
        // The opener and the list belong to the fixture and would carry the first round's entries
        // into the second.
        opener->opened.clear();
        played.clear();
        auto l = lookup(playsYoutube);
        l->setQuery("Nouveau");
        ASSERT_TRUE(spinUntil([&] { return l->available(); }));
        l->play();
        // By the time play() returns, the page has been handed over and the opening state is
        // already over.
        EXPECT_FALSE(l->opening());
        const QString watch = "https://www.youtube.test/watch?v=new";
        if (playsYoutube) {
            EXPECT_TRUE(opener->opened.isEmpty());
            ASSERT_EQ(played.size(), 1);
            EXPECT_EQ(played[0].streamUrl, watch);
            EXPECT_EQ(played[0].title, "Nouveau — Bande-annonce");
            EXPECT_FALSE(played[0].isLive);
        } else {
            EXPECT_TRUE(played.isEmpty());
            EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(watch)});
        }
    }
}

// With no yt-dlp for the player and no browser to hand the page to, the user is told what is missing;
// without a trailer host there is no page to open, so no button is offered at all.
TEST_F(TrailerLookupTest, ATrailerThatCannotOpenSaysWhy) {
    // The opener still records the address but reports failure, so one attempt is followed by one
    // message.
    opener->browser = false;
    auto l = lookup(false);
    QStringList failures;
    QObject::connect(l.get(), &TrailerLookup::failed, [&](const QString& message) { failures << message; });
    l->setQuery("Nouveau");
    ASSERT_TRUE(spinUntil([&] { return l->available(); }));
    l->play();
    EXPECT_EQ(opener->opened.size(), 1);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_FALSE(l->opening());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], S::of()->trailerCannotOpen());
    // Both missing pieces have to be named, and the word for the browser is checked in French.
    EXPECT_TRUE(failures[0].contains("yt-dlp")) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains("navigateur")) << failures[0].toStdString();

    auto hostless = lookup(true, "");
    hostless->setQuery("Nouveau");
    ASSERT_TRUE(spinUntil([&] { return !hostless->checking(); }));
    // The key is found even so; available() also needs a host to build the watch page from.
    EXPECT_EQ(hostless->trailerKey(), "new");
    EXPECT_FALSE(hostless->available());
}

namespace {

// QBuffer writes straight into bytes, so the finished PNG is there once save() returns.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Mostly a deep red, with a blue band and a see-through corner.
QImage poster() {
    // Of the 450 rows, 120 turn blue and 150 transparent, which leaves 180 red ones, the largest
    // share. The format needs an alpha channel for the transparent part.
    QImage image(300, 450, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    QPainter p(&image);
    p.fillRect(0, 0, 300, 120, QColor(20, 40, 200));
    // Source mode replaces the pixels. In the default mode, painting with a transparent colour
    // would leave the red as it was.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 300, 300, 150, Qt::transparent);
    return image;
}

} // namespace

TEST(PosterPalette, DominantColourOfAFetchedCoverIsFoundOffTheUiThread) {
    FakeTmdb host;
    host.server.route("GET", "/poster.png", TestResponse::text(png(poster()), 200, "image/png"));
    host.server.route("GET", "/huge.png",
                      TestResponse::text(png(QImage(20000, 2, QImage::Format_RGB32)), 200, "image/png"));
    host.server.route("GET", "/text.png", TestResponse::text("not a picture", 200, "image/png"));
    const auto http = host.client();

    // The callback passed to extract() notes the thread it runs on. It must have been called, and
    // from a thread other than the test's own.
    QThread* decodedOn = nullptr;
    const auto colour = runTask(PosterPalette::extract(http, host.server.url("/poster.png").toString(),
                                                       [&decodedOn] { decodedOn = QThread::currentThread(); }));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->rgb(), QColor(200, 30, 40).rgb());
    EXPECT_NE(decodedOn, nullptr);
    EXPECT_NE(decodedOn, QThread::currentThread());

    // Both answers come with status 200 and the type image/png, so it is the picture itself that
    // is turned down: one is 20000 pixels wide, the other is plain text.
    for (const char* path : {"/huge.png", "/text.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(runTask(PosterPalette::extract(http, host.server.url(path).toString())), std::nullopt);
    }
    // Taken before the loop to show that an empty, blank, file or data address gives no colour and
    // leaves the server's count unchanged.
    const int requests = host.server.requestCount();
    for (const QString& address : {QString(), QStringLiteral("  "), QStringLiteral("file:///tmp/poster.png"),
                                   QStringLiteral("data:image/png;base64,AAAA")}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(runTask(PosterPalette::extract(http, address)), std::nullopt);
    }
    EXPECT_EQ(host.server.requestCount(), requests);
}

TEST(PosterPalette, FollowsItsSource) {
    FakeTmdb host;
    host.server.route("GET", "/poster.png", TestResponse::text(png(poster()), 200, "image/png"));
    PosterPalette palette;
    palette.setDependencies({host.client()});
    EXPECT_FALSE(palette.hasColor());
    palette.setSource(host.server.url("/poster.png").toString());
    ASSERT_TRUE(spinUntil([&] { return palette.hasColor(); }));
    EXPECT_EQ(palette.color().rgb(), QColor(200, 30, 40).rgb());
    // An empty source drops the colour at once, with no wait and no further request: the count
    // stays at 1.
    palette.setSource(QString());
    EXPECT_FALSE(palette.hasColor());
    EXPECT_EQ(host.server.requestCount(), 1);
}
