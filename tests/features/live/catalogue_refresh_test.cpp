// The catalogue refresh roads of live channels, movies and series over a local provider server: the
// list read in place, the identical answer that writes nothing, the failed answer that keeps the stored
// rows, and the search index set aside for a bulk write.

#include "features/live/live_test_support.h"
#include "features/vod/vod_test_support.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"

#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/flat_record.h"
#include "core/catalogue/list_stream.h"
#include "core/catalogue/refresh_progress.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/database/database_executor.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/utils/string_hash.h"
#include "features/live/data/channel_model.h"
#include "features/series/data/series_model.h"
#include "features/vod/data/vod_item_model.h"
#include "platform/log.h"
#include "support/fixtures.h"

#include <QMutex>
#include <QThread>

namespace {

// Counts the committed jobs that wrote to one table.
class WriteCounter : public DatabaseWatcher {
public:
    explicit WriteCounter(int table) : table_(table) {}
    TableSet tables() const override { return tableBit(table_); }
    void refresh() override { ++writes; }
    int writes = 0;

private:
    int table_;
};

// A record reader that takes any record with a text "name" and keeps the fields the cases below use.
QJsonObject named(const RecordFields& record) {
    (void)record_reader::text(record, QLatin1StringView("name"));
    QJsonObject out;
    for (const char* key : {"name", "nom", "n", "x"})
        if (record.contains(QLatin1StringView(key)))
            out.insert(QLatin1StringView(key), record.value(QLatin1StringView(key)));
    return out;
}

QList<QJsonObject> readWhole(const QByteArray& body) {
    HttpResponse response;
    response.body = body;
    return readRecords(extractCatalogueList(provider_request::decode(response), QByteArrayView(body)), &named,
                       "[TEST]");
}

// The records a read gives, or nothing when it refuses the answer as no catalogue at all.
template <class Read>
std::optional<QList<QJsonObject>> readOrRefuse(Read read) {
    try {
        return read();
    } catch (const InvalidAnswerException&) { return std::nullopt; }
}

// The three catalogues as the refresh test walks them.
struct Kind {
    const char* label;
    const char* table;
    int tableOrdinal;
    const char* idKey;
};
const Kind kKinds[] = {
    {"live", "channels", tables::channels, "stream_id"},
    {"movies", "vod_items", tables::vodItems, "stream_id"},
    {"series", "series_items", tables::seriesItems, "series_id"},
};

class CatalogueRefreshTest : public VodDataTest {
protected:
    void SetUp() override {
        VodDataTest::SetUp();
        if (HasFatalFailure()) return;
        stageLiveIn(LiveLocalDatasource::kStageChunk);
    }
    // A live list longer than `chunk` records is staged in chunks of that many rows.
    void stageLiveIn(qsizetype chunk) {
        live = std::make_shared<LiveRepositoryImpl>(std::make_shared<LiveRemoteDatasource>(http, profiles, providers),
                                                    std::make_shared<LiveLocalDatasource>(database, chunk), profiles,
                                                    database, prefs);
    }
    void TearDown() override {
        live.reset();
        VodDataTest::TearDown();
    }

    void refresh(const Kind& kind) {
        if (kind.tableOrdinal == tables::channels) runTask(live->refreshChannels(std::nullopt));
        else if (kind.tableOrdinal == tables::vodItems) runTask(vod->refreshVodItems(std::nullopt));
        else runTask(series->refreshSeries(std::nullopt));
    }
    static QByteArray list(const Kind& kind, int count, const QString& prefix = "Nom") {
        QJsonArray out;
        for (int i = 1; i <= count; ++i)
            out.append(QJsonObject{
                {QLatin1String(kind.idKey), i}, {"name", QString("%1 %2").arg(prefix).arg(i)}, {"category_id", "1"}});
        return json(out);
    }
    // "id=name" of every stored row, by id.
    QStringList stored(const Kind& kind) {
        QStringList out;
        for (const SqlRow& row :
             runTask(database->customSelect(QByteArray("SELECT id, name FROM ") + kind.table + " ORDER BY id")))
            out << row.readString("id") + "=" + row.readString("name");
        return out;
    }
    void activate(qint64 profileId) {
        prefs->setInt("active_profile_id", int(profileId));
        providers->invalidate();
    }
    void rename(const Kind& kind, const QString& id, const QString& name) {
        runTask(database->customStatement(QByteArray("UPDATE ") + kind.table + " SET name = '" + name.toUtf8() +
                                          "' WHERE id = '" + id.toUtf8() + "'"));
    }

    std::shared_ptr<LiveRepositoryImpl> live;
};

} // namespace

