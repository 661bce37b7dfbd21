/*
 * Checks the short programme guide from the provider's HTTP answer to the cached rows, and the
 * clock rules of a programme. The fixture joins a database, secure storage and an HTTP client to a
 * fake local server, so a fetch runs through the active profile, the request, the decoding and the
 * cache. Its tests prepare the server's answer, the profile or the cached rows, then fetch, then
 * look at the programmes, the recorded request and the stored rows. The guide address and the
 * progress arithmetic are tested on plain values, without the fixture.
 */
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/security/secure_storage.h"
#include "features/epg/data/epg_local_datasource.h"
#include "features/epg/data/epg_remote_datasource.h"
#include "features/epg/data/epg_repository_impl.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/fake_provider_server.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Makes GoogleTest print a QString as text in failure messages. It has to stand outside the
// unnamed namespace below, because the lookup goes by argument type and searches the global
// namespace, where QString lives.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives a local-time value, which is also the form a decoded programme is expected to have.
QDateTime at(qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs); }

QByteArray answerWith(const QJsonArray& listings) {
    return QJsonDocument(QJsonObject{{"epg_listings", listings}}).toJson(QJsonDocument::Compact);
}

// The default times are 45 minutes apart (2700 s). Passing Undefined leaves the key out, while
// Null writes a JSON null, so a test can tell a missing member from an empty one.
QJsonObject listing(const QJsonValue& title, const QJsonValue& start = "1765738800",
                    const QJsonValue& stop = "1765741500") {
    QJsonObject o{{"title", title}};
    if (!start.isUndefined()) o.insert("start_timestamp", start);
    if (!stop.isUndefined()) o.insert("stop_timestamp", stop);
    return o;
}

class EpgData : public ::testing::Test {
protected:
    // The order matters: the server must listen before its base URL is stored in the profile, and
    // the new profile's id is needed to file the password and to mark the profile active. The
    // database row holds a marker where the password would be; the password itself goes to the
    // secure storage, where the provider looks it up.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.listen());
        database =
            std::make_shared<AppDatabase>(std::make_shared<FakeClock>(), [this] { return dir.filePath("epg.db"); });
        const qint64 id = runTask(database->providerProfiles().insertProfile(ProfilesCompanion::insert(
            "Maison", server.baseUrl(), server.username, ActiveProfileProvider::kSecuredMarker)));
        runTask(storage->saveProfilePassword(id, server.password));
        preferences->setInt("active_profile_id", int(id));
        remote = std::make_shared<EpgRemoteDatasource>(
            NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{}),
            std::make_shared<ActiveProfileProvider>(database, preferences, storage));
        repository = std::make_shared<EpgRepositoryImpl>(remote, std::make_shared<EpgLocalDatasource>(database));
    }

    // Replaces what the fake server says on the guide's address. A test that does not call it gets
    // the server's own answer, a single programme called Journal.
    void answer(const QByteArray& body, int status = 200, const QByteArray& type = "application/json") {
        server.http().route("GET", "/player_api.php", TestResponse::text(body, status, type));
    }
    // The limit is sent to the provider and not applied again to the answer: tests below keep the
    // default of 2 and still receive more programmes.
    QList<EpgProgram> fetch(const QString& channel = "tf1", int limit = 2) {
        return runTask(repository->getShortEpg(channel, limit));
    }
    QStringList titles(const QList<EpgProgram>& programs) {
        QStringList out;
        for (const auto& p : programs) out << p.title;
        return out;
    }
    // The cached rows as "channel:title", in insertion order.
    QStringList cached() {
        QStringList out;
        for (const auto& row : runTask(database->selectAll<EpgProgramData>())) out << row.channelId + ":" + row.title;
        return out;
    }
    // Writes through the same replace operation as a fetch, so a second call for one channel drops
    // the rows of the first. The times are arbitrary, as the tests compare channel and title.
    void cache(const QString& channel, const QStringList& rowTitles) {
        QList<EpgProgram> programs;
        for (const auto& t : rowTitles) programs.append({channel, t, std::nullopt, at(1000), at(2000)});
        runTask(EpgLocalDatasource(database).replaceChannelEpg(channel, programs));
    }

    // Members are destroyed in reverse order, so the folder, declared first, is removed after the
    // database handle below it has been released.
    QTemporaryDir dir;
    FakeProviderServer server;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<SecureStorage> storage = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<EpgRemoteDatasource> remote;
    std::shared_ptr<EpgRepository> repository;
};

} // namespace

