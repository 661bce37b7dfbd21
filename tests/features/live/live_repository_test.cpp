/*
 * Runs the live repository and its use cases against a local HTTP server and checks both what is
 * stored in the channels table and what readers get back. A test first chooses a profile with
 * useXtream() or useProfile(), because the kind of profile decides what is requested and how ids
 * and addresses are kept. Tests of overlapping loads start their tasks without waiting, spin the
 * event loop until a condition holds and advance the test clock to reach timeouts. Errors are
 * turned into text by errorOf(), so that type and message are compared together.
 */
#include "live_test_support.h"
#include "core/database/live_queries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/errors/exceptions.h"
#include "core/errors/failures.h"
#include "core/utils/string_hash.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"

using namespace std::chrono_literals;

namespace {

// Runs a task without waiting for it; `done` and `error` say how it ended.
struct Pending {
    // Set after error, so whoever sees it true can already read the outcome; a null error then
    // means success.
    bool done = false;
    std::exception_ptr error;
};
// Both parameters are taken by value, so the coroutine's own frame keeps them alive while it is
// suspended. The exception is stored instead of passed on, because nobody awaits the returned
// task.
QCoro::Task<> watched(QCoro::Task<> task, std::shared_ptr<Pending> pending) {
    try {
        co_await std::move(task);
    } catch (...) { pending->error = std::current_exception(); }
    pending->done = true;
}

// Drops the list so that the call fits watched(), which takes a task without a result. The shared
// pointer keeps the repository alive until the answer comes.
QCoro::Task<> categoriesOnly(std::shared_ptr<LiveRepositoryImpl> repository) { co_await repository->getCategories(); }

// The "Failure: " prefix tells errors the repository has mapped from those that leave it unmapped,
// which appear under their own type. A call that ends normally gives "none".
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Failure& f) { return "Failure: " + f.message().toStdString(); } catch (const std::exception& e) {
        return errorText(e).toStdString();
    }
    return "none";
}

TEST_F(LiveDataTest, AnXtreamRefreshStoresTheCatalogueWithoutCredentials) {
    useXtream();
    const QList<Category> categories = runTask(GetLiveCategoriesUseCase(repository).call());
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[0], (Category{"1", "FR | Généralistes"}));
    EXPECT_EQ(categories[3].name, "قنوات عربية");

    runTask(GetLiveChannelsUseCase(repository).refresh());
    const QList<ChannelData> stored = rows();
    ASSERT_EQ(stored.size(), 5);
    for (const ChannelData& row : stored) {
        // The account's two address segments are stored as {cred} placeholders, so the table can
        // be read without revealing the login.
        EXPECT_EQ(row.streamUrl, server.baseUrl() + "/live/{cred}/{cred}/" + row.id + ".m3u8");
        EXPECT_FALSE(row.streamUrl.contains("korva") || row.streamUrl.contains("s3cret"));
    }
    const ChannelData sky =
        *std::find_if(stored.begin(), stored.end(), [](const ChannelData& r) { return r.id == "201"; });
    EXPECT_EQ(sky.categoryId, "2");
    // A missing value and an empty one stay distinct: the guide id is absent, while the logo is an
    // empty text.
    EXPECT_FALSE(sky.epgChannelId.has_value());
    EXPECT_EQ(sky.logoUrl, std::optional<QString>(""));

    // call() gives a stream that goes on delivering; first() takes its first list, which comes
    // ordered by name and not by category.
    const ChannelListStream stream = runTask(GetLiveChannelsUseCase(repository).call());
    EXPECT_EQ(names(runTask(stream.first())),
              (QStringList{"DE: Das Erste", "FR: France 2", "FR: TF1 HD", "MBC 1", "UK: Sky Sports Main Event"}));
    EXPECT_EQ(runTask(repository->getChannelCategoryId("301")), std::optional<QString>("3"));
    // An id that no row has gives an empty optional, not an error.
    EXPECT_EQ(runTask(repository->getChannelCategoryId("999")), std::nullopt);
}