TEST(ListStream, ReadsAPlainListAsTheWholeDecodingDoesAndLeavesTheRestToIt) {
    struct Case {
        const char* what;
        QByteArray body;
        bool inPlace;
    };
    const Case cases[] = {
        {"empty list", "[]", true},
        {"empty list in white space", " \r\n[ \t]\n ", true},
        {"brackets and quotes inside texts", R"([{"name":"A ] } [","x":[1,{"y":"]"}]} , {"name":"B \"q\" \\ }"}])",
         true},
        {"elements that are no records", R"([1,"two",null,{"name":"C"},[{"name":"D"}],true])", true},
        {"unicode and escapes", "[{\"name\":\"\xc3\x89t\xc3\xa9 \\u00e9 \\ud83d\\ude00\"},{\"nom\":\"sans nom\"}]",
         true},
        {"records one per line", "[\r\n{\"name\":\"A\",\"n\":1.5e3},\r\n{\"name\":\"B\",\"n\":-0}\r\n]\r\n", true},
        {"an object holding the list", R"({"user_info":{"auth":1},"available_channels":[{"name":"A"}]})", false},
        {"a cut answer", R"([{"name":"A"},{"name":"B"},{"name":"C)", false},
        {"a cut answer between records", R"([{"name":"A"},{"name":"B"},)", false},
        {"a trailing comma", R"([{"name":"A"},])", false},
        {"text after the list", R"([{"name":"A"}] x)", false},
        {"a wrong closing bracket", R"([{"name":"A"}})", false},
        {"a broken record", R"([{"name":"A"},{"name":tru}])", false},
        {"an unclosed record", R"([{"name":"A"},{"name":"B"])", false},
        {"an HTML page", "<html><body>Maintenance</body></html>", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list_stream::readRecords(QByteArrayView(c.body), &named, "[TEST]").has_value(), c.inPlace);
        EXPECT_EQ(readOrRefuse([&] { return xtream_catalogue::readListBody(c.body, &named, "[TEST]"); }),
                  readOrRefuse([&] { return readWhole(c.body); }));
    }
    EXPECT_EQ(xtream_catalogue::readListBody(cases[3].body, &named, "[TEST]").size(), 1);
    // A web page or a cut answer is no empty catalogue: the refresh must fail, not write nothing in silence.
    for (const char* body : {"<html><body>Maintenance</body></html>", R"([{"name":"A"},{"name":"B"},)"})
        EXPECT_THROW(xtream_catalogue::readListBody(body, &named, "[TEST]"), InvalidAnswerException) << body;
    EXPECT_TRUE(xtream_catalogue::readListBody("", &named, "[TEST]").isEmpty());
}

