/*
 * Tests the speed-test page from its static rules up to the drawn gauge. Ratings, ages, stored
 * history and address masking are checked on plain values. The page is then driven over a fake
 * service whose phases end as the fake clock advances, and after that over the real service with
 * local HTTP servers. A run is started, awaited until the page reports it as running, and then
 * moved on until it stops; its result lands in the preferences under the history key, which page
 * and tests both read.
 */
#include "fake_speed_test_service.h"

#include "core/providers/stream_url_builder.h"
#include "features/speedtest/presentation/speed_test_page.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/quick_whole_app.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"
#include "support/test_http_server.h"

#include <QAbstractItemModelTester>
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using Rating = SpeedTestPage::Rating;

// Taken from the page, so the tests read and seed the very list it stores.
const QString kKey = QString::fromLatin1(SpeedTestPage::kHistoryKey);

// Well-formed entries go through the real serializer and so follow its format; the malformed ones
// in the tests are written by hand.
QString entry(int ping, double download, int jitter, const QDateTime& at) {
    return SpeedTestResult{ping, download, jitter, at}.serialize();
}

} // namespace

TEST(SpeedTestRules, ScaleRatingsAndAddress) {
    // The scale steps up by powers of ten and a value equal to a step still fits it: 10.0 stays on
    // 10, 10.1 goes to 100 and 100.5 to 1000. Zero and negative values use the smallest scale, 10.
    for (const auto& [value, scale] : std::initializer_list<std::pair<double, double>>{
             {9.9, 10}, {10.0, 10}, {10.1, 100}, {0, 10}, {-3, 10}, {0.2, 10}, {100, 100}, {100.5, 1000}}) {
        SCOPED_TRACE(value);
        EXPECT_DOUBLE_EQ(SpeedTestPage::gaugeScale(value), scale);
    }
    // The rows sit on both sides of each limit. Ping is good up to 49, middle from 50 to 150 and
    // bad from 151; jitter is good at 9, middle from 10 to 30 and bad from 31. A value of -1 means
    // nothing was measured, which is a rating of its own and not a bad one.
    const struct {
        int ms;
        Rating ping;
        Rating jitter;
    } ratings[] = {{-1, Rating::unmeasured, Rating::unmeasured},
                   {9, Rating::good, Rating::good},
                   {10, Rating::good, Rating::middle},
                   {30, Rating::good, Rating::middle},
                   {31, Rating::good, Rating::bad},
                   {49, Rating::good, Rating::bad},
                   {50, Rating::middle, Rating::bad},
                   {150, Rating::middle, Rating::bad},
                   {151, Rating::bad, Rating::bad}};
    for (const auto& r : ratings) {
        SCOPED_TRACE(r.ms);
        EXPECT_EQ(SpeedTestPage::pingRating(r.ms), r.ping);
        EXPECT_EQ(SpeedTestPage::jitterRating(r.ms), r.jitter);
    }
    EXPECT_EQ(SpeedTestPage::testAddress("http://h/"), "http://h");
    EXPECT_EQ(SpeedTestPage::testAddress("http://h//"), "http://h/");
    EXPECT_EQ(SpeedTestPage::testAddress("http://h:8080"), "http://h:8080");
}

TEST(SpeedTestRules, AgesCountWholeUnits) {
    const auto texts = S::of();
    // Ages round down: 23 hours and 59 minutes still read as 23 hours. The row with -30 puts the
    // timestamp half a minute after now, as a clock set back would, and it reads as "just now"
    // instead of a negative age.
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0));
    const struct {
        qint64 secondsAgo;
        QString text;
    } ages[] = {{59, texts->timeAgoJustNow()},
                {61, texts->timeAgoMinutes(1)},
                {3599, texts->timeAgoMinutes(59)},
                {3600, texts->timeAgoHours(1)},
                {23 * 3600 + 59 * 60, texts->timeAgoHours(23)},
                {24 * 3600, texts->timeAgoDays(1)},
                {-30, texts->timeAgoJustNow()}};
    for (const auto& a : ages) {
        SCOPED_TRACE(a.secondsAgo);
        EXPECT_EQ(SpeedTestPage::ageText(now.addSecs(-a.secondsAgo), now, *texts), a.text);
    }
}

