/*
 * Feeds hand-written JSON to the record readers, then drives the movie repository from a canned
 * HTTP answer to the stored rows. In the fixture tests a profile is chosen first, the server is
 * given an answer, a refresh or detail call runs to its end, and the result is read from the
 * database, the preferences or the returned items. Server, database and preferences last for the
 * whole test, so a later step sees what earlier ones stored, and a new answer replaces the one
 * before. Several tests depend on that to show what a second refresh keeps and what it overwrites.
 */
#include "vod_test_support.h"
#include "core/database/catalogue_queries.h"

#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/record_reader.h"
#include "core/database/database_executor.h"
#include "features/vod/domain/get_vod_categories_use_case.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/domain/get_vod_items_use_case.h"

namespace {

using namespace std::chrono_literals;

// Counts the committed jobs that wrote to one table.
class WriteCounter : public DatabaseWatcher {
public:
    explicit WriteCounter(int table) : table_(table) {}
    // Limits the counter to one table, so commits that touch only other tables are not counted.
    TableSet tables() const override { return tableBit(table_); }
    void refresh() override { ++writes; }
    // Public so that a test can set it back to 0 between cases while the same watcher stays
    // registered.
    int writes = 0;

private:
    int table_;
};

// Builds the smallest list entry the tests need. The id is a QJsonValue so that it can be a number
// or text, and rating, icon and extension are left out, so the readers fall back to their defaults
// for these.
QJsonObject movie(const QJsonValue& id, const QString& name, const QString& category = "1") {
    return QJsonObject{{"stream_id", id}, {"name", name}, {"category_id", category}};
}

} // namespace