// A record read from its bytes gives every field as the decoded object does, type and value; what it cannot
// read so is refused and decoded whole.
TEST(FlatRecord, ReadsAPlainRecordToTheDecodedValuesAndRefusesTheRest) {
    struct Case {
        const char* what;
        QByteArray text;
        bool plain;
    };
    const Case cases[] = {
        {"texts, numbers, flags and null",
         R"({"num":1,"name":"FR: Chaîne 1","stream_id":100000,"neg":-42,"zero":0,"big":123456789012345,)"
         R"("t":true,"f":false,"n":null,"empty":""})",
         true},
        {"white space everywhere", " {\r\n \"a\" :\t\"b\" ,\n\"c\":1 \r\n}\n", true},
        {"an empty record", "{ }", true},
        {"escapes", R"({"icon":"http:\/\/img.example\/1.png","q":"a\"b\\c","ctl":"\b\f\n\r\t","u":"\u00e9\u4e2d"})",
         true},
        {"a pair of surrogates", R"({"smile":"\ud83d\ude00 ok"})", true},
        {"UTF-8 of every length", "{\"name\":\"\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\"}", true},
        {"fractions and exponents",
         R"({"rating":7.5,"r5":3.75,"neg":-0.125,"e":1e3,"E":2.5E-3,"plus":1e+2,"long":0.1000000000000000055511151231257827})",
         true},
        {"a whole number of sixteen digits", R"({"n":1234567890123456})", false},
        {"minus zero", R"({"n":-0})", false},
        {"a fraction of zero", R"({"n":0.0})", false},
        {"past the largest number", R"({"n":1e999})", false},
        {"a bare point", R"({"n":1.})", false},
        {"a bare exponent", R"({"n":1e})", false},
        {"a leading zero", R"({"n":01})", false},
        {"a nested list", R"({"urls":["http://a"]})", false},
        {"a nested object", R"({"info":{"a":1}})", false},
        {"a repeated key", R"({"name":"A","name":"B"})", false},
        {"an escaped key", R"({"na\u006de":"A"})", false},
        {"a lone high surrogate", R"({"a":"\ud83d x"})", false},
        {"a lone low surrogate", R"({"a":"\ude00"})", false},
        {"a NUL escape", R"({"a":"x\u0000y"})", false},
        {"a raw control character", "{\"a\":\"x\ty\"}", false},
        {"an overlong UTF-8 form", "{\"a\":\"\xc0\xaf\"}", false},
        {"a UTF-8 surrogate", "{\"a\":\"\xed\xa0\x80\"}", false},
        {"a cut UTF-8 sequence", "{\"a\":\"\xc3\"}", false},
        {"a noncharacter", "{\"a\":\"\xef\xbf\xbf\"}", false},
        {"a bad escape", R"({"a":"\x"})", false},
        {"a cut record", R"({"a":"b")", false},
        {"a trailing comma", R"({"a":"b",})", false},
        {"text after the record", R"({"a":"b"} x)", false},
        {"not a record", R"(["a"])", false},
        {"a bare word", R"({"a":tru})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlatRecord flat;
        ASSERT_EQ(flat.parse(QByteArrayView(c.text)), c.plain);
        if (!c.plain) continue;
        QJsonParseError error{};
        const QJsonObject decoded = QJsonDocument::fromJson(c.text, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        for (const QString& key : decoded.keys()) {
            const QByteArray latin = key.toLatin1();
            const QJsonValue mine = flat.value(QLatin1StringView(latin));
            EXPECT_EQ(mine, decoded.value(key)) << latin.constData();
            EXPECT_EQ(mine.type(), decoded.value(key).type()) << latin.constData();
            EXPECT_EQ(mine.toInteger(-1), decoded.value(key).toInteger(-1)) << latin.constData();
        }
        EXPECT_TRUE(flat.value(QLatin1StringView("absent")).isUndefined());
    }

    // The provider answers of the fixtures read to the same channels, movies and series either way.
    const auto same = [](const char* file, auto read) {
        const QByteArray body = Fixtures::fixture(QString("providers/xtream/") + file);
        const QJsonArray list = QJsonDocument::fromJson(body).array();
        ASSERT_FALSE(list.isEmpty()) << file;
        const auto inPlace = list_stream::readRecords(QByteArrayView(body), read, "[TEST]");
        ASSERT_TRUE(inPlace.has_value()) << file;
        const auto whole = readRecords(list, read, "[TEST]");
        ASSERT_EQ(inPlace->size(), whole.size()) << file;
        for (qsizetype i = 0; i < whole.size(); ++i) EXPECT_EQ((*inPlace)[i].toJson(), whole[i].toJson()) << file << i;
    };
    same("get_live_streams.json", &ChannelModel::fromJson);
    same("get_vod_streams.json", &VodItemModel::fromJson);
    same("get_series.json", &SeriesModel::fromJson);
}

// The digest is kept beside the catalogue and compared in a later run of the program: it must not depend on
// the process (a hash seeded per process would make every start rewrite the whole catalogue).
TEST(CatalogueDigest, IsTheSameInEveryRunAndTellsFieldsApart) {
    const QStringList context{QStringLiteral("1"), QStringLiteral("http://panel.example:8080"),
                              QStringLiteral("get_live_streams")};
    EXPECT_EQ(catalogue_digest::of("[{\"num\":1}]", context), QByteArray("623bc56a377f2fd1d59c990dc184cd25"));
    EXPECT_NE(catalogue_digest::of("[{\"num\":1}]", context),
              catalogue_digest::of("[{\"num\":1}]", {QStringLiteral("2")}));

    const auto records = [](auto fill) {
        catalogue_digest::Builder digest({QStringLiteral("1")});
        fill(digest);
        return digest.result();
    };
    const QByteArray plain = records([](auto& d) {
        d.add(QStringLiteral("ab"));
        d.add(QStringLiteral("c"));
        d.add(qint64(7));
    });
    EXPECT_EQ(plain, QByteArray("b72a97bd61c2f7a013f2ca14594a1af0"));
    EXPECT_NE(plain, records([](auto& d) {
                  d.add(QStringLiteral("a"));
                  d.add(QStringLiteral("bc"));
                  d.add(qint64(7));
              }));
    EXPECT_NE(records([](auto& d) { d.add(std::optional<QString>(QString())); }),
              records([](auto& d) { d.add(std::optional<QString>()); }));
}

TEST_F(CatalogueRefreshTest, AnIdenticalAnswerWritesNothing) {
    const qint64 first = useXtream();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        auto counter = std::make_shared<WriteCounter>(kind.tableOrdinal);
        database->addWatcher(counter);
        activate(first);
        answer(list(kind, 3));
        refresh(kind);
        ASSERT_EQ(stored(kind), (QStringList{"1=Nom 1", "2=Nom 2", "3=Nom 3"}));

        // A stored name changed behind the refresh's back shows whether the same answer wrote anything.
        rename(kind, "2", "Changé ici");
        counter->writes = 0;
        refresh(kind);
        EXPECT_EQ(counter->writes, 0);
        EXPECT_EQ(stored(kind), (QStringList{"1=Nom 1", "2=Changé ici", "3=Nom 3"}));

        // The same bytes for another profile are written; back on the first profile they are written again,
        // the other profile's rows having replaced its digest.
        useProfile("xtream", server.baseUrl());
        refresh(kind);
        EXPECT_EQ(stored(kind), (QStringList{"1=Nom 1", "2=Nom 2", "3=Nom 3"}));
        activate(first);
        rename(kind, "2", "Changé ici");
        refresh(kind);
        EXPECT_EQ(stored(kind)[1], "2=Nom 2");

        // Another answer, or a table emptied elsewhere: written.
        rename(kind, "2", "Changé ici");
        answer(list(kind, 4));
        refresh(kind);
        EXPECT_EQ(stored(kind), (QStringList{"1=Nom 1", "2=Nom 2", "3=Nom 3", "4=Nom 4"}));
        runTask(database->customStatement(QByteArray("DELETE FROM ") + kind.table));
        refresh(kind);
        EXPECT_EQ(stored(kind).size(), 4);
    }
}