TEST_F(EpgData, ProviderAnswerIsDecodedAndCachedUnderTheChannel) {
    const auto programs = fetch("tf1", 2);
    ASSERT_EQ(programs.size(), 1);
    EXPECT_EQ(programs[0],
              (EpgProgram{"tf1", "Journal", QString("Le journal du soir"), at(1765738800), at(1765741500)}));
    // Needs its own check: QDateTime compares instants, so the equality above would also hold for
    // a UTC value.
    EXPECT_EQ(programs[0].startTime.timeSpec(), Qt::LocalTime);

    const auto request = server.http().lastRequest("/player_api.php");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query.queryItemValue("action"), "get_short_epg");
    EXPECT_EQ(request->query.queryItemValue("stream_id"), "tf1");
    EXPECT_EQ(request->query.queryItemValue("limit"), "2");
    EXPECT_EQ(request->query.queryItemValue("password"), server.password);
    // The fetch must store what it returns, under the channel id it was asked for.
    EXPECT_EQ(cached(), QStringList({"tf1:Journal"}));
}

TEST(EpgShortGuideAddress, OnlyAServerWithThePanelApiIsAsked) {
    const QString epg = "action=get_short_epg&stream_id=42&limit=10";
    // The expected address is rebuilt from the root of the server: /sub/get.php leads to
    // /player_api.php, and parameters such as type and output are dropped. A password kept apart
    // is percent-encoded, so "p w" becomes p%20w. A playlist needs both a user name and a password
    // to count as a panel's, so a token or a name alone asks nothing. The FastOGT case has both
    // and is still refused by its type.
    const struct {
        const char* what;
        const char* type;
        QString url;
        QString username, password;
        QString expected; // empty: no request
    } cases[] = {
        {"an Xtream Codes profile", "xtream", "http://panel.test:8080", "u", "p",
         "http://panel.test:8080/player_api.php?username=u&password=p&" + epg},
        {"the panel's own playlist, its secret kept apart", "m3u",
         "http://panel.test:8080/get.php?username=u&password={cred}&type=m3u_plus", "u", "p w",
         "http://panel.test:8080/player_api.php?username=u&password=p%20w&" + epg},
        {"the panel's own playlist, written whole", "m3u",
         "https://panel.test/sub/get.php?username=u&password=p&output=ts", "", "",
         "https://panel.test/player_api.php?username=u&password=p&" + epg},
        {"a plain playlist file", "m3u", "http://cdn.test/lists/tv.m3u", "", "", ""},
        {"a playlist behind a token", "m3u", "http://cdn.test/get.php?token={cred}", "", "t", ""},
        {"a playlist with a user name only", "m3u", "http://cdn.test/get.php?username=u", "u", "", ""},
        {"a Stalker portal", "stalker", "http://portal.test/stalker_portal/c/", "", "", ""},
        {"a FastOGT server", "fastogt", "http://fast.test:8000", "u", "p", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileData profile;
        profile.profileType = c.type;
        profile.url = c.url;
        profile.username = c.username;
        profile.password = c.password;
        // The stream sits on the profile's own server with a usable number, 42, so an empty result
        // can't be blamed on the stream address.
        const QString stream =
            QUrl(c.url).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString() + "/live/{cred}/{cred}/42.ts";
        const std::optional<QUrl> address = EpgRemoteDatasource::shortEpgAddress(profile, "42", stream, 10);
        EXPECT_EQ(address ? address->toString(QUrl::FullyEncoded) : QString(), c.expected);
    }
}

TEST_F(EpgData, APlaylistProfileAsksItsPanelsApiOrNothing) {
    // Adds a second kind of profile and makes it the active one, both in the preferences and in
    // the table. The channel is stored too, because a playlist profile takes the stream number
    // from the stored address.
    const auto activate = [&](const QString& url, const QString& username) {
        const qint64 id = runTask(database->providerProfiles().insertProfile(ProfilesCompanion::insert(
            "Liste", url, username, ActiveProfileProvider::kSecuredMarker, QStringLiteral("m3u"))));
        runTask(storage->saveProfilePassword(id, server.password));
        preferences->setInt("active_profile_id", int(id));
        runTask(database->providerProfiles().setActiveProfile(id));
        runTask(database->live().upsertChannels(
            {ChannelsCompanion::insert("tf1", "TF1", server.baseUrl() + "/live/{cred}/{cred}/1.ts", "0")}));
    };
    // The panel answers its playlist address with the whole playlist, whatever else the query asks.
    server.http().route("GET", "/get.php", TestResponse::text(QByteArray(64 * 1024, '#')));

    activate(server.baseUrl() + "/get.php?username=" + server.username + "&password={cred}&type=m3u_plus",
             server.username);
    EXPECT_EQ(titles(fetch("tf1", 10)), QStringList({"Journal"}));
    const auto request = server.http().lastRequest("/player_api.php");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query.queryItemValue("username"), server.username);
    EXPECT_EQ(request->query.queryItemValue("password"), server.password);
    EXPECT_EQ(request->query.queryItemValue("action"), "get_short_epg");

    // Forgets the requests of the first profile, so the count of zero below concerns the plain
    // playlist.
    server.http().clearRequests();
    activate(server.baseUrl() + "/tv.m3u", "");
    EXPECT_TRUE(fetch("tf1", 10).isEmpty());
    EXPECT_EQ(server.http().requests().size(), 0) << "a plain playlist has no guide to ask";
}

