/*
 * Drives the Xtream Codes, M3U, Stalker and FastOGT clients against a test server and checks both
 * ends of the exchange: the requests the server recorded, and the JSON, addresses or errors the
 * clients give back. The ProviderServerTest fixture supplies http and server, and runTask turns a
 * client call into its result or its exception. A test replaces a route to make the server answer
 * oddly, and the new answer stays until the route is set again. Where requests are counted, the
 * record is often cleared first so that sign-in or earlier cases do not add to the number.
 */
#include "qt_print.h"

#include "core/providers/fast_ogt_provider.h"
#include "core/providers/m3u_provider.h"
#include "core/providers/stalker_provider.h"
#include "core/providers/xtream_provider.h"
#include "core/utils/string_hash.h"
#include "provider_test_support.h"

#include <QJsonDocument>

namespace {

// Keeps the order in which the parameters were sent, so comparing with a list checks their order
// as well as their presence.
QStringList keysOf(const RecordedRequest& r) {
    QStringList keys;
    for (const auto& [k, v] : r.query.queryItems()) keys << k;
    return keys;
}

QStringList valuesOf(const QJsonArray& list, const QString& key) {
    QStringList out;
    // Going through QVariant makes the number 101 and the text "101" read alike. A missing key
    // gives an empty text, so the result cannot tell it from an empty value.
    for (const auto& v : list) out << v.toObject().value(key).toVariant().toString();
    return out;
}

} // namespace

// ---- Xtream Codes --------------------------------------------------------------------------------------

using XtreamProviderTest = ProviderServerTest;

TEST_F(XtreamProviderTest, PortInHostOrSettingGivesTheSameBase) {
    // The port stands in the host here and its own setting is empty, and the slash at the end must
    // not reach the base address.
    XtreamProvider a(http, host() + ":" + port() + "/", "", "u", "p");
    XtreamProvider b(http, host(), port(), "u", "p");
    EXPECT_EQ(a._baseUrl(), host() + ":" + port());
    EXPECT_EQ(a._baseUrl(), b._baseUrl());
    EXPECT_EQ(b._apiUrl(), host() + ":" + port() + "/player_api.php");
}

TEST_F(XtreamProviderTest, RequestsCarryCredentialsFirstAndCategoryOnlyWhenGiven) {
    // Each of these characters has a meaning in a query or an address: a bare & would end the
    // password early and a + can be read as a space. The server compares with the same password,
    // so sign-in succeeds only if it arrives whole.
    server.password = "p+&=#? é/%";
    XtreamProvider xtream(http, host(), port(), server.username, server.password);
    EXPECT_TRUE(runTask(xtream.authenticate()));
    EXPECT_EQ(keysOf(*server.http().lastRequest()), QStringList({"username", "password"}));

    const QJsonArray all = runTask(xtream.getLiveStreams());
    EXPECT_EQ(all.size(), 5);
    EXPECT_EQ(keysOf(*server.http().lastRequest()), QStringList({"username", "password", "action"}));
    EXPECT_FALSE(server.http().lastRequest()->query.hasQueryItem("category_id"));

    const QJsonArray one = runTask(xtream.getLiveStreams(QString("1")));
    EXPECT_EQ(valuesOf(one, "stream_id"), QStringList({"101", "102"}));
    EXPECT_EQ(keysOf(*server.http().lastRequest()), QStringList({"username", "password", "action", "category_id"}));

    EXPECT_EQ(runTask(xtream.getLiveCategories()).size(), 4);
    EXPECT_EQ(runTask(xtream.getVodStreams(QString("11"))).size(), 1);
    // The episodes are an object of lists, not one list, hence the step through the key "1" before
    // counting.
    EXPECT_EQ(runTask(xtream.getSeriesInfo("7001")).value("episodes").toObject().value("1").toArray().size(), 2);
    EXPECT_EQ(server.http().lastRequest()->query.queryItemValue("series_id"), "7001");
    EXPECT_TRUE(runTask(xtream.getVodInfo("5001")).contains("movie_data"));
    EXPECT_EQ(server.http().lastRequest()->query.queryItemValue("vod_id"), "5001");
}

