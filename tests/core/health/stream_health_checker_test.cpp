/*
 * Judges streams as online, slow or offline from a very small request, and checks how the verdicts
 * are cached, stored and gathered in batches. The checker talks to local servers, while a fake
 * clock supplies its time, so latency and cache age change only when a test or a server's handler
 * moves that clock. Verdicts are kept under the channel id, not the address, so a test that wants
 * a new request needs a new id or an expired entry. Batch tests give the servers the same clock,
 * which holds delayed answers back until the test lets them go.
 */
#include "core/providers/provider_profile_source.h"
#include "core/services/stream_health_checker.h"
#include "core/catalogue/channel.h"
#include "platform/preferences_store.h"

#include "support/fake_clock.h"
#include "support/flood_server.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The order of the members matters: the preferences need the directory's path, and the checker
// needs the preferences and the clock. They are destroyed in reverse, so the directory outlasts
// the checker that works on files inside it.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>(dir.filePath("prefs.json"));
    StreamHealthChecker checker{prefs, clock};
};

// Gives the checker one fixed account, handed out as a copy at each request.
class FixedProfile : public ProviderProfileSource {
public:
    explicit FixedProfile(ProviderProfile p) : profile(std::move(p)) {}
    QCoro::Task<ProviderProfile> requireActiveProfile() override { co_return profile; }
    ProviderProfile profile;
};

} // namespace

