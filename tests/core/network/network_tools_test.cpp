/*
 * Checks three groups of network helpers against local servers and a fake clock: a resolver that
 * looks up host names over https and puts the address into plain http links, geolocation with a
 * primary and a fallback source, and a speed test that pings, downloads and samples jitter. The
 * clock is shared between the test and the service under test, so cache ages and transfer speeds
 * come from the steps a test takes and not from real waiting. Fixtures start the servers first and
 * hand their addresses over through DeploymentConfig.
 */
#include "core/network/doh_resolver.h"
#include "core/network/network_module.h"
#include "core/services/geo_service.h"
#include "core/services/speed_test_service.h"
#include "core/services/vpn_detector.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The added authority lets the local https servers pass the certificate check; the clock is the
// one that the test moves.
HttpClientOptions transportFor(const std::shared_ptr<FakeClock>& clock) {
    HttpClientOptions transport;
    transport.clock = clock;
    transport.extraCaCertificates = {TestTls::material().caCertificate};
    return transport;
}

TestResponse dnsAnswer(const QByteArray& records) {
    return TestResponse::text(R"({"Status":0,"Answer":[)" + records + "]}", 200, "application/dns-json");
}

class DohResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listenTls(TestTls::material()));
        server.route("GET", "/dns-query", [](const RecordedRequest& r) {
            const QString name = r.query.queryItemValue("name");
            if (name == "alias.test") return dnsAnswer(R"({"name":"alias.test","type":5,"data":"other.test."})");
            if (name == "odd.test") return dnsAnswer(R"({"type":1,"data":"not-an-address"})");
            return dnsAnswer(
                R"({"type":5,"data":"cdn.test."},{"type":1,"data":"10.1.2.3"},{"type":1,"data":"10.9.9.9"})");
        });
        config.dohResolverUrl = server.url("/dns-query").toString();
        resolver = std::make_unique<DohResolver>(preferences, config, transportFor(clock));
        runTask(resolver->setEnabled(true));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    DeploymentConfig config;
    TestHttpServer server;
    std::unique_ptr<DohResolver> resolver;
};

} // namespace

TEST_F(DohResolverTest, SwitchedOffItSendsNothing) {
    runTask(resolver->setEnabled(false));
    EXPECT_FALSE(resolver->isEnabled());
    EXPECT_EQ(runTask(resolver->transformUrl("http://iptv.test:8080/live/a/b/1.ts")),
              "http://iptv.test:8080/live/a/b/1.ts");
    EXPECT_FALSE(runTask(resolver->resolve("iptv.test")));
    runTask(resolver->warmup({"iptv.test"}));
    EXPECT_EQ(server.requestCount(), 0);
}

// The first link carries a login, a port, an escaped space and a fragment, which must come through
// unchanged around the new host. The four that follow, an https link, a literal address, a text
// that is no link and another scheme, come back as they were and cost no query.
TEST_F(DohResolverTest, RewritesOnlyTheHostOfPlainHttpAddresses) {
    EXPECT_EQ(runTask(resolver->transformUrl("http://user:pw@iptv.test:8080/live/x.ts?token=a%20b#frag")),
              "http://user:pw@10.1.2.3:8080/live/x.ts?token=a%20b#frag");
    const auto asked = server.lastRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->query.queryItemValue("name"), "iptv.test");
    EXPECT_EQ(asked->query.queryItemValue("type"), "A");
    EXPECT_EQ(asked->header("Accept"), "application/dns-json");

    server.clearRequests();
    for (const QString address : {"https://secure.test/stream.m3u8", "http://192.168.1.20:8000/a.ts", "not an address",
                                  "rtmp://iptv.test/live"}) {
        EXPECT_EQ(runTask(resolver->transformUrl(address)), address);
    }
    EXPECT_EQ(server.requestCount(), 0);
}

// A lookup without a usable address isn't remembered: two calls for alias.test make two queries,
// so a passing failure doesn't stick for the ten minutes that a good answer does.
TEST_F(DohResolverTest, OnlyIpv4RecordsAreUsedAndCached) {
    EXPECT_FALSE(runTask(resolver->resolve("alias.test")));
    EXPECT_FALSE(runTask(resolver->resolve("alias.test")));
    EXPECT_EQ(server.requestCount(), 2); // nothing cached
    EXPECT_FALSE(runTask(resolver->resolve("odd.test")));
    EXPECT_EQ(runTask(resolver->transformUrl("http://odd.test/a")), "http://odd.test/a");
}