// A playlist's channel ids are hashes of the addresses, which a panel reads as numbers of other channels of its
// own: the guide asks by the number the panel wrote in the address, or asks nothing.
TEST_F(EpgData, APanelPlaylistAsksTheGuideByTheNumberInTheStreamAddress) {
    const qint64 id = runTask(database->providerProfiles().insertProfile(ProfilesCompanion::insert(
        "Liste", server.baseUrl() + "/get.php?username=" + server.username + "&password={cred}&type=m3u_plus",
        server.username, ActiveProfileProvider::kSecuredMarker, QStringLiteral("m3u"))));
    runTask(storage->saveProfilePassword(id, server.password));
    preferences->setInt("active_profile_id", int(id));
    runTask(database->providerProfiles().setActiveProfile(id));

    const QString base = server.baseUrl();
    const QString account = server.username + "/" + server.password;
    // In a stored address {cred}/{cred} stands for user name and password. A number is accepted
    // behind /live/ or directly at the root, with or without an extension, and with the real
    // account written out. Another account, another server, another path or a signed number must
    // lead to no request, since the number would not surely name a channel of this panel.
    const struct {
        const char* what;
        QString address;  // empty: no such channel stored
        QString streamId; // empty: nothing asked
    } cases[] = {
        {"a live stream as stored", base + "/live/{cred}/{cred}/68460.ts", "68460"},
        {"the short form", base + "/{cred}/{cred}/15511", "15511"},
        {"the short form with a container", base + "/{cred}/{cred}/77.m3u8", "77"},
        {"the account written out", base + "/live/" + account + "/42.m3u8", "42"},
        {"a query behind the file", base + "/live/{cred}/{cred}/43.ts?e=1", "43"},
        {"no number", base + "/live/{cred}/{cred}/news.ts", ""},
        {"a number with a sign", base + "/live/{cred}/{cred}/-5.ts", ""},
        {"a movie", base + "/movie/{cred}/{cred}/44.mp4", ""},
        {"another path of the panel", base + "/hls/channel/45.m3u8", ""},
        {"another account's stream", base + "/live/autre/compte/46.ts", ""},
        {"another server", "http://elsewhere.test/live/{cred}/{cred}/47.ts", ""},
        {"a channel not stored", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // With a new id for each case, a stream number cannot come from the row of an earlier
        // case. The twelfth, c12, is not stored at all.
        SCOPED_TRACE(c.what);
        // The app's own id, as a playlist's channels have, which is no number the panel knows.
        const QString channel = "c" + QString::number(++n);
        if (!c.address.isEmpty())
            runTask(database->live().upsertChannels({ChannelsCompanion::insert(channel, "Chaîne", c.address, "0")}));
        // Without this, lastRequest would find the request of an earlier case and hide that
        // nothing was asked.
        server.http().clearRequests();
        const auto programs = fetch(channel, 10);
        const auto request = server.http().lastRequest("/player_api.php");
        if (c.streamId.isEmpty()) {
            EXPECT_FALSE(request);
            EXPECT_TRUE(programs.isEmpty());
            continue;
        }
        ASSERT_TRUE(request);
        EXPECT_EQ(request->query.queryItemValue("stream_id"), c.streamId);
        ASSERT_EQ(programs.size(), 1);
        EXPECT_EQ(programs[0].channelId, channel) << "shown and kept under the app's own id";
    }
}

TEST_F(EpgData, TimestampsAndFieldTypesDecideWhichListingsStay) {
    // A time may be a whole number or a text holding one, negative included. The widest value
    // accepted is 8,640,000,000,000 s, which is 100,000,000 days either side of 1970; one second
    // more is dropped. The "widest" listing ends before it starts and stays, so the order of the
    // two times is not a reason to refuse. One bad time or a title that is not text drops its own
    // listing and leaves the others.
    const QJsonArray listings{
        listing("text", "1765738800"),
        listing("integer", 1765738800),
        listing("negative", "-3600"),
        listing("widest", "8640000000000", "-8640000000000"),
        listing("null stop", "1765738800", QJsonValue::Null),
        listing("no start", QJsonValue::Undefined),
        listing("garbage", "20h00"),
        listing("fraction", 1765738800.5),
        listing("boolean", true),
        listing("empty text", ""),
        listing("beyond range", "8640000000001"),
        listing("beyond int64", "99999999999999999999"),
        listing(42),
        listing(QJsonArray{"a"}),
    };
    answer(answerWith(listings));
    const auto programs = fetch();
    EXPECT_EQ(titles(programs), QStringList({"text", "integer", "negative", "widest"}));
    ASSERT_EQ(programs.size(), 4);
    // The text and the integer form of the same second must give the same instant.
    EXPECT_EQ(programs[0].startTime, programs[1].startTime);
    EXPECT_EQ(programs[2].startTime.toSecsSinceEpoch(), -3600);
    EXPECT_EQ(programs[3].endTime.toMSecsSinceEpoch(), -8'640'000'000'000'000LL);
}

TEST_F(EpgData, TitlesAndDescriptionsDecodeStrictlyOrStayRaw) {
    // The same text is given as title and as description, since both follow the same rules apart
    // from empty text: an empty title is kept, while an empty description becomes nullopt.
    struct Case {
        QString given;
        QString title;
        std::optional<QString> description;
    };
    const QString emoji = QString::fromUtf8("Téléfoot ⚽ 🏆");
    // A text counts as Base64 when it decodes completely and the bytes are valid UTF-8; otherwise
    // it stays as written. "Cine" and "Info" use the Base64 alphabet but give broken UTF-8, so
    // they remain words. HTML entities are resolved in a single pass: "&amp;lt;" becomes "&lt;"
    // and goes no further.
    const std::vector<Case> cases{
        {"Sm91cm5hbA==", "Journal", QString("Journal")},
        {QString::fromLatin1(emoji.toUtf8().toBase64()), emoji, emoji},
        {"Cine", "Cine", QString("Cine")},                               // Base64 of invalid UTF-8
        {"Info", "Info", QString("Info")},                               // decodes to a truncated sequence
        {"Journal de 20h", "Journal de 20h", QString("Journal de 20h")}, // not Base64
        {"<b>Film</b>", "<b>Film</b>", QString("<b>Film</b>")},          // markup stays text
        // HTML-escaped inside the Base64, as panels send it: decoded once.
        {QString::fromLatin1(QByteArray("The Wild Garden &amp; friends").toBase64()), "The Wild Garden & friends",
         QString("The Wild Garden & friends")},
        {"R&amp;B &amp;lt;live&amp;gt;", "R&B &lt;live&gt;", QString("R&B &lt;live&gt;")},
        {"A", "A", QString("A")},                               // one character carries no byte
        {"Sm91cm5hbA=", "Sm91cm5hbA=", QString("Sm91cm5hbA=")}, // bad padding
        {"", "", std::nullopt},
        {"77u/", "", std::nullopt}, // only a byte-order mark
    };
    QJsonArray listings;
    for (const auto& c : cases) {
        QJsonObject o = listing(c.given);
        o.insert("description", c.given);
        listings.append(o);
    }
    // The two extra listings follow the table, so they sit at indexes cases.size() and
    // cases.size() + 1. One lacks the description member, the other holds a JSON null, and both
    // must give nullopt.
    listings.append(listing("no description"));
    QJsonObject nullDescription = listing("null description");
    nullDescription.insert("description", QJsonValue::Null);
    listings.append(nullDescription);
    answer(answerWith(listings));

    const auto programs = fetch();
    ASSERT_EQ(programs.size(), int(cases.size()) + 2);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].given.toStdString());
        EXPECT_EQ(programs[int(i)].title, cases[i].title);
        EXPECT_EQ(programs[int(i)].description, cases[i].description);
    }
    EXPECT_EQ(programs[int(cases.size())].description, std::nullopt);
    EXPECT_EQ(programs[int(cases.size()) + 1].description, std::nullopt);
}