TEST_F(CatalogueRefreshTest, AFailedOrTruncatedAnswerKeepsTheStoredCatalogue) {
    useXtream();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const QByteArray good = list(kind, 5);
        answer(good);
        refresh(kind);
        const QStringList before = stored(kind);
        ASSERT_EQ(before.size(), 5);

        struct Case {
            const char* what;
            TestResponse reply;
        };
        const Case cases[] = {
            {"cut in a record", TestResponse::json(good.left(good.size() * 3 / 5))},
            {"cut between records", TestResponse::json(good.left(good.indexOf("},{") + 2))},
            {"a server error", TestResponse::withStatus(500, "oops")},
            {"a dropped connection", TestResponse::drop()},
            {"an HTML page with status 200", TestResponse::text("<html>Maintenance</html>", 200, "text/html")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            server.http().route("GET", "/player_api.php", c.reply);
            // Each one is a failure the screen can tell, not an answer with nothing in it.
            EXPECT_ANY_THROW(refresh(kind));
            EXPECT_EQ(stored(kind), before);
        }
        // What failed wrote nothing, so the stored rows still are the last good answer's.
        rename(kind, "1", "Changé ici");
        answer(good);
        refresh(kind);
        EXPECT_EQ(stored(kind)[0], "1=Changé ici");
    }
}

// A long list is read a chunk at a time as it is written: a bad record is left out as ever, and an element
// that is no JSON, met after the first chunks went in, fails the refresh as a whole answer that is no JSON
// does and leaves the table as it was, empty or not.
TEST_F(CatalogueRefreshTest, ARecordThatIsNoJsonMetMidWriteKeepsTheStoredChannels) {
    useXtream();
    stageLiveIn(2);
    const Kind& live = kKinds[0];
    QByteArray good = list(live, 9);
    good.replace("\"Nom 3\"", "[3]");
    QByteArray broken = good;
    broken.replace("\"Nom 7\"", "Nom 7");
    ASSERT_NE(broken, good);

    answer(broken);
    EXPECT_THROW(refresh(live), InvalidAnswerException);
    EXPECT_TRUE(stored(live).isEmpty());

    answer(good);
    refresh(live);
    const QStringList before = stored(live);
    EXPECT_EQ(before.size(), 8);
    EXPECT_FALSE(before.contains("3=Nom 3"));

    broken.replace("Nom 1", "Renommée 1");
    answer(broken);
    EXPECT_THROW(refresh(live), InvalidAnswerException);
    EXPECT_EQ(stored(live), before);
}

// A list of hundreds of thousands of records read on the UI thread freezes the window for seconds. The
// thread that logs a skipped record is the thread that read it: every kind's list, whole or one category's,
// must be read elsewhere.
TEST_F(CatalogueRefreshTest, EveryKindsListIsReadOffTheUiThread) {
    useXtream();
    QMutex mutex;
    QList<QThread*> readers;
    const int sink = klog::addSink([&](const QString& line) {
        if (!line.contains(QLatin1String("skipped"))) return;
        QMutexLocker lock(&mutex);
        readers.append(QThread::currentThread());
    });
    for (const Kind& kind : kKinds) {
        for (const std::optional<QString>& category : {std::optional<QString>(), std::optional<QString>("1")}) {
            SCOPED_TRACE(std::string(kind.label) + (category ? " one category" : " whole list"));
            QByteArray body = list(kind, 4, category ? "Cat" : "Nom");
            body.replace("\"Nom 2\"", "[2]").replace("\"Cat 2\"", "[2]");
            answer(body);
            {
                QMutexLocker lock(&mutex);
                readers.clear();
            }
            if (kind.tableOrdinal == tables::channels) runTask(live->refreshChannels(category));
            else if (kind.tableOrdinal == tables::vodItems) runTask(vod->refreshVodItems(category));
            else runTask(series->refreshSeries(category));
            QMutexLocker lock(&mutex);
            ASSERT_EQ(readers.size(), 1);
            EXPECT_NE(readers.first(), QThread::currentThread());
        }
    }
    klog::removeSink(sink);
}

TEST_F(CatalogueRefreshTest, APlaylistAnsweredByAWebPageKeepsTheStoredChannels) {
    const Kind& live = kKinds[0];
    useProfile("m3u", server.baseUrl() + "/playlist.m3u", "", "", "");
    refresh(live);
    const QStringList before = stored(live);
    ASSERT_FALSE(before.isEmpty());
    for (const TestResponse& reply : {TestResponse::text("<html><body>Maintenance</body></html>", 200, "text/html"),
                                      TestResponse::text("", 200, "audio/x-mpegurl")}) {
        server.http().route("GET", "/playlist.m3u", reply);
        useProfile("m3u", server.baseUrl() + "/playlist.m3u", "", "", "");
        EXPECT_THROW(refresh(live), InvalidAnswerException);
        EXPECT_EQ(stored(live), before);
    }
}