TEST_F(DohResolverTest, AnswersAreKeptSixHundredSeconds) {
    EXPECT_EQ(runTask(resolver->resolve("iptv.test")), "10.1.2.3");
    clock->advance(599s);
    EXPECT_EQ(runTask(resolver->resolve("iptv.test")), "10.1.2.3");
    EXPECT_EQ(server.requestCount(), 1);
    // The clock now stands at 601 s, one second over the 600, so the third call has to ask again;
    // at 599 s the cache still answered.
    clock->advance(2s);
    EXPECT_EQ(runTask(resolver->resolve("iptv.test")), "10.1.2.3");
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(DohResolverTest, WarmupAsksOncePerHost) {
    runTask(resolver->warmup({"a.test", "a.test", "a.test", "b.test"}));
    EXPECT_EQ(server.requestCount(), 2);
    runTask(resolver->warmup({"a.test"}));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(DohResolverTest, AnUnreachableResolverLeavesTheAddress) {
    // Takes the place of the fixture's route: the connection is dropped without an answer, and the
    // link must come back as it was rather than fail the call.
    server.route("GET", "/dns-query", TestResponse::drop());
    EXPECT_EQ(runTask(resolver->transformUrl("http://iptv.test/a.ts")), "http://iptv.test/a.ts");
    DeploymentConfig plain;
    plain.dohResolverUrl = "http://127.0.0.1:" + QString::number(server.port()) + "/dns-query";
    DohResolver unsafe(preferences, plain, transportFor(clock));
    EXPECT_FALSE(runTask(unsafe.resolve("iptv.test"))); // never asked over plain http
}

// ---- geolocation ---------------------------------------------------------------------------------------

namespace {

// The two sources answer in different shapes. The fallback's reply, set here for the group, nests
// the provider under connection and the proxy flag under security and has a null region; the
// primary's is flat, and a test adds its route when it needs one.
class GeoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(primary.listenTls(TestTls::material()));
        ASSERT_TRUE(fallback.listenTls(TestTls::material()));
        config.geoPrimaryUrl = primary.baseUrl();
        config.geoFallbackUrl = fallback.baseUrl() + "/";
        fallback.route("GET", "/", TestResponse::json(R"({"ip":"5.6.7.8","country":"Belgique","country_code":"BE",
            "city":"Liège","region":null,"connection":{"isp":"Proximus"},"security":{"proxy":true}})"));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    DeploymentConfig config;
    TestHttpServer primary;
    TestHttpServer fallback;
};

const QByteArray kPrimaryAnswer =
    R"({"ip":"1.2.3.4","country_name":"France","country_code":"FR","city":"Lyon","region":"ARA","org":"Free","proxy":false})";

} // namespace

TEST_F(GeoTest, AnswersAreKeptFiveMinutes) {
    primary.route("GET", "/json/", TestResponse::json(kPrimaryAnswer));
    GeoService service(config, transportFor(clock));
    const auto first = runTask(service.getGeoInfo());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->country, "France");
    EXPECT_EQ(first->isp, "Free");
    EXPECT_FALSE(first->isProxy);
    clock->advance(4min + 59s);
    EXPECT_EQ(runTask(service.getGeoInfo()), first);
    EXPECT_EQ(primary.requestCount(), 1);
    // 299 s plus this second is exactly 300, and the answer is fetched again: an entry must be
    // younger than five minutes to be used. Dropping the cache then forces a third request with no
    // time passed.
    clock->advance(1s);
    runTask(service.getGeoInfo());
    EXPECT_EQ(primary.requestCount(), 2);
    service.invalidateCache();
    runTask(service.getGeoInfo());
    EXPECT_EQ(primary.requestCount(), 3);
}