TEST_F(XtreamProviderTest, UnexpectedShapesGiveEmptyResults) {
    XtreamProvider xtream(http, host(), port(), "someone", "wrong");
    // refused credentials: a map where a list is expected
    EXPECT_TRUE(runTask(xtream.getLiveCategories()).isEmpty());

    XtreamProvider ok(http, host(), port(), server.username, server.password);
    server.http().route("GET", "/player_api.php", [](const RecordedRequest& r) {
        const QString action = r.query.queryItemValue("action");
        if (action == "get_vod_info") return TestResponse::json(R"([{"info":{}}])"); // list for a map
        if (action == "get_series_info") return TestResponse::text("<html>Erreur</html>", 200, "text/html");
        if (action == "get_vod_streams") return TestResponse::text(R"([{"stream_id":"12"}])", 200, "text/html");
        if (action == "get_series") return TestResponse::json("");
        if (action == "get_live_streams") return TestResponse::withStatus(500);
        // Reached by the actions not named above: the series categories, and sign-in, which sends
        // no action at all. A bare JSON text is neither a list nor a map, so the first gives an
        // empty list and the second false.
        return TestResponse::json(R"("just a text")");
    });
    EXPECT_TRUE(runTask(ok.getVodInfo("1")).isEmpty());
    EXPECT_TRUE(runTask(ok.getSeriesInfo("1")).isEmpty());
    // JSON sent as text/html is still read; numbers as text pass through unchanged
    EXPECT_EQ(valuesOf(runTask(ok.getVodStreams()), "stream_id"), QStringList({"12"}));
    EXPECT_TRUE(runTask(ok.getSeries()).isEmpty());
    EXPECT_TRUE(runTask(ok.getSeriesCategories()).isEmpty());
    EXPECT_FALSE(runTask(ok.authenticate()));
    // list operations pass transport failures on
    EXPECT_THROW(runTask(ok.getLiveStreams()), HttpFailure);

    // A closed port shows how the calls differ on a transport failure: sign-in answers false, an
    // info call gives an empty object, and a list call throws, so a server that cannot be reached
    // is not taken for an empty catalogue.
    XtreamProvider unreachable(http, host(), QString::number(closedPort()), "u", "p");
    EXPECT_FALSE(runTask(unreachable.authenticate()));
    EXPECT_TRUE(runTask(unreachable.getVodInfo("1")).isEmpty());
    EXPECT_THROW(runTask(unreachable.getLiveCategories()), HttpFailure);
}

TEST_F(XtreamProviderTest, StreamAddressesEncodeCredentials) {
    // Nothing is fetched here, the addresses are only put together. The slash in the password has
    // to become %2F, since a bare one would add a path segment and shift the stream's id.
    XtreamProvider xtream(http, "http://h/", "8080", "us er", "p/w");
    EXPECT_EQ(xtream.buildVodUrl("5", "mkv"), "http://h:8080/movie/us%20er/p%2Fw/5.mkv");
    EXPECT_EQ(xtream.buildSeriesUrl("9", "mp4"), "http://h:8080/series/us%20er/p%2Fw/9.mp4");
}

// ---- M3U ---------------------------------------------------------------------------------------------------

using M3uProviderTest = ProviderServerTest;