TEST_F(CatalogueRefreshTest, SearchesFindTheSameRowsAfterABulkRewrite) {
    useXtream();
    // More rows than a bulk write needs, named so that accents, case and short queries all count.
    const QStringList stems{"Chaîne", "ÉTÉ sport", "news-", "Ça va HD", "zèbre"};
    constexpr int kRows = 2600;
    QJsonArray records;
    for (int i = 1; i <= kRows; ++i)
        records.append(QJsonObject{
            {"stream_id", i}, {"name", QString("%1 %2").arg(stems[i % stems.size()]).arg(i)}, {"category_id", "1"}});
    const QStringList queries{"chaîne 1", "été", "NEWS-24", "ça va", "hd 2", "zz", "é", "Zèbre 5"};
    auto channelSearches = [&] {
        QStringList out;
        for (const QString& q : queries) {
            QStringList ids;
            for (const ChannelData& row : runTask(database->live().searchChannels(q, {}))) ids << row.id;
            out << q + ": " + ids.join(',');
        }
        return out;
    };
    auto movieSearches = [&] {
        QStringList out;
        for (const QString& q : queries) {
            QStringList ids;
            for (const VodItemData& row : runTask(database->catalogue().searchVodItems(q, {}))) ids << row.id;
            out << q + ": " + ids.join(',');
        }
        return out;
    };
    auto indexComplete = [&](const char* fts) {
        const QString f = QString::fromLatin1(fts);
        return runTask(database->customSelect("SELECT count(*) AS n FROM sqlite_master WHERE name IN (?, ?, ?, ?)",
                                              {f, f + "_ai", f + "_ad", f + "_au"}))
                   .front()
                   .readInt("n") == 4;
    };

    // Written in small batches, the triggers keep the index; then the same rows in one bulk refresh.
    for (int from = 0; from < kRows; from += 100) {
        QList<ChannelsCompanion> channels;
        QList<VodItemsCompanion> movies;
        for (int i = from; i < std::min(from + 100, kRows); ++i) {
            const QJsonObject r = records[i].toObject();
            const QString id = QString::number(r["stream_id"].toInt());
            channels << ChannelsCompanion::insert(id, r["name"].toString(), "http://h/live/{cred}/{cred}/" + id, "1");
            VodItemsCompanion movie;
            movie.id = id;
            movie.name = r["name"].toString();
            movie.streamUrl = "http://h/movie/{cred}/{cred}/" + id + ".mkv";
            movie.categoryId = "1";
            movie.containerExtension = "mkv";
            movies << movie;
        }
        runTask(database->live().upsertChannels(channels));
        runTask(database->catalogue().upsertVodItems(movies));
    }
    const QStringList channelsBefore = channelSearches();
    const QStringList moviesBefore = movieSearches();
    ASSERT_GT(channelsBefore[0].size(), 20);
    runTask(database->customStatement("DELETE FROM channels"));
    runTask(database->customStatement("DELETE FROM vod_items"));

    // Counted, so that an index written row by row through its triggers fails here and not only in a bench.
    std::atomic<int> triggerRuns = 0;
    runTask(database->transaction([&triggerRuns](DatabaseConnection& c) {
        c.observeStatements([&triggerRuns](QByteArrayView sql) {
            if (sql.startsWith("-- TRIGGER fts_")) ++triggerRuns;
        });
    }));
    answer(json(records));
    runTask(live->refreshChannels(std::nullopt));
    runTask(vod->refreshVodItems(std::nullopt));
    runTask(database->transaction([](DatabaseConnection& c) { c.observeStatements({}); }));
    EXPECT_EQ(triggerRuns.load(), 0);
    EXPECT_EQ(channelSearches(), channelsBefore);
    EXPECT_EQ(movieSearches(), moviesBefore);
    EXPECT_TRUE(indexComplete("fts_channels"));
    EXPECT_TRUE(indexComplete("fts_vod_items"));

    // The triggers are back: a later single write is searchable at once.
    runTask(database->live().upsertChannels(
        {ChannelsCompanion::insert("7", "Girafe bleue", "http://h/live/{cred}/{cred}/7", "1")}));
    QStringList found;
    for (const ChannelData& row : runTask(database->live().searchChannels("girafe", {}))) found << row.id;
    EXPECT_EQ(found, QStringList{"7"});
}

TEST_F(CatalogueRefreshTest, TheOtherKindsSameRecordsWriteNothing) {
    const QString base = server.baseUrl();
    struct Provider {
        const char* kind;
        QString url, user, password, mac;
    };
    const Provider providerCases[] = {
        {"m3u", base + "/playlist.m3u", "", "", ""},
        {"stalker", base, "", "", "00:1A:79:00:00:01"},
        {"fastogt", base, "korva", "s3cret", ""},
    };
    for (const Kind& kind : kKinds) {
        auto counter = std::make_shared<WriteCounter>(kind.tableOrdinal);
        database->addWatcher(counter);
        for (const Provider& p : providerCases) {
            SCOPED_TRACE(std::string(kind.label) + " of " + p.kind);
            runTask(database->customStatement(QByteArray("DELETE FROM ") + kind.table));
            useProfile(p.kind, p.url, p.user, p.password, p.mac);
            refresh(kind);
            const QStringList first = stored(kind);
            // A playlist holds channels only.
            if (first.isEmpty() && QLatin1String(p.kind) == "m3u" && kind.tableOrdinal != tables::channels) continue;
            ASSERT_FALSE(first.isEmpty());

            const QString id = first[0].section('=', 0, 0);
            rename(kind, id, "Changé ici");
            counter->writes = 0;
            refresh(kind);
            EXPECT_EQ(counter->writes, 0);
            EXPECT_EQ(stored(kind)[0], id + "=Changé ici");

            // Emptied elsewhere: written again whatever the digest says.
            runTask(database->customStatement(QByteArray("DELETE FROM ") + kind.table));
            refresh(kind);
            EXPECT_EQ(stored(kind), first);
        }
    }
    // Other records from the same server are written.
    server.http().route(
        "GET", "/server/get_channel_list",
        TestResponse::json(QJsonDocument(QJsonArray{QJsonObject{{"stream_id", "f1"},
                                                                {"name", "Renommée"},
                                                                {"urls", QJsonArray{"http://127.0.0.1/live/f1.m3u8"}}}})
                               .toJson()));
    refresh(kKinds[0]);
    EXPECT_TRUE(stored(kKinds[0]).contains("f1=Renommée"));
}