// The 429 sends the first call to the fallback. Ten minutes later that one drops the connection as
// well, and the expired answer is served in place of nothing. The primary's count of 2 shows that
// it was tried again first.
TEST_F(GeoTest, FallsBackThenServesTheStaleAnswer) {
    primary.route("GET", "/json/", TestResponse::json(R"({"error":"rate"})", 429));
    GeoService service(config, transportFor(clock));
    const auto info = runTask(service.getGeoInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->isp, "Proximus");
    EXPECT_TRUE(info->isProxy);
    EXPECT_EQ(info->region, "");
    EXPECT_EQ(info->flagEmoji(), QString::fromUtf8("🇧🇪"));

    fallback.route("GET", "/", TestResponse::drop());
    clock->advance(10min);
    EXPECT_EQ(runTask(service.getGeoInfo()), info);
    EXPECT_EQ(primary.requestCount(), 2);
}

// Wrong types are treated in two ways: a proxy flag written as text counts as false, while a
// number in a text field throws. The service takes such an answer as a failed primary and goes on
// to the fallback. A flag needs a two-letter code, in capitals or not; FRA gives none.
TEST_F(GeoTest, ReadsOnlyRealBooleansAndRealTexts) {
    GeoIpInfo textProxy = GeoIpInfo::fromJson(QJsonDocument::fromJson(R"({"proxy":"true"})").object());
    EXPECT_FALSE(textProxy.isProxy);
    EXPECT_THROW(GeoIpInfo::fromJson(QJsonDocument::fromJson(R"({"city":12})").object()), std::invalid_argument);
    EXPECT_EQ(GeoIpInfo{.countryCode = "fr"}.flagEmoji(), QString::fromUtf8("🇫🇷"));
    EXPECT_EQ(GeoIpInfo{.countryCode = ""}.flagEmoji(), "");
    EXPECT_EQ(GeoIpInfo{.countryCode = "FRA"}.flagEmoji(), "");

    // A primary answer with a wrong field type goes to the fallback.
    primary.route("GET", "/json/", TestResponse::json(R"({"ip":1})"));
    GeoService service(config, transportFor(clock));
    EXPECT_EQ(runTask(service.getGeoInfo())->ip, "5.6.7.8");
}

TEST_F(GeoTest, TheVpnDetectorTrustsOnlyTheBooleanOfThePrimary) {
    struct Case {
        TestResponse answer;
        bool expected;
    };
    // Just a real true in an object with status 200 counts. A text, a 201, an array and a dropped
    // connection mean no VPN and don't throw, and the fallback isn't asked.
    const std::vector<Case> cases = {
        {TestResponse::json(R"({"proxy":true})"), true},
        {TestResponse::json(R"({"proxy":"true"})"), false},
        {TestResponse::json(R"({"proxy":true})", 201), false},
        {TestResponse::json(R"([true])"), false},
        {TestResponse::drop(), false},
    };
    for (const auto& c : cases) {
        primary.route("GET", "/json/", c.answer);
        EXPECT_EQ(runTask(VpnDetector::isVpnActive(config, transportFor(clock))), c.expected);
    }
    EXPECT_EQ(fallback.requestCount(), 0);
}

// ---- speed test ----------------------------------------------------------------------------------------

TEST(SpeedTestMeasures, MedianJitterAndRate) {
    // Sorted, the five samples are 38, 40, 41, 42, 100 and the middle one is 41, so the outlier
    // has no weight. Of four samples, 38, 40, 41, 42, the result is 41 and not 40. No samples give
    // -1, which stands for not measured.
    EXPECT_EQ(SpeedTestService::medianOf({40, 42, 38, 100, 41}), 41);
    EXPECT_EQ(SpeedTestService::medianOf({40, 42, 38, 41}), 41);
    EXPECT_EQ(SpeedTestService::medianOf({}), -1);
    // The samples lie 0, 2, 2 and 0 from their average of 40, a mean of 1; the steps between
    // neighbours, 2, 4 and 2, would give more. One sample isn't enough.
    EXPECT_EQ(SpeedTestService::jitterOf({40, 42, 38, 40}), 1);
    EXPECT_EQ(SpeedTestService::jitterOf({40}), -1);
    // Bytes times 8 over the time: 40,000,000 bits in 4 s are 10 Mbit/s. 1,234,567 bytes in 1 s
    // are 9.876536, rounded to 9.88, and a time of 0 yields 0 instead of a division.
    EXPECT_DOUBLE_EQ(SpeedTestService::megabitsPerSecond(5'000'000, 4000), 10.0);
    EXPECT_DOUBLE_EQ(SpeedTestService::megabitsPerSecond(5'000'000, 0), 0.0);
    EXPECT_DOUBLE_EQ(SpeedTestService::megabitsPerSecond(1'234'567, 1000), 9.88);
    EXPECT_EQ(toString(SpeedTestPhase::jitter), "SpeedTestPhase.jitter");
}