TEST(M3uProviderCatalogue, CategoriesByFirstAppearanceAndStreamsByCategory) {
    const M3uPlaylist playlist(
        "#EXTM3U\n#EXTINF:-1 group-title=\"A\",a1\nhttp://h/1\n"
        "#EXTINF:-1 tvg-id=\"b.id\" tvg-name=\"B One\" tvg-logo=\"http://l.png\" group-title=\"B\",b1\nhttp://h/2\n"
        "#EXTINF:-1 group-title=\"A\",a2\nhttp://h/3\n#EXTINF:-1,none\nhttp://h/4\n"
        "#EXTINF:-1 group-title=\"\",empty\nhttp://h/5\n");
    // A category's id is the position of its group by first appearance, written as text. The five
    // entries have the groups A, B, A, none and an empty name, so A is "0", B is "1", and the last
    // two make no category.
    const QJsonArray categories = M3uProvider::buildCategories(playlist);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].toObject(), (QJsonObject{{"category_id", "0"}, {"category_name", "A"}, {"parent_id", 0}}));
    EXPECT_EQ(categories[1].toObject().value("category_name").toString(), "B");

    const QJsonArray b = M3uProvider::streamMaps(playlist, QString("1"));
    ASSERT_EQ(b.size(), 1);
    // The id is made from the address and not from the position in the list, so moving the entry
    // within the playlist would not change it.
    EXPECT_EQ(b[0].toObject(), (QJsonObject{{"stream_id", QString::number(stringHash30(u"http://h/2"))},
                                            {"name", "b1"},
                                            {"stream_url", "http://h/2"},
                                            {"stream_icon", "http://l.png"},
                                            {"category_id", "1"},
                                            {"epg_channel_id", "b.id"},
                                            {"tvg_name", "B One"}}));
    // None of these names a category: no id, 7 where only 0 and 1 exist, a negative number, and a
    // text that is no number. Each gives the whole list rather than an empty one. The two entries
    // without a group are in it, with an empty category id.
    for (const std::optional<QString>& id : {std::optional<QString>(), std::optional<QString>("7"),
                                             std::optional<QString>("-1"), std::optional<QString>("x")}) {
        const QJsonArray all = M3uProvider::streamMaps(playlist, id);
        EXPECT_EQ(valuesOf(all, "category_id"), QStringList({"0", "1", "0", "", ""}));
    }
    EXPECT_EQ(valuesOf(M3uProvider::streamMaps(playlist, QString("0")), "name"), QStringList({"a1", "a2"}));
}

TEST_F(M3uProviderTest, DownloadsOnceAndServesLiveOnly) {
    M3uProvider m3u(http, server.baseUrl() + "/playlist.m3u");
    EXPECT_TRUE(runTask(m3u.authenticate()));
    const QJsonArray categories = runTask(m3u.getLiveCategories());
    EXPECT_EQ(valuesOf(categories, "category_name"), QStringList({"France", "UK"}));
    // the local-file entry of the playlist is dropped
    const QJsonArray streams = runTask(m3u.getLiveStreams());
    EXPECT_EQ(valuesOf(streams, "name"), QStringList({"TF1 HD", "BBC One", "France 2", "Radio sans groupe"}));
    EXPECT_EQ(valuesOf(runTask(m3u.getLiveStreams(QString("0"))), "name"), QStringList({"TF1 HD", "France 2"}));
    // Sign-in and the three list calls after it share one download.
    EXPECT_EQ(server.http().requestCount("/playlist.m3u"), 1);

    // the same playlist downloaded again by a new client gives the same ids
    M3uProvider again(http, server.baseUrl() + "/playlist.m3u");
    // Ids that changed between downloads would leave anything stored under them pointing at
    // nothing.
    EXPECT_EQ(valuesOf(runTask(again.getLiveStreams()), "stream_id"), valuesOf(streams, "stream_id"));

    // The six film and series calls below must be answered without asking the server, which the
    // unchanged request count proves.
    const int before = server.http().requests().size();
    EXPECT_TRUE(runTask(m3u.getVodCategories()).isEmpty());
    EXPECT_TRUE(runTask(m3u.getVodStreams()).isEmpty());
    EXPECT_TRUE(runTask(m3u.getSeries()).isEmpty());
    EXPECT_TRUE(runTask(m3u.getSeriesCategories()).isEmpty());
    EXPECT_TRUE(runTask(m3u.getVodInfo("1")).isEmpty());
    EXPECT_TRUE(runTask(m3u.getSeriesInfo("1")).isEmpty());
    EXPECT_EQ(server.http().requests().size(), before);
}