TEST_F(LiveDataTest, RepliesTheProviderShouldNotSend) {
    useXtream();
    // Kept apart so that it can be placed inside the reply whose "auth" is a text. That reply has
    // to store this one record, which proves that its channels were read.
    const QByteArray oneRecord = R"({"stream_id":7,"name":"Seule","category_id":"1"})";
    struct Case {
        const char* what;
        TestResponse reply;
        std::string error; // "none" when the refresh succeeds
        int rows;
    };
    // A refusal is recognised by the number 0 in "auth"; the text "0" is let through. Replies that
    // are not JSON fail, whereas an empty body or a list without objects counts as a successful
    // refresh with no channels.
    const Case cases[] = {
        {"refusal with a status", TestResponse::json(R"({"user_info":{"auth":0,"status":"Expired"}})"),
         "ServerException[null]: Authentification échouée: Expired", 0},
        {"refusal without a status", TestResponse::json(R"({"user_info":{"auth":0}})"),
         "ServerException[null]: Authentification échouée: Disabled", 0},
        {"auth as text is no refusal",
         TestResponse::json(R"({"user_info":{"auth":"0"},"streams":[)" + oneRecord + "]}"), "none", 1},
        {"an HTML page with status 200", TestResponse::text("<html><body>Maintenance</body></html>", 200, "text/html"),
         "InvalidAnswerException: Réponse invalide du serveur", 0},
        {"an empty body", TestResponse::text("", 200, "application/json"), "none", 0},
        {"JSON declared, something else sent", TestResponse::text("[{oops", 200, "application/json"),
         "InvalidAnswerException: Réponse invalide du serveur", 0},
        {"a list of non-objects", TestResponse::json("[1, \"two\", null]"), "none", 0},
        {"records of every sort",
         TestResponse::json(
             R"([{"stream_id":"123","name":"Texte","category_id":12},{"stream_id":"abc","name":"Lettres"},
                                {"stream_id":124,"name":"Sans catégorie"},{"stream_id":125,"name":6},
                                {"stream_id":"126","name":"Ok","num":"1"}])"),
         "none", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied before each reply, so the row count belongs to that reply alone.
        runTask(database->customStatement("DELETE FROM channels"));
        server.http().route("GET", "/player_api.php", c.reply);
        EXPECT_EQ(errorOf([&] { runTask(repository->refreshChannels(std::nullopt)); }), c.error);
        // In the last case two of five records are stored, 123 and 124. Dropped are the id made of
        // letters, the name given as a number and the record whose "num" is a text.
        EXPECT_EQ(rows().size(), c.rows);
    }
    // The last case: numbers as text accepted, a number as category id kept as text, no id: empty text.
    const QList<ChannelData> stored = rows();
    // Not the order in which they were sent: 124, with the earlier name and the empty category,
    // comes before 123.
    EXPECT_EQ(stored[0].id, "124");
    EXPECT_EQ(stored[0].categoryId, "");
    EXPECT_EQ(stored[1].id, "123");
    EXPECT_EQ(stored[1].categoryId, "12");
}

TEST_F(LiveDataTest, TransportAndProfileErrorsBecomeFailures) {
    // No active profile: the demo check comes first and its error is not mapped.
    EXPECT_EQ(errorOf([&] { runTask(repository->getCategories()); }), "AuthException: Aucun profil actif");

    useXtream();
    // This reply never comes, so nothing but the clock can end the two loads.
    server.http().route("GET", "/player_api.php", TestResponse::silent());
    auto refresh = std::make_shared<Pending>();
    auto categories = std::make_shared<Pending>();
    auto running = watched(repository->refreshChannels(std::nullopt), refresh);
    auto runningToo = watched(categoriesOnly(repository), categories);
    // Both requests must have reached the server before the clock moves. Advanced earlier, the
    // clock could pass before the waiting has begun, and the loads would then not end.
    ASSERT_TRUE(spinUntil([&] { return server.http().requestCount("/player_api.php") == 2; }));
    clock->advance(60s);
    ASSERT_TRUE(spinUntil([&] { return refresh->done && categories->done; }));
    // Both loads must report the same mapped text, so neither path lets the raw timeout through.
    for (const auto& pending : {refresh, categories}) {
        EXPECT_EQ(errorOf([&] { std::rethrow_exception(pending->error); }),
                  "Failure: Le serveur ne répond pas.\nVérifiez votre connexion ou essayez avec un VPN.");
    }
}