TEST(SpeedTestResultText, RoundTripsAndRejectsMalformedTexts) {
    const auto read = SpeedTestResult::deserialize("12|87.45|3|2026-03-05T21:07:09.123456");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ping, 12);
    EXPECT_DOUBLE_EQ(read->downloadMbps, 87.45);
    EXPECT_EQ(read->jitter, 3);
    EXPECT_EQ(read->timestamp, QDateTime(QDate(2026, 3, 5), QTime(21, 7, 9, 123)));

    // 0.1 + 0.2 is 0.30000000000000004 as a double and must come back equal, so the written speed
    // has to keep its full digits.
    for (const double speed : {87.45, 0.0, 100.0, 0.1 + 0.2}) {
        const SpeedTestResult r{-1, speed, 4, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))};
        EXPECT_EQ(SpeedTestResult::deserialize(r.serialize()), r) << r.serialize().toStdString();
    }
    EXPECT_EQ((SpeedTestResult{1, 100.0, 2, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}).serialize(),
              "1|100.0|2|2026-01-02T03:04:05.000");
    for (const QString bad : {"12|87.45|3", "12|87.45|3|2026-03-05T21:07:09|x", "ab|87.45|3|2026-03-05T21:07:09",
                              "12|fast|3|2026-03-05T21:07:09", "12|87.45|3|yesterday", ""}) {
        EXPECT_FALSE(SpeedTestResult::deserialize(bad)) << bad.toStdString();
    }
}

namespace {

class SpeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(provider.listen());
        ASSERT_TRUE(endpoint.listenTls(TestTls::material()));
        provider.route("HEAD", "/", TestResponse::withStatus(404)); // any status is an answer
        config.speedTestUrl = endpoint.baseUrl();
        service = std::make_unique<SpeedTestService>(config, transportFor(clock));
    }

    // Runs the test, cancelling when the service enters `cancelAt`.
    std::optional<SpeedTestResult> run(std::optional<SpeedTestPhase> cancelAt = {}) {
        // The connection hangs on this local object and ends with it, so a cancellation set up for
        // one run doesn't reach the next. The service is cancelled from within its own signal, at
        // the moment the phase is entered.
        QObject context;
        if (cancelAt) {
            QObject::connect(service.get(), &SpeedTestService::changed, &context, [this, cancelAt] {
                if (service->phase() == *cancelAt) service->cancel();
            });
        }
        return runTask(service->runFullTest(provider.baseUrl()));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    DeploymentConfig config;
    TestHttpServer provider;
    TestHttpServer endpoint;
    std::unique_ptr<SpeedTestService> service;
};

} // namespace