TEST_F(M3uProviderTest, BadBodiesGiveNothingAndAreFetchedAgain) {
    // The last body is given with its length because it starts with a zero byte, where a plain C
    // string would end. The 7 bytes are 00, FF, FE and "#EXT", so the header is cut short as well.
    const std::vector<TestResponse> bodies{TestResponse::text(""), TestResponse::text("<html>Erreur</html>"),
                                           TestResponse::json(R"({"user_info":{}})"),
                                           TestResponse::text(QByteArray("\x00\xff\xfe#EXTM3U", 7))};
    for (const TestResponse& body : bodies) {
        server.http().route("GET", "/bad.m3u", body);
        server.http().clearRequests();
        M3uProvider m3u(http, server.baseUrl() + "/bad.m3u");
        EXPECT_FALSE(runTask(m3u.authenticate()));
        EXPECT_TRUE(runTask(m3u.getLiveCategories()).isEmpty());
        EXPECT_TRUE(runTask(m3u.getLiveStreams()).isEmpty());
        // One request for each of the three calls above: a body that is no playlist is not kept,
        // so the client can recover once the server sends a good one.
        EXPECT_EQ(server.http().requestCount("/bad.m3u"), 3);
    }
    M3uProvider missing(http, server.baseUrl() + "/missing.m3u");
    EXPECT_FALSE(runTask(missing.authenticate()));
    // An error status is treated differently from a bad body: sign-in is still false, but the list
    // call throws instead of giving an empty list.
    EXPECT_THROW(runTask(missing.getLiveCategories()), HttpFailure);
}

// ---- Stalker -----------------------------------------------------------------------------------------------

using StalkerProviderTest = ProviderServerTest;

TEST_F(StalkerProviderTest, SignsInWithMacCookieAndToken) {
    StalkerProvider stalker(http, server.baseUrl() + "/", server.macAddress);
    EXPECT_EQ(stalker._portalUrl(), server.baseUrl() + "/portal.php");
    ASSERT_TRUE(runTask(stalker.authenticate()));
    EXPECT_EQ(stalker.token(), server.stalkerToken);

    const auto& requests = server.http().requests();
    // Sign-in takes two requests: a handshake that yields the token, then get_profile, which uses
    // it. The handshake therefore carries no Authorization header, while the second request must
    // have one.
    ASSERT_EQ(requests.size(), 2);
    // Includes the question mark, so this also fails on a doubled slash left over from the
    // trailing one in the address given above.
    EXPECT_EQ(requests[0].target.left(QByteArray("/portal.php?").size()), "/portal.php?");
    EXPECT_EQ(keysOf(requests[0]), QStringList({"type", "action", "JsHttpRequest"}));
    EXPECT_EQ(requests[0].query.queryItemValue("JsHttpRequest"), "1-xml");
    EXPECT_FALSE(requests[0].hasHeader("Authorization"));
    EXPECT_EQ(requests[0].header("Cookie"),
              "mac=" + server.macAddress.toUtf8() + "; stb_lang=en; timezone=Europe/Paris");
    EXPECT_EQ(requests[0].header("X-User-Agent"), "Model: MAG250; Link: WiFi");
    EXPECT_EQ(requests[1].query.queryItemValue("action"), "get_profile");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer " + server.stalkerToken.toUtf8());
}

TEST_F(StalkerProviderTest, HandshakeAndProfileAnswers) {
    struct Case {
        const char* label;
        QByteArray handshake;
        QByteArray profile;
        bool signedIn;
        int requests;
    };
    // The request count tells where sign-in stopped. With 1 the handshake gave no usable token,
    // which must be a text, and the profile was never asked for. With 2 the profile was read, and
    // only an object is accepted: a list, a text or null refuses the sign-in. Both answers may
    // come with or without the "js" wrapper.
    const std::vector<Case> cases{
        {"token wrapped in js", R"({"js":{"token":"T"}})", R"({"js":{"id":1}})", true, 2},
        {"token not wrapped", R"({"token":"T"})", R"({"id":1})", true, 2},
        {"no token", R"({"js":{"random":"x"}})", R"({"js":{}})", false, 1},
        {"token is a number", R"({"js":{"token":12}})", R"({"js":{}})", false, 1},
        {"profile is a list", R"({"js":{"token":"T"}})", R"({"js":[1]})", false, 2},
        {"profile is a text", R"({"js":{"token":"T"}})", R"({"js":"x"})", false, 2},
        {"profile is nothing", R"({"js":{"token":"T"}})", R"({"js":null})", false, 2},
        {"html error page", "<html>", "<html>", false, 1},
    };
    for (const Case& c : cases) {
        // The handler takes its own copy of the case, as the server keeps it beyond this turn of
        // the loop.
        server.http().route("GET", "/portal.php", [c](const RecordedRequest& r) {
            return TestResponse::json(r.query.queryItemValue("action") == "handshake" ? c.handshake : c.profile);
        });
        server.http().clearRequests();
        StalkerProvider stalker(http, server.baseUrl(), "00:11");
        EXPECT_EQ(runTask(stalker.authenticate()), c.signedIn) << c.label;
        EXPECT_EQ(server.http().requests().size(), c.requests) << c.label;
    }
    StalkerProvider unreachable(http, host() + ":" + QString::number(closedPort()), "00:11");
    EXPECT_FALSE(runTask(unreachable.authenticate()));
}