TEST(SpeedTestRules, HistoryKeepsTheFiveNewestAndSkipsWhatDoesNotRead) {
    PreferencesStore preferences;
    const QDateTime start(QDate(2026, 3, 5), QTime(12, 0));
    // Six runs with pings 0 to 5 are saved one second apart. The limit of five drops ping 0, which
    // leaves 5, 4, 3, 2, 1.
    for (int i = 0; i < 6; ++i) SpeedTestPage::saveResult(preferences, {i, 10.0 + i, i, start.addSecs(i)});
    const auto history = SpeedTestPage::readHistory(preferences);
    ASSERT_EQ(history.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(history[i].ping, 5 - i); // newest first, the oldest gone

    // The second entry has too few fields and the third a ping that is no number, so reading
    // passes over both. The last one stays: -1 is a readable number, even though it stands for an
    // unmeasured figure.
    preferences.setStringList(
        kKey, {entry(12, 50.0, 3, start), "12|50.0|3", "x1|50.0|3|2026-03-05T12:00:00.000", entry(-1, 0.0, -1, start)});
    const auto read = SpeedTestPage::readHistory(preferences);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].ping, 12);
    EXPECT_EQ(read[1].ping, -1);
    // An unreadable entry stays stored until it is pushed past the fifth place.
    SpeedTestPage::saveResult(preferences, {1, 1.0, 1, start});
    // The new result goes in front of the four stored strings, which makes exactly five. Nothing
    // is dropped yet, and "12|50.0|3" moves from index 1 to index 2.
    EXPECT_EQ(preferences.getStringList(kKey)->size(), 5);
    EXPECT_EQ(preferences.getStringList(kKey)->at(2), "12|50.0|3");
}

TEST(SpeedTestRules, ShownAddressesMaskCredentials) {
    // Credentials can sit in two places. The part before the @ becomes a single ***, while the
    // username and password query values are masked separately and other parameters, such as
    // type=m3u, stay readable. Text without credentials comes back unchanged, even if it is no
    // address at all.
    const std::pair<QString, QString> cases[] = {
        {"http://user:s3cret@h:8080/x", "http://***@h:8080/x"},
        {"http://h/get.php?username=u&password=p&type=m3u", "http://h/get.php?username=***&password=***&type=m3u"},
        {"http://h:8080", "http://h:8080"},
        {"demo://localhost", "demo://localhost"},
        {"not an address", "not an address"},
    };
    for (const auto& [address, shown] : cases) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(StreamUrlBuilder::maskCredentials(address), shown);
    }
}

namespace {

// Holds the clock, service and preferences apart from the page, so a test can destroy the page and
// open another one over a run still in progress. The page is declared last and therefore destroyed
// first, while the address its callback reads through this still exists.
class SpeedTestPageTest : public ::testing::Test {
protected:
    void SetUp() override { page = makePage(); }