TEST(StreamHealthChecker, JudgesAnswersByCodeAndTime) {
    Fixture f;
    TestHttpServer server;
    server.route("HEAD", "/fast", TestResponse::withStatus(206));
    // The slow server lets the stopwatch's clock run past the threshold before it answers.
    server.route("HEAD", "/slow", [&](const RecordedRequest&) {
        f.clock->advance(3500ms);
        return TestResponse::withStatus(200);
    });
    // The empty method matches HEAD as well as the request that follows it, so both are answered
    // with 404.
    server.route("", "/gone", TestResponse::withStatus(404));
    server.route("HEAD", "/nohead", TestResponse::withStatus(405));
    server.route("GET", "/nohead", [&](const RecordedRequest&) {
        f.clock->advance(3200ms); // slow only when counted from the first request
        return TestResponse::endless("ts-bytes").header("Content-Type", "video/mp2t");
    });
    ASSERT_TRUE(server.listen());

    struct Case {
        const char* path;
        StreamHealthStatus status;
        int requests;
    };
    // A refused HEAD is not yet a verdict, because some servers reject the method itself. A second
    // request follows, hence two for /gone and /nohead, while a good HEAD settles it with one.
    const std::vector<Case> cases{{"/fast", StreamHealthStatus::online, 1},
                                  {"/slow", StreamHealthStatus::slow, 1},
                                  {"/gone", StreamHealthStatus::offline, 2},
                                  {"/nohead", StreamHealthStatus::slow, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto health = runTask(f.checker.checkStream(c.path, server.url(c.path).toString()));
        EXPECT_EQ(health.status, c.status);
        // The slow handlers move the clock during the check, so this equality shows that the time
        // is taken after the answer and not at the start.
        EXPECT_EQ(health.checkedAt, f.clock->now());
        EXPECT_EQ(server.requestCount(c.path), c.requests);
        // The server records requests of all paths in one list, so the first one of this case is
        // found by counting back from the end. For /gone the list holds 4 requests, 2 of them its
        // own, which gives index 2.
        const auto first = server.requests().at(server.requests().size() - c.requests);
        EXPECT_EQ(first.method, "HEAD");
        // The range asks for a single byte, so a server that honours it sends next to no data.
        EXPECT_EQ(first.header("Range"), "bytes=0-0");
    }
    // The endless GET answer was dropped after its head.
    EXPECT_TRUE(spinUntil([&] { return server.openConnections() == 0; }));

    // A second check within a day asks nothing.
    const int before = int(server.requests().size());
    EXPECT_EQ(runTask(f.checker.checkStream("/fast", server.url("/fast").toString())).status,
              StreamHealthStatus::online);
    EXPECT_EQ(server.requests().size(), before);
    // After a day the result is gone.
    f.clock->advance(25h);
    EXPECT_FALSE(f.checker.getCached("/fast"));
}

// The check reads only the head of a stream; a busy UI thread between the head and the abort must not let the
// body that follows pile up unread.
TEST(StreamHealthChecker, AStreamsBodyIsNotHeldWhileTheCheckIsBusy) {
    Fixture f;
    // The body is 512 MiB, far more than the 16 MiB allowed at the end, so a client that went on
    // reading would be noticed.
    FloodServer stream(false, qint64(512) << 20, 64 * 1024);
    // Refusing HEAD pushes the checker on to the request whose answer has a body.
    stream.refusingHead();
    const auto outcome = startTask(f.checker.checkStream("1", stream.url().toString()));
    ASSERT_TRUE(spinUntil([&] { return stream.flooding() || outcome->done; }, 10s));
    // This blocks the thread that runs the check, so it cannot abort while the stream keeps
    // coming. It has to be real time, since moving the fake clock would not let any data pile up.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }, 10s));
    EXPECT_TRUE(spinUntil([&] { return stream.finished(); }, 10s));
    // Some data gets through before the abort, so the test sets an upper limit instead of asking
    // for none.
    EXPECT_LT(stream.written(), qint64(16) << 20);
}

TEST(StreamHealthChecker, RestoresCredentialsOnlyForTheActiveServer) {
    Fixture f;
    TestHttpServer server;
    server.setFallback([](const RecordedRequest&) { return TestResponse::withStatus(206); });
    ASSERT_TRUE(server.listen());
    f.checker.setProfileSource(std::make_shared<FixedProfile>(ProviderProfile{1, server.baseUrl(), "ann", "s3cret"}));

    // The two marks are filled in order, the first with the user name and the second with the
    // password.
    runTask(f.checker.checkStream("1", server.baseUrl() + "/live/{cred}/{cred}/7.ts"));
    EXPECT_EQ(server.lastRequest()->path, "/live/ann/s3cret/7.ts");

    TestHttpServer other;
    other.setFallback([](const RecordedRequest&) { return TestResponse::withStatus(206); });
    ASSERT_TRUE(other.listen());
    // The same path on another port belongs to another server, so the password must not go there.
    // The new id matters as well: with "1" the cached verdict would answer and no request would be
    // sent.
    runTask(f.checker.checkStream("2", other.baseUrl() + "/live/{cred}/{cred}/7.ts"));
    EXPECT_FALSE(other.lastRequest()->target.contains("s3cret"));
}

TEST(StreamHealthChecker, BatchKeepsTenInFlight) {
    Fixture f;
    // One server per channel: the network stack queues requests to one host itself, which would hide the limit.
    std::vector<std::unique_ptr<TestHttpServer>> servers;
    QList<Channel> channels;
    int received = 0;
    int maxInFlight = 0;
    std::vector<int> progress;
    for (int i = 0; i < 25; ++i) {
        auto server = std::make_unique<TestHttpServer>();
        // Ties the delay of the answers to the fake clock, so that a request stays in flight until
        // the test moves time.
        server->setClock(f.clock);
        server->route("HEAD", "/s.ts", [&](const RecordedRequest&) {
            ++received;
            // Progress grows by one for each finished check, so arrivals minus its size is the
            // number in flight, this request included.
            maxInFlight = std::max(maxInFlight, received - int(progress.size()));
            return TestResponse::withStatus(206).after(100ms);
        });
        ASSERT_TRUE(server->listen());
        channels.append(Channel{.id = QString::number(i), .streamUrl = server->url("/s.ts").toString()});
        // The move comes last because the address is still read from the server in the line
        // before.
        servers.push_back(std::move(server));
    }

    std::optional<QHash<QString, StreamHealthStatus>> result;
    // The closure stays in a named variable because the coroutine reads its captures through it
    // after each pause; a temporary would be gone by then.
    auto batch = [&]() -> QCoro::Task<> {
        result = co_await f.checker.batchCheck(channels, [&](int done, int total, const QString&, StreamHealthStatus) {
            EXPECT_EQ(total, 25);
            progress.push_back(done);
        });
    };
    auto task = batch();
    ASSERT_TRUE(spinUntil([&] { return received == 10; }));
    // Ten arrivals alone do not prove a limit, so an eleventh gets some time to show up.
    drainEvents(20);
    EXPECT_EQ(received, 10);
    // The clock moves only once every request in flight has reached its server, and again only after an
    // answer came back, so a slow machine cannot age the answers still on their way into "slow".
    for (int round = 0; round < 50 && !result; ++round) {
        const size_t before = progress.size();
        // Waits until the free places are filled again: ten, or what is left near the end. With 20
        // done that is min(10, 5) = 5.
        spinUntil([&] { return received - int(progress.size()) == std::min(10, 25 - int(progress.size())); }, 5s);
        f.clock->advance(100ms);
        spinUntil([&] { return result.has_value() || progress.size() > before; }, 5s);
        drainEvents();
    }
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->size(), 25);
    EXPECT_EQ(progress.size(), 25u);
    EXPECT_EQ(progress.back(), 25);
    EXPECT_EQ(received, 25);
    EXPECT_EQ(maxInFlight, 10);
    EXPECT_EQ(result->value("3"), StreamHealthStatus::online);
}