TEST_F(StalkerProviderTest, ListsAreReadPageByPageUntilTheTotal) {
    StalkerProvider stalker(http, server.baseUrl(), server.macAddress);
    ASSERT_TRUE(runTask(stalker.authenticate()));
    server.http().clearRequests();

    const QJsonArray channels = runTask(stalker.getLiveStreams());
    EXPECT_EQ(valuesOf(channels, "id"), QStringList({"11", "12", "13", "21", "22"}));
    // Five channels at two a page make 2 + 2 + 1, and the total tells the client to stop there
    // without asking for a fourth, empty page.
    ASSERT_EQ(server.http().requests().size(), 3); // pages of 2
    for (int i = 0; i < 3; ++i) {
        const auto& r = server.http().requests()[i];
        EXPECT_EQ(r.query.queryItemValue("p"), QString::number(i + 1));
        EXPECT_EQ(r.query.queryItemValue("sortby"), "name");
        // Without a category the parameter is left out altogether rather than sent empty.
        EXPECT_FALSE(r.query.hasQueryItem("genre"));
    }
    EXPECT_EQ(valuesOf(runTask(stalker.getLiveStreams(QString("2"))), "id"), QStringList({"21", "22"}));
    EXPECT_EQ(server.http().lastRequest()->query.queryItemValue("genre"), "2");
    EXPECT_EQ(runTask(stalker.getVodStreams()).size(), 3);
    // Parameters depend on the kind of list: channels are sorted by name and filtered with genre,
    // films are sorted by added, and series are filtered with category.
    EXPECT_EQ(server.http().lastRequest()->query.queryItemValue("sortby"), "added");
    EXPECT_EQ(runTask(stalker.getLiveCategories()).size(), 2);
    EXPECT_EQ(runTask(stalker.getSeries(QString("40"))).size(), 1);
    EXPECT_EQ(server.http().lastRequest()->query.queryItemValue("category"), "40");
    EXPECT_EQ(stalker.buildVodUrl("501", "mkv"), server.baseUrl() + "/vod/501.mkv");
    EXPECT_EQ(stalker.buildSeriesUrl("9", "mp4"), server.baseUrl() + "/series/9.mp4");
}