TEST_F(EpgData, AnswerShapesEmptyOrFailWithoutTouchingTheCacheOrLoggingTheAddress) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QByteArray type;
        bool fails;
    };
    // A missing or null member, an empty list and an empty body mean "no programmes". A member or
    // an element of the wrong type, an answer that is not an object, and HTML are errors. The last
    // case has a valid body, so its status alone must make it fail.
    const std::vector<Case> cases{
        {"no member", R"({"user_info":{}})", 200, "application/json", false},
        {"null member", R"({"epg_listings":null})", 200, "application/json", false},
        {"empty list", R"({"epg_listings":[]})", 200, "application/json", false},
        {"empty body", "", 200, "application/json", false},
        {"member is an object", R"({"epg_listings":{"0":{}}})", 200, "application/json", true},
        {"member is a string", R"({"epg_listings":"none"})", 200, "application/json", true},
        {"element is no object", R"({"epg_listings":[1]})", 200, "application/json", true},
        {"answer is a list", R"([{"epg_listings":[]}])", 200, "application/json", true},
        {"HTML page", "<html><body>Bienvenue</body></html>", 200, "text/html", true},
        {"server error", R"({"epg_listings":[]})", 500, "application/json", true},
    };
    // Rows for two channels are stored beforehand, to show that neither an empty answer nor a
    // failure removes them.
    cache("tf1", {"kept"});
    cache("m6", {"other"});
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.body, c.status, c.type);
        // Either path may be taken, and each checks that the table expected it: a return for a
        // failing case trips the second expectation, and an exception for a harmless one trips the
        // check in the handler.
        try {
            EXPECT_TRUE(fetch().isEmpty());
            EXPECT_FALSE(c.fails);
        } catch (const std::exception& e) {
            EXPECT_TRUE(c.fails) << e.what();
            EXPECT_FALSE(errorText(e).contains(server.password));
        }
        // Compared after both outcomes. An empty answer in particular must not be treated as a
        // replacement by zero rows.
        EXPECT_EQ(cached(), QStringList({"tf1:kept", "m6:other"}));
    }

    // The profile row still exists, but nothing marks it active, so the fetch must stop with an
    // AuthException. Another type of exception would leave the test and fail it.
    preferences->remove("active_profile_id");
    try {
        fetch();
        ADD_FAILURE() << "fetched without a profile";
    } catch (const AuthException& e) { EXPECT_EQ(e.message(), "Aucun profil actif"); }
    // Read at the end, so it covers the lines from the table's cases and from the fetch without a
    // profile.
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.contains("player_api") || line.contains(server.password)) << line.toStdString();
    }
}