TEST_F(CatalogueRefreshTest, ARefreshTellsWhatItReceivedAndStored) {
    useXtream();
    const std::shared_ptr<RefreshProgress> progress = live->refreshProgress();
    ASSERT_TRUE(progress);
    QList<RefreshProgress::Value> told;
    QObject::connect(progress.get(), &RefreshProgress::changed, [&] { told << progress->value(); });
    const QByteArray body = list(kKinds[0], 12000);
    answer(body);
    runTask(live->refreshChannels(std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return !told.isEmpty() && told.last().stored == 12000; }));

    // Bytes first, never going back, all of them of the length sent; then rows, in steps.
    qint64 received = 0;
    qint64 stored = -1;
    int storedReports = 0;
    for (const RefreshProgress::Value& v : told) {
        EXPECT_GE(v.received, received);
        EXPECT_GE(v.stored, stored);
        received = v.received;
        stored = v.stored;
        storedReports += v.stored > 0 ? 1 : 0;
    }
    EXPECT_EQ(received, body.size());
    EXPECT_EQ(told.last().total, body.size());
    EXPECT_GE(storedReports, 2);
    // Reported in steps, not once a network piece.
    EXPECT_LE(told.size(), 120);

    // The same answer again: received, nothing stored.
    told.clear();
    runTask(live->refreshChannels(std::nullopt));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last().received, body.size());
    EXPECT_EQ(told.last().stored, -1);
}

namespace {

// A live list of "id:category" records, each named after its id.
QByteArray channelList(const QStringList& records) {
    QJsonArray out;
    for (const QString& record : records) {
        const QStringList parts = record.split(':');
        out.append(
            QJsonObject{{"stream_id", parts[0].toInt()}, {"name", "Chaîne " + parts[0]}, {"category_id", parts[1]}});
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QStringList filler(int first, int count, const QString& category) {
    QStringList out;
    for (int i = first; i < first + count; ++i) out << QString("%1:%2").arg(i).arg(category);
    return out;
}

} // namespace

TEST_F(CatalogueRefreshTest, AOneCategoryAnswerReplacesThatCategoryOnly) {
    useXtream();
    const Kind& channels = kKinds[0];
    answer(channelList({"1:1", "2:1", "3:1", "4:2"}));
    runTask(live->refreshChannels(std::nullopt));
    runTask(live->toggleFavorite("2"));
    runTask(database->live().updateChannelLastWatched("3"));

    // What the category no longer lists goes; what stays keeps its id, flag and history; the other
    // category is not touched.
    answer(channelList({"2:1", "3:1", "5:1"}));
    runTask(live->refreshChannels(QString("1")));
    EXPECT_EQ(stored(channels), QStringList({"2=Chaîne 2", "3=Chaîne 3", "4=Chaîne 4", "5=Chaîne 5"}));
    const auto favourites = runTask(database->live().watchFavoriteChannels().first());
    ASSERT_EQ(favourites.size(), 1);
    EXPECT_EQ(favourites[0].id, "2");
    const auto recent = runTask(database->live().getRecentChannels());
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0].id, "3");

    // A hostile filler is the category's list for a while, and goes with the next healthy answer.
    answer(channelList(filler(1000, 3000, "1")));
    runTask(live->refreshChannels(QString("1")));
    EXPECT_EQ(stored(channels).size(), 3001);
    answer(channelList({"2:1", "3:1"}));
    runTask(live->refreshChannels(QString("1")));
    EXPECT_EQ(stored(channels), QStringList({"2=Chaîne 2", "3=Chaîne 3", "4=Chaîne 4"}));
    EXPECT_EQ(runTask(live->searchChannels("Chaîne 1")).size(), 0) << "the search index lost the filler too";

    // An empty list is what any unreadable answer becomes: it removes nothing.
    answer("[]");
    runTask(live->refreshChannels(QString("1")));
    EXPECT_EQ(stored(channels).size(), 3);
}

TEST_F(CatalogueRefreshTest, ALiveAnswerPastTheCeilingWritesNothing) {
    useXtream();
    answer(channelList({"1:1", "2:2"}));
    runTask(live->refreshChannels(std::nullopt));
    const QStringList before = stored(kKinds[0]);
    live->setEntryCeiling(50);
    for (const std::optional<QString>& category : {std::optional<QString>(), std::optional<QString>("1")}) {
        answer(channelList(filler(100, 51, "1")));
        try {
            runTask(live->refreshChannels(category));
            ADD_FAILURE() << "an answer past the ceiling was taken";
        } catch (const ServerException& e) { EXPECT_TRUE(e.message().contains("51")) << e.message().toStdString(); }
        EXPECT_EQ(stored(kKinds[0]), before);
    }
    answer(channelList(filler(100, 50, "1")));
    runTask(live->refreshChannels(QString("1")));
    EXPECT_EQ(stored(kKinds[0]).size(), 51) << "an answer at the ceiling is taken";
}