QCoro::Task<> categoriesOf(std::shared_ptr<LiveRepositoryImpl> repository) { co_await repository->getCategories(); }

// Streams and categories are asked at the same path and differ in the "action" parameter, so
// counting requests by path would mix them up.
int asked(const TestHttpServer& server, const QString& action) {
    int n = 0;
    for (const RecordedRequest& r : server.requests())
        n += r.path == "/player_api.php" && r.query.queryItemValue("action") == action ? 1 : 0;
    return n;
}

// A refresh asked while one runs for the same profile waits for it and shares its outcome, answer or failure:
// ⟳ pressed three times, or two screens starting at once, cost one request. A whole list running serves a
// category's refresh too. Once it has ended, the next refresh asks again.
TEST_F(LiveDataTest, RefreshesAskedWhileOneRunsShareItsRequest) {
    useXtream();
    // The answering pass comes first because the silent reply set for the second one stays in
    // place afterwards.
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "an answer" : "no answer");
        if (!answers) server.http().route("GET", "/player_api.php", TestResponse::silent());
        // Starts each pass from zero, since the first one also makes a second stream request at
        // its end.
        server.http().clearRequests();
        std::vector<std::shared_ptr<Pending>> outcomes;
        std::vector<QCoro::Task<>> running;
        // Three refreshes, each followed by a categories load, give six tasks. The whole list is
        // asked first, so the refresh of category "1" finds it running and can join it.
        for (const std::optional<QString>& category :
             {std::optional<QString>(), std::optional<QString>(), std::optional<QString>("1")}) {
            outcomes.push_back(std::make_shared<Pending>());
            running.push_back(watched(repository->refreshChannels(category), outcomes.back()));
            outcomes.push_back(std::make_shared<Pending>());
            running.push_back(watched(categoriesOf(repository), outcomes.back()));
        }
        if (!answers) {
            // Waits for one request of either kind before the clock moves. It asks for more than
            // zero and not exactly one, so that a surplus request shows up in the counts below
            // instead of stalling here.
            ASSERT_TRUE(spinUntil([&] {
                return asked(server.http(), "get_live_streams") > 0 && asked(server.http(), "get_live_categories") > 0;
            }));
            clock->advance(60s);
        }
        ASSERT_TRUE(spinUntil(
            [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o->done; }); }));
        // Six tasks, two requests: one for the streams and one for the categories.
        EXPECT_EQ(asked(server.http(), "get_live_streams"), 1);
        EXPECT_EQ(asked(server.http(), "get_live_categories"), 1);
        // The outcome is shared whichever it is: all six tasks succeed, or all six carry an error.
        for (const auto& outcome : outcomes) EXPECT_EQ(bool(outcome->error), !answers);
        // The rest needs an answering server; with the silent reply another refresh would wait for
        // the clock again.
        if (!answers) continue;
        EXPECT_EQ(rows().size(), 5);
        runTask(repository->refreshChannels(std::nullopt));
        EXPECT_EQ(asked(server.http(), "get_live_streams"), 2) << "a refresh after the last has ended asks again";
    }
}