TEST_F(EpgData, AFetchReplacesThatChannelsRowsOnly) {
    // Three old rows for the fetched channel and two for another one, so that a replacement which
    // is too narrow or too wide changes the final count.
    cache("tf1", {"old 1", "old 2", "old 3"});
    cache("m6", {"other 1", "other 2"});
    QJsonArray listings;
    // Back-to-back programmes of one minute: number i starts at 1765738800 + i * 60 and ends 60 s
    // later.
    for (int i = 0; i < 5000; ++i)
        listings.append(listing(QString("p%1").arg(i), 1765738800 + i * 60, 1765738860 + i * 60));
    answer(answerWith(listings));

    const auto programs = fetch("tf1", 5000);
    ASSERT_EQ(programs.size(), 5000);
    EXPECT_EQ(programs.last().title, "p4999");
    const QStringList rows = cached();
    // 5000 new rows plus the two of m6. Keeping the old tf1 rows would give 5005.
    EXPECT_EQ(rows.count(), 5002);
    EXPECT_EQ(rows.filter(QRegularExpression("^m6:")), QStringList({"m6:other 1", "m6:other 2"}));
    EXPECT_FALSE(rows.contains("tf1:old 1"));
    EXPECT_TRUE(rows.contains("tf1:p4999"));
}