TEST_F(CatalogueRefreshTest, AMovieOrSeriesAnswerPastTheCeilingWritesNothing) {
    useXtream();
    for (const Kind& kind : {kKinds[1], kKinds[2]}) {
        SCOPED_TRACE(kind.label);
        const bool movies = kind.tableOrdinal == tables::vodItems;
        auto refreshIn = [&](std::optional<QString> category) {
            if (movies) runTask(vod->refreshVodItems(std::move(category)));
            else runTask(series->refreshSeries(std::move(category)));
        };
        answer(list(kind, 2));
        refresh(kind);
        const QStringList before = stored(kind);
        if (movies) vod->setEntryCeiling(50);
        else series->setEntryCeiling(50);
        for (const std::optional<QString>& category : {std::optional<QString>(), std::optional<QString>("1")}) {
            answer(list(kind, 51, "Remplissage"));
            try {
                refreshIn(category);
                ADD_FAILURE() << "an answer past the ceiling was taken";
            } catch (const ServerException& e) {
                EXPECT_TRUE(e.message().contains("51")) << e.message().toStdString();
                EXPECT_EQ(failureKind(std::current_exception()), FailureKind::invalidAnswer);
            }
            EXPECT_EQ(stored(kind), before);
        }
        answer(list(kind, 50, "Remplissage"));
        refreshIn(QString("1"));
        EXPECT_EQ(stored(kind).size(), 50) << "an answer at the ceiling is taken";
    }
}

TEST_F(CatalogueRefreshTest, AMovieRefreshIsWrittenWhileALongLiveWriteGoesOn) {
    useXtream();
    // The live list takes the writer 300 turns; the movies' own writes come in between two of them.
    stageLiveIn(20);
    const QByteArray channels = list(kKinds[0], 6000);
    const QByteArray movies = list(kKinds[1], 3);
    server.http().route("GET", "/player_api.php", [channels, movies](const RecordedRequest& request) {
        return TestResponse::json(request.query.queryItemValue("action") == "get_live_streams" ? channels : movies);
    });
    const std::shared_ptr<RefreshProgress> progress = live->refreshProgress();
    const auto liveRefresh = startTask(live->refreshChannels(std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return progress->value().stored > 0; })) << "the live rows never began";

    const auto movieRefresh = startTask(vod->refreshVodItems(std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return movieRefresh->done; }));
    EXPECT_FALSE(movieRefresh->error);
    EXPECT_FALSE(liveRefresh->done) << "the movies waited for the whole live write";
    EXPECT_EQ(stored(kKinds[1]), (QStringList{"1=Nom 1", "2=Nom 2", "3=Nom 3"}));

    ASSERT_TRUE(spinUntil([&] { return liveRefresh->done; }));
    EXPECT_FALSE(liveRefresh->error);
    EXPECT_EQ(stored(kKinds[0]).size(), 6000);
    EXPECT_EQ(runTask(live->searchChannels("Nom 5999")).size(), 1);
}

// Over stored channels a long refresh writes only the records that change a row, and still ends as the answer
// written row by row would: a repeated id keeps its last record, an empty logo is not a missing one, and a
// channel written by something else while the refresh ran is set back to the answer.
TEST_F(CatalogueRefreshTest, ALongRefreshOverStoredChannelsEndsAsTheAnswer) {
    useXtream();
    stageLiveIn(20);
    const Kind& channels = kKinds[0];
    answer(list(channels, 120));
    refresh(channels);
    runTask(live->toggleFavorite("9"));
    runTask(database->customStatement("UPDATE channels SET logo_url = '' WHERE id = '8'"));

    QJsonArray records = QJsonDocument::fromJson(list(channels, 200)).array();
    records[2] = QJsonObject{{"stream_id", 3}, {"name", "Renommée 3"}, {"category_id", "1"}};
    // Two records for one id, changed then as stored, and as stored then changed.
    records.append(QJsonObject{{"stream_id", 5}, {"name", "Nom 5"}, {"category_id", "1"}});
    records[4] = QJsonObject{{"stream_id", 5}, {"name", "Nouveau 5"}, {"category_id", "1"}};
    records.append(QJsonObject{{"stream_id", 6}, {"name", "Dernier 6"}, {"category_id", "1"}});
    answer(json(records));
    // Channel 7 is written elsewhere once the refresh has read the stored rows and staged its first chunk.
    const std::shared_ptr<RefreshProgress> progress = live->refreshProgress();
    bool started = false;
    std::shared_ptr<TaskOutcome<void>> between;
    QObject::connect(progress.get(), &RefreshProgress::changed, progress.get(), [&] {
        if (progress->value().stored < 0) started = true;
        else if (started && !between)
            between = startTask(database->live().upsertChannels(
                {ChannelsCompanion::insert("7", "Écrite pendant", "http://ailleurs/7", "2")}));
    });
    const auto refreshing = startTask(live->refreshChannels(std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return refreshing->done; }));
    QObject::disconnect(progress.get(), &RefreshProgress::changed, progress.get(), nullptr);
    ASSERT_FALSE(refreshing->error);
    ASSERT_TRUE(between && between->done && !between->error);

    const QStringList rows = stored(channels);
    ASSERT_EQ(rows.size(), 200);
    EXPECT_TRUE(rows.contains("3=Renommée 3"));
    EXPECT_TRUE(rows.contains("5=Nom 5"));
    EXPECT_TRUE(rows.contains("6=Dernier 6"));
    EXPECT_TRUE(rows.contains("7=Nom 7"));
    EXPECT_TRUE(rows.contains("200=Nom 200"));
    const auto seven = runTask(database->customSelect("SELECT stream_url, category_id FROM channels WHERE id = '7'"));
    EXPECT_EQ(seven.front().readString("category_id"), "1");
    EXPECT_NE(seven.front().readString("stream_url"), "http://ailleurs/7");
    EXPECT_TRUE(runTask(database->customSelect("SELECT 1 FROM channels WHERE id = '8' AND logo_url IS NULL")).size() ==
                1);
    EXPECT_EQ(runTask(database->live().watchFavoriteChannels().first()).size(), 1);
    EXPECT_EQ(runTask(live->searchChannels("Renommée")).size(), 1);
}