TEST_F(SpeedTest, ACompleteRunVisitsEveryPhase) {
    // The endpoint takes one second (of the test's clock) to hand out 200 000 bytes: 1.6 Mbit/s.
    endpoint.route("GET", "/__down", [this](const RecordedRequest&) {
        clock->setNow(clock->now().addSecs(1));
        return TestResponse::text(QByteArray(200'000, 'x'));
    });
    std::vector<SpeedTestPhase> phases;
    QObject::connect(service.get(), &SpeedTestService::changed, [&] {
        if (phases.empty() || phases.back() != service->phase()) phases.push_back(service->phase());
    });
    const auto result = run();
    ASSERT_TRUE(result);
    EXPECT_EQ(phases, (std::vector<SpeedTestPhase>{SpeedTestPhase::idle, SpeedTestPhase::ping, SpeedTestPhase::download,
                                                   SpeedTestPhase::jitter, SpeedTestPhase::done}));
    EXPECT_EQ(provider.requestCount("/"), 15); // 5 pings + 10 jitter samples
    EXPECT_EQ(endpoint.lastRequest("/__down")->query.queryItemValue("bytes"), "10000000");
    EXPECT_EQ(endpoint.lastRequest("/__down")->header("User-Agent"), NetworkModule::kUserAgent);
    EXPECT_DOUBLE_EQ(result->downloadMbps, 1.6);
    EXPECT_EQ(service->lastResult(), result);
    EXPECT_DOUBLE_EQ(service->progress(), 1.0);
}

TEST_F(SpeedTest, TheDownloadFallsBackToTheServerWhenTheEndpointGivesNothing) {
    endpoint.route("GET", "/__down", TestResponse::withStatus(503));
    provider.route("GET", "/", TestResponse::text(QByteArray(50'000, 'y')));
    run();
    EXPECT_EQ(endpoint.requestCount("/__down"), 1);
    EXPECT_EQ(provider.lastRequest()->method, "HEAD");
    bool downloadedFromServer = false;
    // The whole list is searched because the download isn't the last request: the jitter samples
    // after it are HEAD requests, as the line above shows.
    for (const auto& r : provider.requests()) downloadedFromServer |= r.method == "GET";
    EXPECT_TRUE(downloadedFromServer);
}

TEST_F(SpeedTest, AnUnreachableServerGivesNoLatency) {
    provider.close();
    endpoint.route("GET", "/__down", TestResponse::text("abc"));
    const auto result = run();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ping, -1);
    EXPECT_EQ(result->jitter, -1);
    EXPECT_EQ(service->phase(), SpeedTestPhase::done);
}

TEST_F(SpeedTest, CancellingInEachPhase) {
    endpoint.route("GET", "/__down", [this](const RecordedRequest&) {
        clock->setNow(clock->now().addSecs(1));
        return TestResponse::endless(QByteArray(8192, 'z'));
    });

    // Cancelled on entering the first phase, the run sends nothing, goes back to idle and stores
    // no result. Its jitter is 0, as that phase wasn't reached, and not the -1 of a phase that
    // ended without a sample.
    const auto inPing = run(SpeedTestPhase::ping);
    EXPECT_EQ(service->phase(), SpeedTestPhase::idle);
    EXPECT_EQ(provider.requestCount(), 0);
    EXPECT_EQ(endpoint.requestCount(), 0);
    EXPECT_FALSE(service->lastResult());
    EXPECT_EQ(inPing->jitter, 0);

    // During the download: it stops at the next chunk, with the speed reached so far.
    bool sawData = false;
    QObject context;
    QObject::connect(service.get(), &SpeedTestService::changed, &context, [&] {
        if (service->phase() == SpeedTestPhase::download && service->progress() > 0.33) {
            sawData = true;
            service->cancel();
        }
    });
    const auto inDownload = runTask(service->runFullTest(provider.baseUrl()));
    EXPECT_TRUE(sawData);
    EXPECT_EQ(service->phase(), SpeedTestPhase::idle);
    EXPECT_EQ(inDownload.jitter, 0);
    EXPECT_FALSE(service->lastResult());
    EXPECT_TRUE(spinUntil([&] { return endpoint.openConnections() == 0; }));
    context.disconnect();
    // This context lives until the test ends. Left connected, the lambda would cancel the next run
    // too if its download passed 0.33, and that run is meant to reach the jitter phase.
    QObject::disconnect(service.get(), &SpeedTestService::changed, &context, nullptr);

    // During the jitter phase: the test still completes.
    endpoint.route("GET", "/__down", TestResponse::text("abc"));
    provider.clearRequests();
    const auto inJitter = run(SpeedTestPhase::jitter);
    EXPECT_EQ(service->phase(), SpeedTestPhase::done);
    EXPECT_EQ(inJitter->jitter, -1);
    int heads = 0;
    for (const auto& r : provider.requests()) heads += r.method == "HEAD" ? 1 : 0;
    EXPECT_EQ(heads, 5); // the pings only: the jitter phase stopped before its first sample
    EXPECT_TRUE(service->lastResult());
}