    // Dependencies must be set before open(). Draining the events lets the address coroutine
    // finish, so serverAddress() can be read as soon as the page is returned. The callback reads
    // the address member when it is called, so a test can change it and make a new page.
    std::unique_ptr<SpeedTestPage> makePage() {
        auto made = std::make_unique<SpeedTestPage>();
        made->setDependencies({service, preferences,
                               [this]() -> QCoro::Task<std::optional<QString>> {
                                   // A copy: QCoro moves from what co_return names.
                                   co_return std::optional<QString>(address);
                               },
                               clock, nullptr});
        made->open();
        drainEvents();
        return made;
    }
    // Moves the fake service on by one phase.
    void step() {
        // Advancing the clock ends the delay the fake service is waiting on; the drain then lets
        // its coroutine resume and enter the next phase.
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    }
    // Relies on the phase values being ordered as a run passes through them, since it steps while
    // the current phase is lower than the wanted one. The final comparison catches a run that went
    // past it.
    void startAndWaitFor(SpeedTestPhase phase) {
        page->start();
        ASSERT_TRUE(spinUntil([&] { return page->running(); }, std::chrono::seconds(5)));
        while (service->phase() < phase) step();
        ASSERT_EQ(service->phase(), phase);
    }
    // The fake has three phases, so three steps are enough for a whole run. The bound turns a run
    // that never ends into a failed wait instead of an endless loop, and a cancelled run leaves
    // the loop early.
    void finish() {
        for (int i = 0; i < 3 && page->running(); ++i) step();
        ASSERT_TRUE(spinUntil([&] { return !page->running(); }, std::chrono::seconds(5)));
    }
    // A key that was never written counts as zero entries.
    int stored() const { return preferences->getStringList(kKey).value_or(QStringList{}).size(); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeSpeedTestService> service = std::make_shared<FakeSpeedTestService>(clock);
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::optional<QString> address = QStringLiteral("http://user:pw@provider.example:8080/");
    std::unique_ptr<SpeedTestPage> page;
};

} // namespace

TEST_F(SpeedTestPageTest, ACompleteRunSavesOneEntryAndMovesTheNeedle) {
    // Attached before start(), because the reset to 0 is expected to be the first signal recorded.
    SignalRecorder needle(page.get(), &SpeedTestPage::needleTo);
    EXPECT_EQ(page->serverAddress(), "http://***@provider.example:8080/");
    EXPECT_FALSE(page->hasResult());
    page->start();
    ASSERT_TRUE(spinUntil([&] { return page->running(); }, std::chrono::seconds(5)));
    finish();
    // The service receives the real credentials and loses only the trailing slash; the masked form
    // is for display.
    EXPECT_EQ(service->addresses, QStringList{"http://user:pw@provider.example:8080"});
    EXPECT_EQ(stored(), 1);
    ASSERT_EQ(page->historyResults().size(), 1);
    EXPECT_DOUBLE_EQ(page->historyResults()[0].downloadMbps, 87.5);
    EXPECT_TRUE(page->hasResult());
    EXPECT_EQ(page->result().download, "87.5");
    EXPECT_EQ(page->history()->at<SpeedTestFigures>(0).age, S::of()->timeAgoJustNow());
    // Reset to 0, then the live figure during the download, then the result.
    ASSERT_GE(needle.count(), 3);
    // The fake reports half its figure during the download, 87.5 / 2 = 43.75, so at least three
    // signals arrive: 0, the live value and 87.5. The second argument is true for the reset and
    // false for the final result.
    EXPECT_EQ(needle.at(0), (QVariantList{0.0, true}));
    EXPECT_EQ(needle.at(needle.count() - 1), (QVariantList{87.5, false}));
    EXPECT_TRUE(page->errorText().isEmpty());
}

TEST_F(SpeedTestPageTest, TheHistoryRowsFollowTheRunsAndTheClock) {
    // In Fatal mode the tester aborts at the first broken model rule, so the row changes made by
    // the runs below are checked as they happen.
    QAbstractItemModelTester tester(page->history(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto run = [&] {
        page->start();
        ASSERT_TRUE(spinUntil([&] { return page->running(); }, std::chrono::seconds(5)));
    };
    for (int runs = 1; runs <= 2; ++runs) {
        run();
        finish();
        ASSERT_EQ(page->history()->count(), runs);
    }
    // Hours later, the next change reads every age again.
    clock->advance(std::chrono::hours(3));
    run();
    // The third run is still going and not saved yet, so there are just the two earlier rows. Both
    // are at least three hours old, which a row still holding its first age text would not show.
    for (int row = 0; row < 2; ++row) {
        const QString age = SpeedTestPage::ageText(page->historyResults()[row].timestamp, clock->now(), *S::of());
        EXPECT_EQ(page->history()->at<SpeedTestFigures>(row).age, age);
        EXPECT_NE(age, S::of()->timeAgoJustNow());
    }
    finish();
    EXPECT_EQ(page->history()->count(), 3);
}

TEST_F(SpeedTestPageTest, ACancelDuringPingOrDownloadSavesNothing) {
    for (const SpeedTestPhase phase : {SpeedTestPhase::ping, SpeedTestPhase::download}) {
        SCOPED_TRACE(toString(phase).toStdString());
        startAndWaitFor(phase);
        // Attached only once the phase is reached, so the reset at the start and the live download
        // figure are not counted.
        SignalRecorder needle(page.get(), &SpeedTestPage::needleTo);
        page->cancel();
        EXPECT_EQ(page->infoText(), S::of()->testCancelled());
        // The fake only notes the cancel and looks at it when the current phase ends, so the clock
        // has to move once more before the run stops.
        finish();
        EXPECT_EQ(service->phase(), SpeedTestPhase::idle);
        EXPECT_EQ(stored(), 0);
        EXPECT_TRUE(page->historyResults().isEmpty());
        EXPECT_EQ(page->infoText(), S::of()->testCancelled());
        // Back to 0, and the rest of the run does not move it again.
        ASSERT_EQ(needle.count(), 1);
        EXPECT_EQ(needle.at(0), (QVariantList{0.0, true}));
    }
    // Starting again clears the notice.
    page->start();
    ASSERT_TRUE(spinUntil([&] { return page->running(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(page->infoText().isEmpty());
    finish();
    EXPECT_EQ(stored(), 1);
}

TEST_F(SpeedTestPageTest, ACancelDuringJitterStillCompletesAndSaves) {
    startAndWaitFor(SpeedTestPhase::jitter);
    // In the last phase the fake no longer acts on a cancel: the run ends as done and its result
    // is saved, while the page keeps showing the cancel notice.
    page->cancel();
    finish();
    EXPECT_EQ(service->phase(), SpeedTestPhase::done);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(page->infoText(), S::of()->testCancelled());
}

TEST_F(SpeedTestPageTest, AReopenedScreenShowsTheRunAndCannotStartAnother) {
    startAndWaitFor(SpeedTestPhase::download);
    // The service outlives the page, so closing and destroying the page does not stop the run. The
    // new page has to take the running state and the phase from the service.
    page->close();
    page.reset();
    page = makePage();
    EXPECT_TRUE(page->running());
    EXPECT_EQ(page->phase(), int(SpeedTestPhase::download));
    page->start();
    drainEvents();
    // The fake lists an address for each run it is asked for, so a size of 1 shows that the second
    // start() never reached it.
    EXPECT_EQ(service->addresses.size(), 1);
    // The run the first screen started still saves its result.
    finish();
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(service->addresses.size(), 1);
    EXPECT_EQ(page->historyResults().size(), 0); // read when this screen opened; the next opening shows it
}

TEST_F(SpeedTestPageTest, NoActiveProfileStartsNothing) {
    // SetUp has already opened a page with an address, so a second one is opened to read the
    // missing profile.
    address.reset();
    page = makePage();
    EXPECT_TRUE(page->serverAddress().isEmpty());
    page->start();
    drainEvents();
    EXPECT_EQ(page->errorText(), S::of()->noActiveProfile());
    EXPECT_FALSE(page->running());
    EXPECT_TRUE(service->addresses.isEmpty());
}

// A run that could not measure a figure (the server never answered, nothing arrived) failed: it says
// so, shows no figures, leaves the needle at 0 and keeps nothing in the history.
TEST_F(SpeedTestPageTest, ARunWithAnUnmeasuredFigureFailsAndIsNotSaved) {
    struct Case {
        const char* name;
        int ping;
        double download;
        int jitter;
    };
    for (const Case& c :
         {Case{"no answer", -1, 87.5, -1}, Case{"no jitter", 42, 87.5, -1}, Case{"nothing downloaded", 42, 0.0, 4}}) {
        SCOPED_TRACE(c.name);
        // The fake reads these members during the run, so they are set before start(). An
        // unmeasured ping or jitter is -1 and an empty download 0.0; the last two cases show that
        // one such figure is enough to fail the run.
        service->ping = c.ping;
        service->download = c.download;
        service->jitter = c.jitter;
        page->start();
        ASSERT_TRUE(spinUntil([&] { return page->running(); }, std::chrono::seconds(5)));
        SignalRecorder needle(page.get(), &SpeedTestPage::needleTo);
        finish();
        EXPECT_TRUE(page->failed());
        EXPECT_FALSE(page->hasResult());
        EXPECT_EQ(page->result(), SpeedTestFigures{});
        EXPECT_EQ(stored(), 0);
        EXPECT_TRUE(page->historyResults().isEmpty());
        ASSERT_GE(needle.count(), 1);
        // The last signal counts here, because the live download figure may have moved the needle
        // in between.
        EXPECT_EQ(needle.at(needle.count() - 1).at(0).toDouble(), 0.0); // back to 0, no figure shown
    }
    // A measured run afterwards is a result again.
    service->ping = 42;
    service->download = 87.5;
    service->jitter = 4;
    page->start();
    ASSERT_TRUE(spinUntil([&] { return page->running(); }, std::chrono::seconds(5)));
    finish();
    EXPECT_FALSE(page->failed());
    EXPECT_TRUE(page->hasResult());
    EXPECT_EQ(stored(), 1);
}

// The real service against local servers: the provider answers the pings, the endpoint the download.
TEST(SpeedTestPageRun, AFullRunAgainstTheLocalServersSavesOneEntry) {
    auto clock = std::make_shared<FakeClock>();
    TestHttpServer provider;
    TestHttpServer endpoint;
    ASSERT_TRUE(provider.listen());
    ASSERT_TRUE(endpoint.listen());
    provider.route("HEAD", "/", TestResponse::withStatus(200));
    // Serving the download moves the shared fake clock by exactly one second. The 250,000 bytes
    // are 2,000,000 bits, so the measured speed is 2.0 Mbps however fast the machine is.
    endpoint.route("GET", "/__down", [clock](const RecordedRequest&) {
        clock->setNow(clock->now().addSecs(1));
        return TestResponse::text(QByteArray(250'000, 'x'));
    });
    DeploymentConfig config;
    config.speedTestUrl = endpoint.baseUrl();
    HttpClientOptions transport;
    transport.clock = clock;
    auto service = std::make_shared<SpeedTestService>(config, transport);
    auto preferences = std::make_shared<PreferencesStore>();
    const QString address = "http://user:Pa55-word@" + provider.baseUrl().mid(7) + "/";

    // Starts before the page exists, so lines logged while it opens and runs are captured as well.
    LogCapture logs;
    SpeedTestPage page;
    page.setDependencies({service, preferences,
                          [address]() -> QCoro::Task<std::optional<QString>> { co_return address; }, clock, nullptr});
    page.open();
    page.start();
    ASSERT_TRUE(spinUntil([&] { return page.running(); }));
    ASSERT_TRUE(spinUntil([&] { return !page.running(); }));
    EXPECT_TRUE(page.errorText().isEmpty()) << page.errorText().toStdString();
    ASSERT_EQ(preferences->getStringList(kKey)->size(), 1);
    EXPECT_DOUBLE_EQ(page.historyResults()[0].downloadMbps, 2.0);
    EXPECT_EQ(provider.requestCount("/"), 15);
    // The password is part of the address used for the run, yet no log line may contain it.
    for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains("Pa55-word")) << line.toStdString();
}

// An installation without a speed-test endpoint has no test: the screen says it is unavailable and a start
// reaches no server and ends in no failure.
TEST(SpeedTestPageRun, WithoutAnEndpointTheTestIsUnavailableAndNothingRuns) {
    auto clock = std::make_shared<FakeClock>();
    TestHttpServer provider;
    ASSERT_TRUE(provider.listen());
    provider.route("HEAD", "/", TestResponse::withStatus(200));
    HttpClientOptions transport;
    transport.clock = clock;
    // The provider is up and would answer, so a request count of 0 below means that no ping was
    // even tried.
    auto service = std::make_shared<SpeedTestService>(DeploymentConfig{}, transport);
    auto preferences = std::make_shared<PreferencesStore>();
    const QString address = provider.baseUrl();

    SpeedTestPage page;
    page.setDependencies({service, preferences,
                          [address]() -> QCoro::Task<std::optional<QString>> { co_return address; }, clock, nullptr});
    page.open();
    EXPECT_FALSE(page.available());
    page.start();
    drainEvents();
    EXPECT_FALSE(page.running());
    EXPECT_FALSE(page.failed());
    EXPECT_TRUE(page.errorText().isEmpty()) << page.errorText().toStdString();
    EXPECT_EQ(provider.requestCount("/"), 0);
    // The key must be absent altogether: not even an empty history is written.
    EXPECT_FALSE(preferences->getStringList(kKey).has_value());

    DeploymentConfig configured;
    configured.speedTestUrl = provider.baseUrl();
    // The same transport with an endpoint address is available, so the address alone makes the
    // difference.
    EXPECT_TRUE(SpeedTestService(configured, transport).available());
}

// A four-digit figure on the gauge takes no more room than a three-digit one, which the arc leaves room for:
// drawn at full size it ran over the arc and the needle.
TEST(SpeedTestScreen, ALongFigureStaysWithinTheArc) {
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLiveAsDemo());
    app.router->go("/speedtest");
    ASSERT_TRUE(spinUntil([&] { return app.shows("speedTestScreen"); }));
    QQuickItem* gauge = app.find("speedTestGauge");
    QQuickItem* figure = app.find("speedTestGaugeValue");
    ASSERT_TRUE(gauge && figure);
    // Sets the gauge's value directly, so no run is needed. The events are drained before the
    // width is read, to let the figure be laid out again.
    const auto widthFor = [&](double value) {
        gauge->setProperty("value", value);
        drainEvents();
        return figure->property("contentWidth").toDouble();
    };
    const double threeDigits = widthFor(242.4);
    // Guards the comparisons below, which would also hold if nothing were drawn and the widths
    // were 0.
    ASSERT_GT(threeDigits, 0);
    // The extra unit allows for small differences in text width once the figure is scaled down.
    EXPECT_LE(widthFor(2424.2), threeDigits + 1);
    EXPECT_LE(widthFor(24242.4), threeDigits + 1);
}