// A long live write fails on the worker partway (a full disk would fail the same way): a first load leaves the
// table empty and a refresh over stored channels leaves them as they were; the next refresh writes its own
// answer, nothing of the failed one.
TEST_F(CatalogueRefreshTest, ALongLiveWriteThatFailsPartwayLeavesTheChannelsAsTheyWere) {
    useXtream();
    stageLiveIn(50);
    const Kind& channels = kKinds[0];
    const auto staged = [this] {
        return runTask(database->transaction([](DatabaseConnection& c) -> qint64 {
            if (c.select("SELECT 1 FROM sqlite_temp_master WHERE name = 'incoming_channels'").empty()) return 0;
            return c.select("SELECT COUNT(*) AS n FROM temp.incoming_channels").front().readInt("n");
        }));
    };
    for (const bool firstLoad : {true, false}) {
        SCOPED_TRACE(firstLoad ? "a first load" : "over stored channels");
        runTask(database->customStatement("DELETE FROM channels"));
        if (!firstLoad) {
            answer(list(channels, 120));
            refresh(channels);
            runTask(live->toggleFavorite("7"));
        }
        const QStringList before = stored(channels);
        ASSERT_EQ(before.size(), firstLoad ? 0 : 120);

        runTask(database->customStatement("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON main.channels "
                                          "WHEN NEW.id = '2130' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        QJsonArray records;
        for (int i = 2001; i <= 4600; ++i)
            records.append(QJsonObject{{"stream_id", i}, {"name", QString("Autre %1").arg(i)}, {"category_id", "1"}});
        answer(json(records));
        EXPECT_ANY_THROW(refresh(channels));
        EXPECT_EQ(stored(channels), before);
        EXPECT_EQ(staged(), 0) << "the staged rows were left behind";
        EXPECT_TRUE(runTask(live->searchChannels("Autre")).isEmpty());

        runTask(database->customStatement("DROP TRIGGER temp.fail_write"));
        refresh(channels);
        // The whole list no longer names the 120 channels before it: they go, but for the favourite.
        EXPECT_EQ(stored(channels).size(), firstLoad ? 2600 : 2601);
        EXPECT_EQ(runTask(live->searchChannels("Autre 4600")).size(), 1);
        const auto favourites = runTask(database->live().watchFavoriteChannels().first());
        EXPECT_EQ(favourites.size(), firstLoad ? 0 : 1);
    }
}

// A long playlist is written a chunk at a time, each chunk's channels made from the client's entries as it is
// written: an address listed twice, in two chunks, is still one channel where it was first listed, with the
// fields of its last entry, and the same playlist again writes nothing.
TEST_F(CatalogueRefreshTest, ALongPlaylistMadeAChunkAtATimeKeepsOneChannelPerAddress) {
    stageLiveIn(20);
    QByteArray playlist = "#EXTM3U\n";
    for (int i = 1; i <= 130; ++i) {
        // Entries 101 to 130 list again the addresses of entries 1 to 30, under other names and groups.
        const int address = i > 100 ? i - 100 : i;
        playlist += "#EXTINF:-1 group-title=\"" +
                    QByteArray(i > 100 ? "Rediff"
                               : i % 2 ? "Impairs"
                                       : "Pairs") +
                    "\",Entrée " + QByteArray::number(i) + "\nhttp://127.0.0.1/live/" + QByteArray::number(address) +
                    ".ts\n";
    }
    server.http().route("GET", "/playlist.m3u", TestResponse::text(playlist, 200, "audio/x-mpegurl"));
    useProfile("m3u", server.baseUrl() + "/playlist.m3u", "", "", "");
    const QList<Category> categories = runTask(live->getCategories());
    ASSERT_EQ(categories.size(), 3);
    refresh(kKinds[0]);

    QMap<QString, QString> nameOf;
    QMap<QString, QString> categoryOf;
    for (const SqlRow& row : runTask(database->customSelect("SELECT id, name, category_id FROM channels"))) {
        nameOf.insert(row.readString("id"), row.readString("name"));
        categoryOf.insert(row.readString("id"), row.readString("category_id"));
    }
    ASSERT_EQ(nameOf.size(), 100);
    for (const int address : {1, 30, 31, 100}) {
        const QString id = QString::number(stringHash30(QStringLiteral("http://127.0.0.1/live/%1.ts").arg(address)));
        SCOPED_TRACE(address);
        EXPECT_EQ(nameOf.value(id), QStringLiteral("Entrée %1").arg(address <= 30 ? address + 100 : address));
        EXPECT_EQ(categoryOf.value(id), address <= 30 ? "2" : address % 2 ? "0" : "1");
    }

    auto counter = std::make_shared<WriteCounter>(tables::channels);
    database->addWatcher(counter);
    providers->invalidate(); // downloaded and read again: the same records
    refresh(kKinds[0]);
    EXPECT_EQ(counter->writes, 0);
}