// A playlist refused as it came (a web page, an error status) is downloaded once for a screen's two loads, its
// categories and then its channels, and again at the next visit; a load that comes while it downloads waits
// for that download.
TEST_F(LiveDataTest, OneDownloadServesBothLoadsOfARefusedPlaylist) {
    const struct {
        const char* what;
        TestResponse reply;
    } cases[] = {
        {"a web page", TestResponse::text("<html><body>Maintenance</body></html>", 200, "text/html")},
        {"an error status", TestResponse::withStatus(503, "busy")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useProfile("m3u", server.baseUrl() + "/refused.m3u", "", "");
        server.http().route("GET", "/refused.m3u", c.reply);
        server.http().clearRequests();
        // Each visit makes two loads but may add one download, so the request count equals the
        // visit number: 1, then 2.
        for (int visit = 1; visit <= 2; ++visit) {
            // How the categories end is left open; the call matters because it makes the download
            // that the refresh below must reuse.
            errorOf([&] { runTask(repository->getCategories()); });
            // The refresh has to fail as well, although it sends no request of its own: the
            // refusal is kept and given again, not taken for an empty list.
            EXPECT_NE(errorOf([&] { runTask(repository->refreshChannels(std::nullopt)); }), "none");
            EXPECT_EQ(server.http().requestCount("/refused.m3u"), visit);
        }

        // A new client, which has no failure to give yet.
        useProfile("m3u", server.baseUrl() + "/refused.m3u", "", "");
        // The delay keeps the download running while the second load starts. The reply is copied
        // first because the table's entries are const.
        server.http().route("GET", "/refused.m3u", TestResponse(c.reply).after(300ms));
        auto categories = std::make_shared<Pending>();
        auto channels = std::make_shared<Pending>();
        auto loadingCategories = watched(categoriesOf(repository), categories);
        // A refresh of a single category joins too, since a playlist is downloaded as a whole.
        auto loadingChannels = watched(repository->refreshChannels(QString("0")), channels);
        ASSERT_TRUE(spinUntil([&] { return categories->done && channels->done; }));
        EXPECT_TRUE(channels->error);
        // Two from the visits above and one shared by the two loads started together; a separate
        // download for each would make 4.
        EXPECT_EQ(server.http().requestCount("/refused.m3u"), 3);
    }
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(LiveDataTest, ARefreshOfOneCategoryKeepsTheRestAndEveryFlag) {
    useXtream();
    runTask(repository->refreshChannels(std::nullopt));
    runTask(ToggleFavoriteUseCase(repository).call("101"));
    runTask(ToggleFavoriteUseCase(repository).call("201"));
    runTask(database->live().updateChannelLastWatched("102"));
    // Spoils one name in category 1 and one in category 2, so it can be seen afterwards which rows
    // were written again.
    runTask(database->customStatement("UPDATE channels SET name = 'old' WHERE id IN ('101', '201')"));

    runTask(repository->refreshChannels(QString("1")));
    // The category is sent to the server, so the other channels are not downloaded and have to
    // survive in the table.
    EXPECT_EQ(server.http().lastRequest("/player_api.php")->query.queryItemValue("category_id"), "1");
    const QList<ChannelData> stored = rows();
    ASSERT_EQ(stored.size(), 5);
    QMap<QString, ChannelData> byId;
    for (const ChannelData& r : stored) byId.insert(r.id, r);
    EXPECT_EQ(byId["101"].name, "FR: TF1 HD"); // rewritten
    // The server knows nothing of stars or of the last watch, so rewriting a row has to carry both
    // over from the stored one.
    EXPECT_TRUE(byId["101"].isFavorite);
    EXPECT_TRUE(byId["102"].lastWatched.has_value());
    EXPECT_EQ(byId["201"].name, "old"); // another category: untouched
    EXPECT_TRUE(byId["201"].isFavorite);

    // The toggle inverts; an id no row has changes nothing.
    runTask(ToggleFavoriteUseCase(repository).call("101"));
    runTask(ToggleFavoriteUseCase(repository).call("nope"));
    // Both 101 and 201 were starred; the second toggle took 101's star away and the unknown id
    // added none, which leaves 201.
    EXPECT_EQ(runTask(database->live().watchFavoriteChannels().first()).size(), 1);
}

TEST_F(LiveDataTest, PagesOfFiftyWithoutTheExcludedCategories) {
    useXtream();
    // The numbers are padded to two digits so that the order of names is the order of numbers;
    // unpadded, "A 10" would come before "A 2".
    for (int i = 0; i < 50; ++i) addChannel(QString("a%1").arg(i), QString("A %1").arg(i, 2, 10, QChar('0')), "a");
    for (int i = 0; i < 30; ++i) addChannel(QString("b%1").arg(i), QString("B %1").arg(i, 2, 10, QChar('0')), "b");
    GetLiveChannelsUseCase channels(repository);
    struct Case {
        std::optional<QString> category;
        int offset;
        QSet<QString> excluded;
        int size;
        const char* first;
    };
    // There are 50 channels in "a" and 30 in "b". From offset 50 the whole list has 80 - 50 = 30
    // left, starting at "B 00". Exclusion comes before paging, so without "a" that same channel
    // stands at offset 0, and an excluded category stays empty even when asked for by name.
    const Case cases[] = {
        {QString("a"), 0, {}, 50, "A 00"},    {QString("a"), 50, {}, 0, ""},      {QString("b"), 1000, {}, 0, ""},
        {std::nullopt, 0, {}, 50, "A 00"},    {std::nullopt, 50, {}, 30, "B 00"}, {std::nullopt, 0, {"a"}, 30, "B 00"},
        {std::nullopt, 0, {"a", "b"}, 0, ""}, {QString("b"), 0, {"b"}, 0, ""},    {QString("b"), 10, {"a"}, 20, "B 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.value_or("all").toStdString() + " at " + std::to_string(c.offset));
        const QList<Channel> page = runTask(channels.paginated(c.category, c.offset, c.excluded));
        EXPECT_EQ(page.size(), c.size);
        // An empty page has no first channel to read, so it is compared as an empty text with the
        // "" in the table.
        EXPECT_EQ(page.isEmpty() ? QString() : page.first().name, QString(c.first));
    }
    EXPECT_EQ(runTask(repository->getChannelsPaginated(std::nullopt, 10, 0)).size(), 50); // the limit is not used
}

TEST_F(LiveDataTest, SearchIsPlainContainmentIgnoringCase) {
    useXtream();
    // The names are chosen for the characters SQL's LIKE treats as wildcards. If "_" stood for any
    // character, "l_p" would also find "CanalXPlus"; if "%" did, it would find all seven.
    const QList<QPair<QString, QString>> stored = {
        {"L'Équipe", "sport"}, {"ТНТ Россия", "ru"}, {"100% Hits", "music"}, {"Canal_Plus", "fr"},
        {"CanalXPlus", "fr"},  {"Arte", "fr"},       {"ÉQUIPE 21", "fr"},
    };
    for (int i = 0; i < stored.size(); ++i) addChannel(QString::number(i), stored[i].first, stored[i].second);
    struct Case {
        const char* query;
        QSet<QString> excluded;
        QStringList found;
    };
    // Case is ignored beyond ASCII as well, for accented and Cyrillic letters. The lists follow
    // character codes: "X" sorts before "_", and "É" after "L". An empty query finds everything
    // that is not excluded.
    const Case cases[] = {
        {"équipe", {}, {"L'Équipe", "ÉQUIPE 21"}},
        {"ÉQUIPE", {"sport"}, {"ÉQUIPE 21"}},
        {"тнт", {}, {"ТНТ Россия"}},
        {"РОССИЯ", {}, {"ТНТ Россия"}},
        {"%", {}, {"100% Hits"}},
        {"l_p", {}, {"Canal_Plus"}},
        {"_", {}, {"Canal_Plus"}},
        {"canal", {"fr"}, {}},
        {"", {}, {"100% Hits", "Arte", "CanalXPlus", "Canal_Plus", "L'Équipe", "ÉQUIPE 21", "ТНТ Россия"}},
        {"zzz", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(names(runTask(SearchChannelsUseCase(repository).call(QString::fromUtf8(c.query), c.excluded))),
                  c.found);
    }
}

TEST_F(LiveDataTest, OtherKindsKeepTheirOwnIdsAndAddresses) {
    const QString base = server.baseUrl();
    struct Case {
        const char* kind;
        QString url;
        QString user;
        QString password;
        QString mac;
        QStringList categories;
        QStringList ids;
        QStringList addresses;
    };
    const QString tf1 = "http://127.0.0.1/live/tf1.m3u8";
    // A playlist gives its channels no ids, so the expected ones are hashes of the addresses: the
    // same address keeps the same id at the next refresh. The other two kinds keep the ids their
    // servers send.
    const Case cases[] = {
        {"m3u",
         base + "/playlist.m3u",
         "",
         "",
         "",
         {"France", "UK"},
         {QString::number(stringHash30(tf1)),
          QString::number(stringHash30(QString("http://127.0.0.1/live/radio.m3u8")))},
         {tf1, "http://127.0.0.1/live/radio.m3u8"}},
        {"stalker",
         base,
         "",
         "",
         "00:1A:79:00:00:01",
         {"France", "Sport"},
         {"11", "22"},
         {"http://127.0.0.1/ch/11", "http://127.0.0.1/ch/22"}},
        {"fastogt",
         base,
         "korva",
         "s3cret",
         "",
         {"France", "Sport"},
         {"f1", "f2"},
         {"http://127.0.0.1/live/f1.m3u8", "http://127.0.0.1/live/f2.m3u8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Removes the channels of the previous kind, so the lookup below cannot be satisfied by
        // them.
        runTask(database->customStatement("DELETE FROM channels"));
        useProfile(c.kind, c.url, c.user, c.password, c.mac);
        QStringList categoryNames;
        for (const Category& category : runTask(repository->getCategories())) categoryNames << category.name;
        EXPECT_EQ(categoryNames, c.categories);
        runTask(repository->refreshChannels(std::nullopt));
        // Looking rows up by id keeps the check free of their order, and an id that was not stored
        // gives an empty address, which fails the comparison.
        QMap<QString, QString> addressOf;
        for (const ChannelData& r : rows()) addressOf.insert(r.id, r.streamUrl);
        for (int i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(addressOf.value(c.ids[i]), c.addresses[i]) << c.ids[i].toStdString();
    }
    // The portal's channels keep their guide id and genre.
    useProfile("stalker", base, "", "", "00:1A:79:00:00:01");
    // The loop above ended on another kind, so the portal's profile has been selected again and
    // its channels have to be fetched anew.
    runTask(repository->refreshChannels(std::nullopt));
    // Row 11 was already required in the table above, so skipping the others cannot hide its
    // absence.
    for (const ChannelData& r : rows()) {
        if (r.id != "11") continue;
        EXPECT_EQ(r.epgChannelId, std::optional<QString>("tf1.fr"));
        EXPECT_EQ(r.categoryId, "1");
    }
}

TEST_F(LiveDataTest, OwnAddressesLoseTheAccountsCredentialsOrAreNotStored) {
    useProfile("fastogt", server.baseUrl());
    const QString own = server.baseUrl() + "/korva/s3cret/f9";
    // Four cases: f9 has the login as whole path segments on the own server, f8 has it on another
    // host, f7 has the password in the query, and f6 has a segment that merely begins with the
    // user name.
    server.http().route("GET", "/server/get_channel_list", [&](const RecordedRequest&) {
        return TestResponse::json(
            QJsonDocument(QJsonArray{
                              QJsonObject{{"stream_id", "f9"}, {"name", "Ici"}, {"urls", QJsonArray{own}}},
                              QJsonObject{{"stream_id", "f8"},
                                          {"name", "Ailleurs"},
                                          {"urls", QJsonArray{"http://10.0.0.1/korva/s3cret/f8"}}},
                              QJsonObject{{"stream_id", "f7"},
                                          {"name", "Jeton"},
                                          {"urls", QJsonArray{server.baseUrl() + "/f7?token=s3cret"}}},
                              QJsonObject{{"stream_id", "f6"},
                                          {"name", "Sans"},
                                          {"urls", QJsonArray{server.baseUrl() + "/korvax/f6"}}},
                          })
                .toJson());
    });
    runTask(repository->refreshChannels(std::nullopt));
    QMap<QString, QString> addressOf;
    for (const ChannelData& r : rows()) addressOf.insert(r.id, r.streamUrl);
    // The two whose login cannot be replaced by placeholders, f8 and f7, are left out entirely
    // rather than stored with it. QMap returns its keys sorted, so the order sent does not matter.
    EXPECT_EQ(addressOf.keys(), (QStringList{"f6", "f9"}));
    EXPECT_EQ(addressOf["f9"], server.baseUrl() + "/{cred}/{cred}/f9");
    // Whole segments are compared, so a longer word starting with the user name stays as it is.
    EXPECT_EQ(addressOf["f6"], server.baseUrl() + "/korvax/f6");
}

TEST_F(LiveDataTest, TheDemoProfileIsServedFromTheBuiltInCatalogue) {
    useProfile("xtream", "demo://localhost", "demo", "demo");
    runTask(repository->refreshChannels(std::nullopt));
    // The refresh ends normally but neither asks the server nor writes a row; the readers below
    // answer without the table.
    EXPECT_EQ(server.http().requests().size(), 0);
    EXPECT_TRUE(rows().isEmpty());

    EXPECT_EQ(runTask(repository->getCategories()).size(), 5);
    EXPECT_EQ(ids(runTask(repository->getChannelsPaginated(QString("news"), 50, 0))), (QStringList{"bfmtv", "cnews"}));
    EXPECT_EQ(runTask(repository->getChannelsPaginated(std::nullopt, 50, 0)).size(), 12);
    // Of the 12 demo channels, "fr" and "news" hold 8 together, so 4 remain.
    EXPECT_EQ(runTask(repository->getChannelsPaginated(std::nullopt, 50, 0, {"fr", "news"})).size(), 4);
    // Offset 50 lies past the 12 channels and gives an empty page, not the first one again.
    EXPECT_TRUE(runTask(repository->getChannelsPaginated(std::nullopt, 50, 50)).isEmpty());
    EXPECT_EQ(ids(runTask(repository->searchChannels("équipe"))), (QStringList{"lequipe"}));
    EXPECT_TRUE(runTask(repository->searchChannels("équipe", {"sport"})).isEmpty());
    EXPECT_EQ(runTask(repository->searchChannels("")).size(), 12);
    EXPECT_EQ(runTask(repository->getChannelCategoryId("bfmtv")), std::optional<QString>("news"));

    // A watch delivers the demo channels, also after the table changes.
    const ChannelListStream stream = runTask(repository->watchChannels(std::nullopt));
    QList<QList<Channel>> delivered;
    // listen() returns the function that ends the subscription; it is kept so that deliveries can
    // be stopped before the stars are changed.
    const auto stop = stream.listen(nullptr, [&](const QList<Channel>& list) { delivered.append(list); }, {});
    ASSERT_TRUE(spinUntil([&] { return delivered.size() == 1; }));
    // The write serves to trigger a second delivery. That one must still have 12 channels and not
    // 13: the stored row is not mixed in.
    addChannel("x", "Stored", "fr");
    ASSERT_TRUE(spinUntil([&] { return delivered.size() == 2; }));
    // No list is added after this, so delivered[1] remains the state before the toggles and can be
    // compared with the one after them.
    stop();
    EXPECT_EQ(delivered[1].size(), 12);
    EXPECT_EQ(delivered[1][1].name, "France 2 HD");
    EXPECT_TRUE(delivered[1][1].isFavorite);

    // A star set in demo mode is kept and read back by every demo reader; nothing reaches the table.
    runTask(repository->toggleFavorite(delivered[1][1].id));
    // The first demo channel is flipped from whatever it was, while the second is known to have a
    // star and must lose it. "x" exists in the table but not in the demo, so its toggle has to
    // change nothing.
    runTask(repository->toggleFavorite(delivered[1][0].id));
    runTask(repository->toggleFavorite("x"));
    const QList<Channel> after = runTask(repository->getChannelsPaginated(std::nullopt, 50, 0));
    EXPECT_TRUE(after[0].isFavorite != delivered[1][0].isFavorite && !after[1].isFavorite);
    EXPECT_FALSE(runTask(repository->searchChannels("France 2")).first().isFavorite);
    EXPECT_FALSE(rows().first().isFavorite) << "the stored channel x is not the demo's";
}

} // namespace