TEST(VodReaders, NumbersRatingsYearsAndTexts) {
    using namespace catalogue_value;
    // One raw JSON value, read once as an integer and once as a rating. An unreadable integer
    // gives 0, while an unreadable rating gives no value at all.
    struct Case {
        QJsonValue value;
        qint64 integer;
        std::optional<double> rating;
    };
    // The two readers judge the same value separately: "7.5" is no integer and reads as 0, yet it
    // is a rating of 7.5. "00123" is the integer 123 but lies above 10, so it is no rating. The
    // upper bound is inclusive, as "10" passes and "10.1" does not, and a zero counts as not
    // rated.
    const Case cases[] = {
        {"00123", 123, std::nullopt /* 123 > 10 */},
        {" 7 ", 7, 7.0},
        {"abc", 0, std::nullopt},
        {"1e3", 0, std::nullopt},
        {"nan", 0, std::nullopt},
        {"inf", 0, std::nullopt},
        {"0", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"N/A", 0, std::nullopt},
        {11, 11, std::nullopt},
        {7, 7, 7.0},
        {"7.5", 0, 7.5},
        {"10", 10, 10.0},
        {"10.1", 0, std::nullopt},
        {QJsonValue(QJsonValue::Null), 0, std::nullopt},
        {QJsonArray{1}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // A QJsonDocument holds an object or an array at its top, so the bare value is wrapped in
        // a one-element array to be printed in the failure trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(parseInt(c.value), c.integer);
        EXPECT_EQ(parseRating(c.value), c.rating);
    }
    // The plain real reader keeps a zero. Dropping it is a rule of ratings alone, which is why "0"
    // gives nothing in the table above.
    EXPECT_EQ(parseReal(QJsonValue("0")), 0.0);
    EXPECT_EQ(parseReal(QJsonValue("nan")), std::nullopt);
    // The year is taken from the digits at the start of a full date, and text without such digits
    // gives no year.
    EXPECT_EQ(parseYear(QString("2010-07-16")), 2010);
    EXPECT_EQ(parseYear(QString("juillet")), std::nullopt);
    EXPECT_EQ(parseYear(QString("")), std::nullopt);
    // A two-digit year is taken as it stands: "99" gives 99, with no century added.
    EXPECT_EQ(parseYear(QString("99")), 99);

    // Ids are read leniently: the category number 12 becomes the text "12", and a missing stream
    // id becomes 0 instead of an error.
    const VodItemModel bare = VodItemModel::fromJson(QJsonObject{{"name", "Sans rien"}, {"category_id", 12}});
    EXPECT_EQ(bare.containerExtension, "mkv");
    EXPECT_EQ(bare.streamId, 0);
    EXPECT_EQ(bare.categoryId, "12");
    // Text fields are strict where ids are not. A number in the name or the icon throws, and list
    // refreshes depend on this to drop a single bad entry.
    EXPECT_THROW(VodItemModel::fromJson(QJsonObject{{"name", 5}}), RecordTypeError);
    EXPECT_THROW(VodItemModel::fromJson(QJsonObject{{"name", "x"}, {"stream_icon", 3}}), RecordTypeError);
    // A duration sent as text still becomes a number. The release date is kept as the text it came
    // as, so "n/a" passes the reader and only yields no year when parseYear looks at it.
    const VodInfoModel info = VodInfoModel::fromJson(QJsonObject{{"releasedate", "n/a"}, {"duration_secs", "5400"}});
    EXPECT_EQ(info.durationSecs, 5400);
    EXPECT_EQ(parseYear(info.releaseDate), std::nullopt);
    // Writing the model out and reading it back must lose nothing, including a date that holds no
    // year.
    EXPECT_EQ(VodInfoModel::fromJson(info.toJson()), info);
}

// What panels send as they send it: HTML-escaped names and texts, blank names, and the second spelling of
// a field ("description" for "plot", "actors" for "cast") when the first is null or empty.
TEST(VodReaders, ProviderTextsAreDecodedOnceAndFallBack) {
    // Malformed text would give an empty object here and no error, so a typing mistake in a
    // literal shows up as missing fields.
    const auto json = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
    // Decoding must happen exactly once: "&amp;amp;" becomes "&amp;", and a second pass would turn
    // it into a bare "&".
    const VodItemModel escaped =
        VodItemModel::fromJson(json(R"({"stream_id":4,"name":"&lt;Uncut&gt; Edition &amp;amp; more"})"));
    EXPECT_EQ(escaped.name, "<Uncut> Edition &amp; more");
    // An empty name is replaced by the stream id as text, so the entry still has something to
    // show.
    EXPECT_EQ(VodItemModel::fromJson(json(R"({"stream_id":5,"name":""})")).name, "5");

    struct Case {
        const char* json;
        std::optional<QString> plot;
        std::optional<QString> cast;
    };
    // The second spelling is used only when the first is missing, null or empty; with both filled,
    // the first wins. When neither has text, the first field's own value stays: an empty plot is
    // read as "", a null cast as no value.
    const Case cases[] = {
        {R"({"plot":null,"description":"Un r&eacute;cit.","cast":null,"actors":"A &amp; B"})", "Un récit.", "A & B"},
        {R"({"plot":"","description":"D","cast":"","actors":"X"})", "D", "X"},
        {R"({"plot":"P","description":"D","cast":"C","actors":"X"})", "P", "C"},
        {R"({"description":"D","actors":"X"})", "D", "X"},
        {R"({"plot":"","cast":null})", "", std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const VodInfoModel movie = VodInfoModel::fromJson(json(c.json));
        EXPECT_EQ(movie.plot, c.plot);
        EXPECT_EQ(movie.cast, c.cast);
        // The same texts go through the series reader, with an id and a name added, so both models
        // are held to one fallback order.
        QJsonObject series = json(c.json);
        series.insert("series_id", 3);
        series.insert("name", "S&eacute;rie");
        const SeriesModel show = SeriesModel::fromJson(series);
        EXPECT_EQ(show.plot, c.plot);
        EXPECT_EQ(show.cast, c.cast);
        EXPECT_EQ(show.name, "Série");
    }
    // An episode carries its texts one level down, under "info". The same fallback applies there,
    // and a numeric entity such as "&#38;" is decoded like a named one.
    const EpisodeModel episode = EpisodeModel::fromJson(
        json(R"({"id":"9","title":"Tom &amp; Jerry","info":{"plot":null,"description":"Chat &#38; souris"}})"));
    EXPECT_EQ(episode.title, "Tom & Jerry");
    ASSERT_TRUE(episode.info.has_value());
    EXPECT_EQ(episode.info->plot, "Chat & souris");
    // A name of nothing but a space counts as blank and gives way to the series id, just as an
    // empty movie name does.
    EXPECT_EQ(SeriesModel::fromJson(json(R"({"series_id":8,"name":" "})")).name, "8");
}

TEST_F(VodDataTest, ARefreshStoresTheListInChunksWithoutCredentials) {
    useXtream();
    // Two chunks and a bit, one entry with a numeric name: skipped, the rest stored.
    constexpr int chunk = VodRepositoryImpl::kWriteChunk;
    QJsonArray list;
    // The number is padded to five digits, so the first name is "Film 00001".
    for (int i = 1; i <= 2 * chunk + 50; ++i) list.append(movie(i, QString("Film %1").arg(i, 5, 10, QChar('0'))));
    // Index 7 holds the entry with stream id 8. Its numeric name makes the reader throw, and the
    // refresh must drop this entry alone and carry on.
    list[7] = QJsonObject{{"stream_id", 8}, {"name", 8}};
    answer(json(list));
    // Registered before the refresh starts, so that no commit to the movie table is missed.
    auto counter = std::make_shared<WriteCounter>(tables::vodItems);
    database->addWatcher(counter);
    runTask(GetVodItemsUseCase(vod).refresh());
    EXPECT_EQ(counter->writes, 1) << "staged in chunks, moved in one write";
    const QList<VodItemData> rows = vodRows();
    // Out of 2 * chunk + 50 entries one is dropped, which leaves 2 * chunk + 49.
    ASSERT_EQ(rows.size(), 2 * chunk + 49);
    for (const VodItemData& row : rows) {
        // The stored address has placeholders where the account name and password belong, so the
        // row holds neither. The ending is "mkv" because the entries name no extension.
        ASSERT_EQ(row.streamUrl, server.baseUrl() + "/movie/{cred}/{cred}/" + row.id + ".mkv");
    }

    struct Case {
        int entries;
        int writes;
    };
    // The edges of the chunk size: a list of exactly one chunk and a list one entry longer each
    // end in a single write. An empty answer writes nothing to the table, so the rows of the case
    // before it are left alone.
    for (const Case c : {Case{chunk, 1}, Case{chunk + 1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.entries);
        QJsonArray some;
        for (int i = 1; i <= c.entries; ++i) some.append(movie(i, "F"));
        answer(json(some));
        // The watcher stays registered through the loop, so the count has to start again for each
        // case.
        counter->writes = 0;
        runTask(vod->refreshVodItems(std::nullopt));
        EXPECT_EQ(counter->writes, c.writes);
    }
}

// A movie or series refresh asked while one runs for the same profile waits for it: ⟳ pressed three times
// during a long answer (the whole list, then a chip's category) costs one request; once it has ended, the
// next refresh asks again.
TEST_F(VodDataTest, RefreshesAskedWhileOneRunsShareItsRequest) {
    useXtream();
    const struct {
        const char* action;
        std::function<QCoro::Task<>(std::optional<QString>)> refresh;
    } kinds[] = {
        {"get_vod_streams", [this](std::optional<QString> c) { return vod->refreshVodItems(std::move(c)); }},
        {"get_series", [this](std::optional<QString> c) { return series->refreshSeries(std::move(c)); }},
    };
    // Counts all requests with this action since the test began. The first round must therefore
    // bring the count to 1 and the later refresh to 2.
    const auto asked = [this](const QString& action) {
        int n = 0;
        for (const RecordedRequest& r : server.http().requests()) n += r.query.queryItemValue("action") == action;
        return n;
    };
    // The 300 ms delay keeps the first request open while the other two refreshes are started.
    // With an immediate answer they might find nothing running to join.
    server.http().route("GET", "/player_api.php", TestResponse::json(json(QJsonArray{movie(1, "Un")})).after(300ms));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.action);
        int ended = 0;
        std::vector<QCoro::Task<>> running;
        // The third refresh asks for category "1" while the whole list is being fetched, and it
        // must join that request and not send its own.
        for (const std::optional<QString>& category :
             {std::optional<QString>(), std::optional<QString>(), std::optional<QString>("1")})
            running.push_back([](QCoro::Task<> refresh, int* ended) -> QCoro::Task<> {
                // The lambda captures nothing and takes the task and the counter as parameters,
                // because parameters live in the coroutine frame. Captures would be lost with the
                // temporary lambda at the end of the statement, while the coroutine is still
                // suspended.
                co_await std::move(refresh);
                // Reached only when the refresh ended without throwing, so a count of 3 also shows
                // that all three callers were released without an error.
                ++*ended;
            }(kind.refresh(category), &ended));
        ASSERT_TRUE(spinUntil([&] { return ended == 3; }));
        EXPECT_EQ(asked(kind.action), 1);
        runTask(kind.refresh(std::nullopt));
        EXPECT_EQ(asked(kind.action), 2) << "a refresh after the last has ended asks again";
    }
}

TEST_F(VodDataTest, AServerUnderAPathAndTheFixtureList) {
    // The profile's address has a path of its own, which must come before both the API call and
    // the stored stream addresses.
    useProfile("xtream", server.baseUrl() + "/panel");
    server.http().route("GET", "/panel/player_api.php",
                        TestResponse::json(server.fixture("xtream/get_vod_streams.json")));
    runTask(vod->refreshVodItems(std::nullopt));
    const VodItemData first = vodRow("5001");
    EXPECT_EQ(first.streamUrl, server.baseUrl() + "/panel/movie/{cred}/{cred}/5001.mkv");
    EXPECT_EQ(first.rating, 7.2);
    // The cover is stored as an empty text here, which is not the same as having no value.
    EXPECT_EQ(first.coverUrl, std::optional<QString>(""));
    EXPECT_EQ(vodRow("5002").rating, 6.0);
    EXPECT_EQ(vodRow("5002").containerExtension, "mp4");
    EXPECT_EQ(server.http().requests().last().query.queryItemValue("action"), "get_vod_streams");
}

TEST_F(VodDataTest, RefreshesKeepWhatTheUserAndTheDetailStored) {
    useXtream();
    answer(json({movie(1, "Avant", "1")}));
    runTask(vod->refreshVodItems(std::nullopt));
    // The star, the position and the detail are stored between the two refreshes. The second
    // refresh updates the same row, so replacing the row as a whole would lose them.
    runTask(vod->toggleFavorite("1"));
    runTask(database->catalogue().updateVodLastPosition("1", 3600));
    runTask(database->catalogue().updateVodDetail("1", QString("c.jpg"), 5400, QString("Un film."), 6.5, 2001));
    // The second answer moves the movie to category "2" and gives it a new name, rating and icon.
    // These belong to the list, so 8.0 replaces the detail's 6.5 and "n.jpg" replaces "c.jpg",
    // while the plot, year and duration are not in the list and must survive.
    QJsonObject renamed = movie(1, "Après", "2");
    renamed.insert("rating", "8");
    renamed.insert("stream_icon", "n.jpg");
    answer(json({renamed}));
    runTask(vod->refreshVodItems(std::nullopt));
    const VodItemData row = vodRow("1");
    EXPECT_TRUE(row.isFavorite);
    EXPECT_EQ(row.lastPosition, 3600);
    EXPECT_EQ(row.plot, "Un film.");
    EXPECT_EQ(row.releaseYear, 2001);
    EXPECT_EQ(row.durationSecs, 5400);
    EXPECT_EQ(row.name, "Après");
    EXPECT_EQ(row.categoryId, "2");
    EXPECT_EQ(row.rating, 8.0);
    EXPECT_EQ(row.coverUrl, "n.jpg");
}

TEST_F(VodDataTest, TheDetailMergesTheInformationAndKeepsTheAddressInMemory) {
    useXtream();
    answer(json({movie(5001, "Stocké")}));
    runTask(vod->refreshVodItems(std::nullopt));
    runTask(vod->toggleFavorite("5001"));
    runTask(database->catalogue().updateVodLastPosition("5001", 3600));

    // The two parts of the answer complete each other. The rating of "11" under "info" is above 10
    // and therefore unusable, so the 6.5 from "movie_data" is taken, and the cover comes from
    // "stream_icon" because "info" has none.
    answer(R"({"info":{"plot":"P","releasedate":"2019-05-30","rating":"11","director":"D"},
               "movie_data":{"stream_id":5001,"name":"Le Film","stream_icon":"icon.jpg","rating":"6.5",
                             "category_id":"3","container_extension":"mp4"}})");
    const VodItem item = runTask(GetVodDetailUseCase(vod).call("5001"));
    // The returned item has the playable address with the account's real name and password, and
    // its "mp4" ending comes from the detail answer.
    EXPECT_EQ(item.streamUrl, server.baseUrl() + "/movie/korva/s3cret/5001.mp4");
    // The item's text form must leave the credentials out, since such a text can end up in a log.
    EXPECT_FALSE(item.toString().contains("s3cret"));
    EXPECT_FALSE(item.toString().contains("korva"));
    EXPECT_EQ(item.coverUrl, "icon.jpg");
    EXPECT_EQ(item.rating, 6.5);
    EXPECT_EQ(item.releaseYear, 2019);
    EXPECT_EQ(item.director, "D");
    // The star and the position are not in the answer; they are joined in from the stored row.
    EXPECT_TRUE(item.isFavorite);
    EXPECT_EQ(item.lastPosition, 3600);
    // The detail call also updates the stored row with plot and cover, but leaves the address
    // alone: it keeps its placeholders and the old "mkv" ending.
    const VodItemData row = vodRow("5001");
    EXPECT_EQ(row.plot, "P");
    EXPECT_EQ(row.coverUrl, "icon.jpg");
    EXPECT_EQ(row.streamUrl, server.baseUrl() + "/movie/{cred}/{cred}/5001.mkv");

    // "info" as an empty list: everything from the whole answer; no stored row: not a favourite, position 0.
    answer(R"({"info":[],"movie_data":{"stream_id":7,"name":"Seul"},"plot":"Du tout","movie_image":"m.jpg"})");
    const VodItem whole = runTask(vod->getVodDetail("7"));
    EXPECT_EQ(whole.plot, "Du tout");
    EXPECT_EQ(whole.coverUrl, "m.jpg");
    EXPECT_FALSE(whole.isFavorite);
    EXPECT_EQ(whole.lastPosition, 0);

    struct Case {
        const char* body;
        const char* error;
    };
    // Two stages can fail. An answer that is not an object is refused as empty data, while an
    // object without a name gets as far as the reader and fails there.
    const Case failures[] = {
        {"[1, 2]", "ServerException[null]: Données VOD vides"},
        {"\"texte\"", "ServerException[null]: Données VOD vides"},
        {R"({"info":{}})", "\"name\": expected text, found nothing"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.body);
        answer(c.body);
        EXPECT_EQ(errorOf([&] { runTask(vod->getVodDetail("5001")); }), c.error);
    }
    // None of the failed calls may touch the row, so the plot from the first detail is still
    // there.
    EXPECT_EQ(vodRow("5001").plot, "P");
}

TEST_F(VodDataTest, PagesAndSearchesLeaveOutTheExcludedCategories) {
    useXtream();
    answer(json({movie(1, "Alpha", "a"), movie(2, "Beta", "b"), movie(3, "A_b", "a"), movie(4, "Axb", "b")}));
    runTask(vod->refreshVodItems(std::nullopt));
    GetVodItemsUseCase items(vod);
    // Pages are sorted by name: "A_b", "Alpha", "Axb", "Beta", which gives the ids 3, 1, 4, 2.
    EXPECT_EQ(ids(runTask(items.paginated(std::nullopt, 0))), (QStringList{"3", "1", "4", "2"}));
    EXPECT_EQ(ids(runTask(items.paginated(std::nullopt, 0, {"b"}))), (QStringList{"3", "1"}));
    // The exclusion of "a" does not disturb a page that asks for category "b".
    EXPECT_EQ(ids(runTask(items.paginated("b", 0, {"a"}))), (QStringList{"4", "2"}));
    EXPECT_TRUE(runTask(items.paginated(std::nullopt, 50)).isEmpty());
    // The text is a LIKE pattern as it is: "_" stands for any one character.
    EXPECT_EQ(ids(runTask(vod->search("a_b"))), (QStringList{"3", "4"}));
    EXPECT_EQ(ids(runTask(vod->search("a_b", {"b"}))), (QStringList{"3"}));
    // The quote is matched as part of the text. If it could end the SQL string, the condition
    // after it would return every row.
    EXPECT_EQ(ids(runTask(vod->search("' OR 1=1 --"))), QStringList{});
    // Toggling an id that is not stored must not create a row for it, so the count stays at four.
    runTask(vod->toggleFavorite("404"));
    EXPECT_EQ(vodRows().size(), 4);
}

TEST_F(VodDataTest, TheDemoProfileReadsTheBuiltInList) {
    useDemo();
    runTask(vod->refreshVodItems(std::nullopt));
    // The built-in list starts with vod2 starred and vod1 not, so the two toggles swap them.
    runTask(vod->toggleFavorite("vod1"));
    runTask(vod->toggleFavorite("vod2"));
    // Demo movies and their stars stay out of the movie table, even after a refresh and two
    // toggles.
    EXPECT_TRUE(vodRows().isEmpty());
    EXPECT_TRUE(runTask(vod->getVodDetail("vod1")).isFavorite) << "a star set in demo mode is kept";
    for (const VodItem& m : runTask(vod->getVodItemsPaginated(QString("sf"), 50, 0)))
        EXPECT_EQ(m.isFavorite, m.id == "vod1") << m.id.toStdString() << ": Interstellar's star was taken off";
    // Everything so far was answered without a single request to the server.
    EXPECT_EQ(server.http().requests().size(), 0);
    EXPECT_EQ(ids(runTask(vod->getVodItemsPaginated("thriller", 50, 0))), (QStringList{"vod4", "vod6"}));
    EXPECT_EQ(ids(runTask(vod->getVodItemsPaginated(std::nullopt, 50, 0, {"sf", "thriller"}))),
              (QStringList{"vod3", "vod5"}));
    EXPECT_TRUE(runTask(vod->getVodItemsPaginated(std::nullopt, 50, 50)).isEmpty());
    // In demo mode an unknown id gives the first built-in movie, not an error.
    EXPECT_EQ(runTask(vod->getVodDetail("nope")).id, "vod1");
    EXPECT_EQ(runTask(vod->getVodDetail("vod2")).lastPosition, 3600);
    // The demo search ignores case, so "IN" also finds Interstellar.
    EXPECT_EQ(ids(runTask(vod->search("IN"))), (QStringList{"vod1", "vod2", "vod5"}));
    EXPECT_EQ(ids(runTask(vod->search("IN", {"sf"}))), (QStringList{"vod5"}));
}

TEST_F(VodDataTest, CategoriesAndTheirNameCache) {
    // No active profile: the demo check says no, and the provider call fails.
    EXPECT_EQ(errorOf([&] { runTask(GetVodCategoriesUseCase(vod).call()); }), "AuthException: Aucun profil actif");

    // The profile's id is kept because it forms part of the preference key for the category names.
    const qint64 first = useXtream();
    // Each profile keeps the names of its own provider's categories.
    const QString key = "cached_vod_category_names." + QString::number(first);
    struct Case {
        const char* what;
        QByteArray body;
        QStringList ids;
        std::string error;
    };
    // Only a numeric "auth" of 0 is a refusal; the text "0" is not, and the categories in that
    // answer are still read. Without a status the message says "Disabled". In an object the list
    // is found under another key, and the empty list under "a" does not hide the one under "z".
    const Case cases[] = {
        {"a list, a duplicate id",
         R"([{"category_id":"1","category_name":"Un"},{"category_id":2,"category_name":"Deux"},
                                       {"category_id":"1","category_name":"Encore un"}])",
         {"1", "2", "1"},
         "none"},
        {"refusal",
         R"({"user_info":{"auth":0,"status":"Banned"}})",
         {},
         "ServerException[null]: Authentification échouée: Banned"},
        {"refusal without status",
         R"({"user_info":{"auth":0}})",
         {},
         "ServerException[null]: Authentification échouée: Disabled"},
        {"auth as text",
         R"({"user_info":{"auth":"0"},"z":[{"category_id":"9","category_name":"Neuf"}],"a":[]})",
         {"9"},
         "none"},
        {"no list", R"({"user_info":{"auth":1}})", {}, "none"},
        // Text where a list was asked for is no empty catalogue: the refresh fails and keeps what is stored.
        {"a text", R"("rien")", {}, "InvalidAnswerException: Réponse invalide du serveur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A known value is put in place first, so that a case which must leave the cache alone can
        // be told from one that writes to it.
        prefs->setString(key, "old");
        answer(c.body);
        QList<Category> got;
        EXPECT_EQ(errorOf([&] { got = runTask(vod->getCategories()); }), c.error);
        EXPECT_EQ(ids(got), c.ids);
        // Whether the answer failed or just held no categories, the names cached earlier stay in
        // place.
        if (c.ids.isEmpty()) { EXPECT_EQ(prefs->getString(key), "old"); }
    }
    // The returned list keeps both entries with id "1", but the cache is a map from id to name, so
    // the later one wins: "1" ends as "Encore un".
    answer(cases[0].body);
    runTask(vod->getCategories());
    EXPECT_EQ(QJsonDocument::fromJson(prefs->getString(key)->toUtf8()).object(),
              (QJsonObject{{"1", "Encore un"}, {"2", "Deux"}}));
    // Another profile's answer goes under its own name and leaves the first one's as it was.
    const qint64 second = useXtream();
    answer(R"([{"category_id":"1","category_name":"DE Kino"}])");
    runTask(vod->getCategories());
    EXPECT_EQ(category_name_cache::read(*prefs, category_name_cache::kVodKey, second),
              (QHash<QString, QString>{{"1", "DE Kino"}}));
    EXPECT_EQ(category_name_cache::read(*prefs, category_name_cache::kVodKey, first),
              (QHash<QString, QString>{{"1", "Encore un"}, {"2", "Deux"}}));
    // Both profiles' names are removed before the switch to demo mode. What the scan of the keys
    // finds at the end could then only come from the demo calls.
    prefs->remove(category_name_cache::profileKey(category_name_cache::kVodKey, second));

    prefs->remove(key);
    useDemo();
    EXPECT_EQ(runTask(vod->getCategories()), DemoData::vodCategories());
    EXPECT_EQ(runTask(series->getCategories()), DemoData::seriesCategories());
    EXPECT_FALSE(prefs->contains(key));
    // Looks through every key, which also covers the series names and keys made for other
    // profiles.
    for (const QString& name : prefs->keys()) EXPECT_FALSE(name.startsWith("cached_")) << name.toStdString();
}