TEST(EpgProgram, ProgressAndNowPlayingFollowTheClock) {
    struct Case {
        const char* name;
        // Start and end are in seconds and the current time is in milliseconds, which lets a case
        // fall between two whole seconds.
        qint64 start, end, nowMs;
        double ratio;
        bool playing;
    };
    // Both ends are exclusive for "playing": at the start the ratio is 0 and at the end it is 1,
    // and neither counts. The ratio uses whole elapsed seconds, so 1.9 s into a 3 s programme
    // gives 1/3. A programme without length goes from 0 to 1 once its time has passed, with no
    // division by zero, and one that ends before it starts gives 0 at a moment before its start.
    const std::vector<Case> cases{
        {"before", 100, 200, 99'000, 0.0, false},
        {"at start", 100, 200, 100'000, 0.0, false},
        {"half way", 100, 200, 150'000, 0.5, true},
        {"whole seconds", 100, 103, 101'900, 1.0 / 3.0, true},
        {"at end", 100, 200, 200'000, 1.0, false},
        {"after", 100, 200, 201'000, 1.0, false},
        {"no length, before", 100, 100, 99'000, 0.0, false},
        {"no length, at it", 100, 100, 100'000, 0.0, false},
        {"no length, after", 100, 100, 101'000, 1.0, false},
        {"ends before it starts", 200, 100, 150'000, 0.0, false},
    };
    FakeClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.setNow(QDateTime::fromMSecsSinceEpoch(c.nowMs));
        const EpgProgram p{"1", "t", std::nullopt, at(c.start), at(c.end)};
        EXPECT_DOUBLE_EQ(p.progressRatio(clock), c.ratio);
        EXPECT_EQ(p.isNowPlaying(clock), c.playing);
    }
    // A missing description differs from an empty one. The same instant written in UTC is equal,
    // so its hash must be equal as well, or a hashed container would miss the entry.
    const EpgProgram a{"1", "t", std::nullopt, at(1), at(2)};
    EXPECT_NE(a, (EpgProgram{"1", "t", QString(), at(1), at(2)}));
    EXPECT_EQ(a, (EpgProgram{"1", "t", std::nullopt, at(1).toUTC(), at(2)}));
    EXPECT_EQ(qHash(a), qHash(EpgProgram{"1", "t", std::nullopt, at(1).toUTC(), at(2)}));
}