TEST(StreamHealthChecker, BatchFailsOnlyOnceEveryCheckHasEnded) {
    Fixture f;
    TestHttpServer server;
    server.setClock(f.clock);
    server.route("HEAD", "/0.ts", TestResponse::withStatus(206));
    server.setFallback([](const RecordedRequest&) { return TestResponse::withStatus(206).after(100ms); });
    ASSERT_TRUE(server.listen());
    QList<Channel> channels;
    for (int i = 0; i < 4; ++i)
        channels.append(
            Channel{.id = QString::number(i), .streamUrl = server.url(QString("/%1.ts").arg(i)).toString()});

    int reports = 0;
    // The callback throws at its first report, which comes from /0.ts, the one channel that
    // answers without waiting for the clock.
    const auto batch = startTask(f.checker.batchCheck(channels, [&](int, int, const QString&, StreamHealthStatus) {
        ++reports;
        throw std::runtime_error("progress view gone");
    }));
    ASSERT_TRUE(spinUntil([&] { return reports == 1 && server.requestCount() == 4; }));
    drainEvents(20);
    EXPECT_FALSE(batch->done) << "three checks are still under way";

    f.clock->advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return batch->done; }));
    EXPECT_TRUE(errorOf<std::runtime_error>(*batch));
    // After the failure no further progress is reported, yet the other three checks finish and
    // their verdicts are cached.
    EXPECT_EQ(reports, 1);
    for (const QString id : {"1", "2", "3"}) EXPECT_TRUE(f.checker.getCached(id)) << id.toStdString();
}

TEST(StreamHealthChecker, LoadsOnlyValidRecentEntries) {
    Fixture f;
    const QDateTime now = f.clock->now();
    // Milliseconds are written out so that a time read back equals the one stored.
    const auto iso = [](const QDateTime& t) { return t.toString(Qt::ISODateWithMs); };
    // Only the first two entries may load. A status number outside the known ones, a time that is
    // missing or cannot be read, and an age of 25 hours each drop their own entry without harming
    // the others.
    QJsonObject stored{
        {"good", QJsonObject{{"s", 2}, {"ms", 120}, {"t", iso(now.addSecs(-3600))}}},
        {"noms", QJsonObject{{"s", 4}, {"t", iso(now.addSecs(-60))}}},
        {"badstatus", QJsonObject{{"s", 7}, {"ms", 1}, {"t", iso(now)}}},
        {"badtime", QJsonObject{{"s", 2}, {"ms", 1}, {"t", "yesterday"}}},
        {"notime", QJsonObject{{"s", 2}}},
        {"old", QJsonObject{{"s", 2}, {"ms", 1}, {"t", iso(now.addSecs(-25 * 3600))}}},
    };
    f.prefs->setString("stream_health_cache", QString::fromUtf8(QJsonDocument(stored).toJson()));
    runTask(f.checker.loadFromPrefs());

    EXPECT_EQ(f.checker.allCached().size(), 2);
    EXPECT_EQ(f.checker.getCached("good"), (StreamHealth{StreamHealthStatus::online, 120, now.addSecs(-3600)}));
    // A missing latency is allowed and stays empty; it must not turn into 0, which would read as
    // an instant answer.
    EXPECT_EQ(f.checker.getCached("noms")->latencyMs, std::nullopt);

    // Saving and loading again gives the same cache.
    runTask(f.checker._saveToPrefs());
    // The second checker starts with an empty cache, so whatever it holds after loading came from
    // the stored text.
    StreamHealthChecker again(f.prefs, f.clock);
    runTask(again.loadFromPrefs());
    EXPECT_EQ(again.allCached(), f.checker.allCached());
}

TEST(StreamHealthChecker, BrokenStoredTextLoadsNothing) {
    Fixture f;
    // Text that is not JSON must count as an empty cache and not make loading fail.
    f.prefs->setString("stream_health_cache", "{not json");
    runTask(f.checker.loadFromPrefs());
    EXPECT_TRUE(f.checker.allCached().isEmpty());
    EXPECT_EQ(toString(StreamHealthStatus::slow), "StreamHealthStatus.slow");
}