TEST_F(StalkerProviderTest, OddListAnswersAndThePageLimit) {
    struct Case {
        const char* label;
        QByteArray body;
        int items;
    };
    // A bare list is taken as the items themselves, and a total sent as text still counts. Where
    // the total is missing, the first page is taken for the whole list, otherwise a portal that
    // repeats its answer would be read up to the page limit. Data of the wrong kind gives no items
    // and no error.
    const std::vector<Case> cases{
        {"data is a map", R"({"js":{"total_items":1,"data":{"id":"1"}}})", 0},
        {"result is a list", R"({"js":[{"id":"1"},{"id":"2"}]})", 2},
        {"total as text", R"({"js":{"total_items":"1","data":[{"id":"1"}]}})", 1},
        {"no total: one page", R"({"js":{"data":[{"id":"1"}]}})", 1},
        {"text", R"({"js":"nothing"})", 0},
    };
    StalkerProvider stalker(http, server.baseUrl(), server.macAddress);
    for (const Case& c : cases) {
        server.http().route("GET", "/portal.php", TestResponse::json(c.body));
        EXPECT_EQ(runTask(stalker.getLiveStreams()).size(), c.items) << c.label;
    }
    // a portal that claims far more than it ever sends is asked at most 500 times
    server.http().route("GET", "/portal.php",
                        TestResponse::json(R"({"js":{"total_items":1000000,"data":[{"id":"x"}]}})"));
    server.http().clearRequests();
    // Each page brings one item, so the number of items equals the number of pages read.
    EXPECT_EQ(runTask(stalker.getVodStreams()).size(), StalkerProvider::maxPages);
    EXPECT_EQ(server.http().requests().size(), StalkerProvider::maxPages);
    // an empty page ends the reading even below the total
    server.http().route("GET", "/portal.php", TestResponse::json(R"({"js":{"total_items":50,"data":[]}})"));
    server.http().clearRequests();
    EXPECT_TRUE(runTask(stalker.getSeries()).isEmpty());
    EXPECT_EQ(server.http().requests().size(), 1);

    server.http().route("GET", "/portal.php", TestResponse::withStatus(500));
    // Here an info call throws on a failed request, unlike Xtream's getVodInfo, which gives an
    // empty object when its server cannot be reached.
    EXPECT_THROW(runTask(stalker.getVodInfo("1")), HttpFailure);
}

// ---- FastOGT -----------------------------------------------------------------------------------------------

using FastOgtProviderTest = ProviderServerTest;

TEST_F(FastOgtProviderTest, LogsInAndSendsTheTokenFirst) {
    FastOgtProvider fast(http, server.baseUrl() + "/", server.username, server.password);
    // Calling before sign-in is an error of the caller, not of the network, hence logic_error
    // rather than HttpFailure.
    EXPECT_THROW(runTask(fast.getLiveCategories()), std::logic_error);
    // EXPECT_THROW looks only at the type, so the message is read through a catch of its own.
    try {
        runTask(fast.getLiveStreams());
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "FastOGT: non authentifie. Appelez authenticate() d'abord.");
    }
    ASSERT_TRUE(runTask(fast.authenticate()));
    EXPECT_EQ(fast.lastError(), std::nullopt);
    const auto login = *server.http().lastRequest("/server/login");
    EXPECT_EQ(QJsonDocument::fromJson(login.body).object(),
              (QJsonObject{{"login", server.username}, {"password", server.password}}));

    EXPECT_EQ(runTask(fast.getLiveStreams()).size(), 2);
    EXPECT_EQ(keysOf(*server.http().lastRequest()), QStringList({"token"}));
    EXPECT_EQ(runTask(fast.getLiveStreams(QString("2"))).size(), 1);
    EXPECT_EQ(keysOf(*server.http().lastRequest()), QStringList({"token", "category_id"}));
    EXPECT_EQ(server.http().lastRequest()->path, "/server/get_channel_list");
    // The result joins two answers, the series profile and the episode list, with the latter put
    // under "episodes".
    EXPECT_EQ(runTask(fast.getSeriesInfo("s1")).value("episodes").toArray().size(), 2);
    // The extension passed in does not appear in the address, unlike in those of Xtream and
    // Stalker.
    EXPECT_EQ(fast.buildVodUrl("m1", "mkv"), server.baseUrl() + "/korva/s3cret/m1");
}

TEST_F(FastOgtProviderTest, SeriesInfoFromAListProfileHoldsOnlyEpisodes) {
    FastOgtProvider fast(http, server.baseUrl(), server.username, server.password);
    ASSERT_TRUE(runTask(fast.authenticate()));
    // A profile that is a list has no fields to take over, so the result starts empty and holds
    // only the episodes.
    server.http().route("GET", "/server/get_series_profile", TestResponse::json(R"([1,2])"));
    server.http().route("GET", "/server/get_series_episode", TestResponse::json(R"([{"id":"e1"}])"));
    const QJsonObject info = runTask(fast.getSeriesInfo("s1"));
    EXPECT_EQ(info, (QJsonObject{{"episodes", QJsonArray{QJsonObject{{"id", "e1"}}}}}));
    server.http().route("GET", "/server/get_series_episode", TestResponse::json(R"({"x":1})"));
    server.http().route("GET", "/server/get_series_profile", TestResponse::json(R"({"name":"S","episodes":"old"})"));
    // The separate episode answer replaces the profile's own "episodes" even when it is unusable:
    // a map where a list is due becomes an empty list, and "old" does not survive.
    EXPECT_EQ(runTask(fast.getSeriesInfo("s1")), (QJsonObject{{"name", "S"}, {"episodes", QJsonArray()}}));
}

