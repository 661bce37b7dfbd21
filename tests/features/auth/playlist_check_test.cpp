/*
 * Runs the playlist check against a local HTTP server and reduces each result to one short word.
 * The server answers with the bodies in a table, outcome() runs the check to its end and turns a
 * refusal into its word, and the test compares that word with the table. The server has to be
 * listening before an address is asked of it, which the fixture's SetUp sees to.
 */
#include "features/auth/data/profile_remote_datasource.h"

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "platform/deployment_config.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using Reason = PlaylistRefused::Reason;

const QByteArray kEntry = "#EXTINF:-1 tvg-id=\"f2\" group-title=\"Infos\",France 2\nhttp://127.0.0.1/live/f2.ts\n";

// Adds whole lines until the size is reached, so the result can be longer than asked: 32 KiB takes
// 863 lines of 38 bytes, 32794 bytes. Ending on a newline keeps the text in whole lines when the
// block is sent again and again.
QByteArray junkLines(qsizetype bytes) {
    QByteArray out;
    while (out.size() < bytes) out += "lorem ipsum dolor sit amet 0123456789\n";
    return out;
}

QByteArray randomBytes(qsizetype bytes) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(71);
    QByteArray out(bytes, '\0');
    for (char& c : out) c = char(random.bounded(256));
    return out;
}

// What the check ends with: "ok", the refusal's reason, or "network".
QString outcome(ProfileRemoteDatasource& source, const QString& url) {
    try {
        runTask(source.checkPlaylist(url));
        return "ok";
    } catch (const PlaylistRefused& refused) {
        // A reason without a case here leaves the switch and ends as "?", which matches no
        // expected word, so a new reason shows up as a failed row.
        switch (refused.reason()) {
        case Reason::scheme: return "scheme";
        case Reason::empty: return "empty";
        case Reason::notPlaylist: return "notPlaylist";
        case Reason::noChannel: return "noChannel";
        }
    } catch (const NetworkException&) { return "network"; }
    return "?";
}

class PlaylistCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    TestHttpServer server;
    // Declared before source, which is initialised from it; members are built in the order of
    // declaration.
    std::shared_ptr<HttpClient> client = NetworkModule::buildHttpClient(DeploymentConfig{}, {});
    ProfileRemoteDatasource source{client};
};

// The endless answers only end when the client stops reading: the check finishing at all shows it read
// no more than the start it judges.
TEST_F(PlaylistCheckTest, OnlyAnAnswerThatReadsAsAPlaylistIsTaken) {
    TestResponse endlessJunk = TestResponse::endless(junkLines(32 * 1024), "text/plain");
    TestResponse headerThenJunk = TestResponse::endless(junkLines(32 * 1024), "audio/x-mpegurl");
    headerThenJunk.body = "#EXTM3U\n";
    TestResponse longPlaylist = TestResponse::endless(kEntry.repeated(400), "audio/x-mpegurl");
    longPlaylist.body = "#EXTM3U\n";
    struct Case {
        const char* path;
        TestResponse response;
        QString outcome;
    };
    const Case cases[] = {
        {"/valid.m3u", TestResponse::text("\xEF\xBB\xBF#EXTM3U\n" + kEntry, 200, "audio/x-mpegurl"), "ok"},
        // The reader takes nothing from a list without its header line, so neither can the check.
        {"/no-header.m3u", TestResponse::text(kEntry), "noChannel"},
        {"/long.m3u", longPlaylist, "ok"},
        {"/html.m3u", TestResponse::text("<!DOCTYPE html><html><body>Bienvenue</body></html>", 200, "text/html"),
         "notPlaylist"},
        {"/binary.m3u", TestResponse::text(randomBytes(64 * 1024), 200, "application/octet-stream"), "notPlaylist"},
        {"/empty.m3u", TestResponse::text(""), "empty"},
        {"/blank.m3u", TestResponse::text(" \r\n\n\t"), "empty"},
        {"/junk.m3u", endlessJunk, "notPlaylist"},
        {"/header-junk.m3u", headerThenJunk, "noChannel"},
        {"/header-only.m3u", TestResponse::text("#EXTM3U url-tvg=\"http://127.0.0.1/epg.xml\"\n"), "noChannel"},
        {"/missing.m3u", TestResponse::withStatus(404, "<html>Not found</html>"), "network"},
    };
    for (const Case& c : cases) server.route("GET", c.path, c.response);
    for (const Case& c : cases) EXPECT_EQ(outcome(source, server.url(c.path).toString()), c.outcome) << c.path;
}

TEST_F(PlaylistCheckTest, AnAddressOutsideTheWebIsRefusedUnfetched) {
    for (const QString url :
         {"javascript:alert(1)", "file:///etc/passwd", "FILE:///tmp/list.m3u", "data:audio/x-mpegurl,%23EXTM3U",
          "ftp://127.0.0.1/list.m3u", "http:///list.m3u", "list.m3u"})
        EXPECT_EQ(outcome(source, url), "scheme") << url.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