TEST_F(FastOgtProviderTest, LoginDiagnostics) {
    FastOgtProvider fast(http, server.baseUrl(), server.username, server.password);

    server.http().route("POST", "/server/login", TestResponse::json(R"({"status":"ok"})"));
    EXPECT_FALSE(runTask(fast.authenticate()));
    // The diagnostic names the kind of JSON received and quotes it, so a login answered in an
    // unexpected form can be recognised from the message alone.
    EXPECT_EQ(fast.lastError(), QString(R"(FastOGT login: pas de token dans la réponse (map: {"status":"ok"}))"));

    // The quotes make it valid JSON, a single text of 300 characters. The message must show the
    // first 200 followed by three dots, which keeps a long error page from filling it.
    const QByteArray longText = "\"" + QByteArray(300, 'a') + "\"";
    server.http().route("POST", "/server/login", TestResponse::json(longText));
    EXPECT_FALSE(runTask(fast.authenticate()));
    EXPECT_EQ(fast.lastError(), "FastOGT login: pas de token dans la réponse (text: " + QString(200, 'a') + "...)");

    // refused with an error status, and the server answers the Xtream Codes probe
    server.http().route("POST", "/server/login", TestResponse::json(R"({"error":"no"})", 403));
    EXPECT_FALSE(runTask(fast.authenticate()));
    // After the refusal the client tries the Xtream Codes address with the same credentials. The
    // test server answers it, so the message points to the other tab instead of reporting the 403.
    EXPECT_EQ(fast.lastError(), QString("Ce serveur utilise l'API Xtream Codes, pas FastOGT. Essayez l'onglet "
                                        "\"Xtream Codes\" à la place."));
    const auto probe = *server.http().lastRequest("/player_api.php");
    EXPECT_EQ(keysOf(probe), QStringList({"username", "password"}));

    // refused, and the probe says nothing useful: the transport's own text stays
    server.http().route("GET", "/player_api.php", TestResponse::withStatus(404));
    // The login route still answers 403 from above, and only the probe has changed.
    EXPECT_FALSE(runTask(fast.authenticate()));
    EXPECT_TRUE(fast.lastError()->startsWith("FastOGT login failed: ")) << fast.lastError()->toStdString();

    FastOgtProvider unreachable(http, host() + ":" + QString::number(closedPort()), "u", "p");
    EXPECT_FALSE(runTask(unreachable.authenticate()));
    const QString text = *unreachable.lastError();
    EXPECT_TRUE(text.startsWith("FastOGT login failed: ")) << text.toStdString();
    EXPECT_TRUE(text.contains(" — ")) << text.toStdString();
    EXPECT_TRUE(text.contains("connectionError")) << "the transport's own kind, for the log: " << text.toStdString();
    // The reason is also given as a value, so code can act on it without searching the message.
    EXPECT_EQ(unreachable.lastRefusal(), SignInRefused::Reason::unreachable);
    // Searched for with its quotes, as the password would stand in the JSON sent, because a bare p
    // can occur in ordinary words.
    EXPECT_FALSE(text.contains("\"p\"")) << text.toStdString();

    // a successful login clears the diagnostic
    server.http().route("POST", "/server/login", TestResponse::json(R"({"token":"fastogt-token-1"})"));
    // This is the same client that has just failed four times, so an error kept from any of those
    // attempts would show up in the next check.
    EXPECT_TRUE(runTask(fast.authenticate()));
    EXPECT_EQ(fast.lastError(), std::nullopt);
}
