/*
 * Drives the connection status controller against local servers and checks which status and text
 * it shows and when it sends a probe. A probe looks up the active profile, contacts its server and
 * turns the answer into a status; the timer, a sign-in, a tap or the app's own traffic can start
 * another. Time comes from a fake clock, so timeouts and intervals pass only when a test advances
 * it. Tests therefore wait for a request to get under way before moving the clock, and let pending
 * events run before asserting that nothing happened.
 */
#include "shared/layouts/connection_status_controller.h"

#include "core/network/http_client.h"
#include "core/router/auth_state_source.h"
#include "support/fake_clock.h"
#include "support/fake_provider_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Status = ConnectionStatusController::Status;

namespace {

ProfileData profileAt(qint64 id, const QString& url, const QString& type = QStringLiteral("xtream"),
                      const QString& password = QStringLiteral("s3cret")) {
    ProfileData p;
    p.id = id;
    p.name = QStringLiteral("p%1").arg(id);
    p.url = url;
    p.username = QStringLiteral("korva");
    p.password = password;
    p.profileType = type;
    return p;
}

// Holds what a controller depends on. The controller gets a plain pointer to `auth` and a lookup
// that captures `this`, so the fixture has to outlive it; the tests declare the fixture first for
// that reason.
struct Fixture {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<HttpClient> http;
    // Shared with the lookup, so a test can switch the profile or its password under a running
    // controller. An empty optional means that no profile is active.
    std::shared_ptr<std::optional<ProfileData>> active = std::make_shared<std::optional<ProfileData>>();
    int lookups = 0;
    ManualAuthStateSource auth;

    Fixture() {
        HttpClientOptions options;
        // The HTTP client runs on the same fake clock as the controller, so advancing it moves
        // both together.
        options.clock = clock;
        http = std::make_shared<HttpClient>(options);
    }
    ConnectionStatusController::ProfileLookup lookup() {
        auto a = active;
        return [a, this]() -> QCoro::Task<std::optional<ProfileData>> {
            ++lookups;
            // A copy: the coroutine's return would move out of the shared value otherwise.
            std::optional<ProfileData> current = *a;
            co_return current;
        };
    }
    std::unique_ptr<ConnectionStatusController> make() {
        auto controller = std::make_unique<ConnectionStatusController>();
        // Setting the dependencies starts the first probe, so a test puts its profile into
        // `active` before calling make().
        controller->setDependencies({lookup(), http, clock, &auth});
        return controller;
    }
};

} // namespace

TEST(ConnectionStatusController, ProbeResultsFollowTheServersAnswer) {
    FakeProviderServer server;
    server.http().route("", "/list.m3u", TestResponse::text("#EXTM3U\n"));
    ASSERT_TRUE(server.listen());
    struct Case {
        const char* name;
        QString password;
        QString type;
        Status expected;
        QString text;
    };
    const QString host = QStringLiteral("127.0.0.1");
    const std::vector<Case> cases{
        {"xtream accepted", "s3cret", "xtream", Status::connected, "Connecté à " + host},
        {"xtream refused", "wrong", "xtream", Status::authFailed, "Auth échouée sur " + host},
        {"m3u playlist answers", "", "m3u", Status::connected, "Connecté à " + host},
        // The panel's own answers, whatever type it declares; anything else never looked at the credentials.
        {"panel refusal, declared JSON", "refusal-json", "xtream", Status::authFailed, "Auth échouée sur " + host},
        {"panel answer declared as a web page", "json-as-html", "xtream", Status::connected, "Connecté à " + host},
        {"panel refusal declared as a web page", "refusal-as-html", "xtream", Status::authFailed,
         "Auth échouée sur " + host},
        {"a web page", "html", "xtream", Status::offline, "Hors-ligne — " + host + " injoignable"},
        {"an empty answer", "empty", "xtream", Status::offline, "Hors-ligne — " + host + " injoignable"},
        // Any answer is a server that is there: a FastOGT server or a portal serves nothing at its root.
        {"a FastOGT server, 404 at its root", "", "fastogt", Status::connected, "Connecté à " + host},
        {"a portal, 404 at its root", "", "stalker", Status::connected, "Connecté à " + host},
    };
    // The password in the query selects the answer, so a single route serves the whole table. The
    // body decides and not the declared type: JSON sent as text/html is still read, while a real
    // web page or an empty body counts as offline. "wrong" matches no branch and gets an empty
    // JSON array, which counts as a refusal.
    server.http().route("GET", "/player_api.php", [&server](const RecordedRequest& r) {
        const QString password = r.query.queryItemValue("password");
        if (password == "refusal-json") return TestResponse::json(R"({"user_info":{"auth":0}})");
        if (password == "json-as-html")
            return TestResponse::text(R"({"user_info":{"auth":1}})", 200, "text/html; charset=UTF-8");
        if (password == "refusal-as-html") return TestResponse::text(R"({"user_info":{"auth":0}})", 200, "text/html");
        if (password == "html")
            return TestResponse::text("<!DOCTYPE html><html><body>Bienvenue</body></html>", 200, "text/html");
        if (password == "empty") return TestResponse::text("", 200, "text/html");
        if (password == server.password) return TestResponse::json(R"({"user_info":{"auth":1}})");
        return TestResponse::json("[]");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Only the playlist has a path of its own. The other types use the server's root, where no
        // route exists, and the 404 is enough to show FastOGT and portal servers as connected.
        const QString url = c.type == "m3u" ? server.baseUrl() + "/list.m3u" : server.baseUrl();
        *f.active = profileAt(1, url, c.type, c.password);
        auto controller = f.make();
        // No answer can be handled until the event loop runs, so the controller is still checking
        // here and has no text to show.
        EXPECT_EQ(controller->status(), Status::checking);
        EXPECT_TRUE(controller->text().isEmpty());
        ASSERT_TRUE(spinUntil([&] { return controller->status() != Status::checking; }));
        EXPECT_EQ(controller->status(), c.expected);
        EXPECT_EQ(controller->text(), c.text);
    }
}

TEST(ConnectionStatusController, RefusedOrSilentServerIsOffline) {
    {
        // Nothing is expected to listen on port 1, so the connection is refused at once and the
        // clock needn't move.
        Fixture f;
        *f.active = profileAt(1, QStringLiteral("http://127.0.0.1:1"));
        auto controller = f.make();
        ASSERT_TRUE(spinUntil([&] { return controller->status() != Status::checking; }));
        EXPECT_EQ(controller->status(), Status::offline);
        EXPECT_EQ(controller->text(), QStringLiteral("Hors-ligne — 127.0.0.1 injoignable"));
    }
    {
        FakeProviderServer server;
        server.http().route("GET", "/player_api.php", TestResponse::silent());
        ASSERT_TRUE(server.listen());
        Fixture f;
        *f.active = profileAt(1, server.baseUrl());
        auto controller = f.make();
        // The connection has to be open before the clock moves, because a timeout armed after the
        // jump would start counting from the new time and never expire.
        ASSERT_TRUE(spinUntil([&] { return server.http().openConnections() > 0; }));
        drainEvents();
        EXPECT_EQ(controller->status(), Status::checking);
        // Five seconds of silence end the probe. Until then the status stays at checking, as
        // asserted just above.
        f.clock->advance(5s);
        ASSERT_TRUE(spinUntil([&] { return controller->status() != Status::checking; }));
        EXPECT_EQ(controller->status(), Status::offline);
    }
}

TEST(ConnectionStatusController, ShowsNothingForDemoOrNoProfile) {
    for (const bool demo : {true, false}) {
        Fixture f;
        // The other round leaves the profile empty; both have to settle on the demo status, which
        // carries no text.
        if (demo) *f.active = profileAt(1, QStringLiteral("demo://localhost"));
        auto controller = f.make();
        ASSERT_TRUE(spinUntil([&] { return controller->status() != Status::checking; }));
        EXPECT_EQ(controller->status(), Status::demo);
        EXPECT_TRUE(controller->text().isEmpty());
    }
}

TEST(ConnectionStatusController, ProbeOfAProfileSwitchedAwayOrAfterDisposalChangesNothing) {
    FakeProviderServer server;
    // The answer is held back for one second on the clock given to the server. With the fixture's
    // clock set there, it stays pending until the test advances time.
    server.http().route("GET", "/player_api.php", TestResponse::json(R"({"user_info":{}})").after(1s));
    ASSERT_TRUE(server.listen());
    {
        Fixture f;
        server.http().setClock(f.clock);
        *f.active = profileAt(1, server.baseUrl());
        auto controller = f.make();
        ASSERT_TRUE(spinUntil([&] { return server.http().requestCount() == 1; }));
        // The user switches to a profile whose server is unreachable before the first answer comes.
        *f.active = profileAt(2, QStringLiteral("http://127.0.0.1:1"));
        // Records every status change from the switch onwards. The list must end up holding
        // offline alone: an extra entry would mean that the first profile's late answer was
        // applied to the second one.
        std::vector<int> seen;
        QObject::connect(controller.get(), &ConnectionStatusController::statusChanged,
                         [&] { seen.push_back(controller->status()); });
        f.auth.setState(AuthStatus::authenticated, 2);
        ASSERT_TRUE(spinUntil([&] { return !seen.empty(); }));
        // Releases the first server's answer now that profile 2 already shows offline.
        f.clock->advance(1s);
        drainEvents(20);
        server.http().setClock(nullptr);
        EXPECT_EQ(seen, std::vector<int>{Status::offline});
    }
    {
        Fixture f;
        server.http().setClock(f.clock);
        *f.active = profileAt(1, server.baseUrl());
        auto controller = f.make();
        // The server is shared by both blocks and saw one request in the first, where the second
        // profile pointed at another port. This block's probe is therefore number 2.
        ASSERT_TRUE(spinUntil([&] { return server.http().requestCount() == 2; }));
        // Destroys the controller while its request is still under way, so the answer released
        // below arrives with no one to receive it.
        controller.reset();
        f.clock->advance(1s);
        drainEvents(20); // nothing to observe but no crash on the late answer
    }
}

TEST(ConnectionStatusController, ProbesAgainOnTimerSignInAndTap) {
    FakeProviderServer server;
    ASSERT_TRUE(server.listen());
    Fixture f;
    *f.active = profileAt(1, server.baseUrl());
    auto controller = f.make();
    ASSERT_TRUE(spinUntil([&] { return controller->status() == Status::connected; }));
    ASSERT_EQ(server.http().requestCount(), 1);

    // Each trigger runs one more probe, and the status follows the server's latest answer.
    struct Step {
        const char* name;
        std::function<void()> trigger;
        QString password;
        Status expected;
        bool probes;
    };
    const std::vector<Step> steps{
        {"minute tick", [&] { f.clock->advance(60s); }, "wrong", Status::authFailed, true},
        {"sign-in", [&] { f.auth.setState(AuthStatus::authenticated, 1); }, "s3cret", Status::connected, true},
        {"tap", [&] { controller->checkConnection(); }, "wrong", Status::authFailed, true},
        {"no probe on sign-out", [&] { f.auth.setState(AuthStatus::profilesLoaded); }, "s3cret", Status::authFailed,
         false},
    };
    int expectedRequests = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        *f.active = profileAt(1, server.baseUrl(), QStringLiteral("xtream"), step.password);
        step.trigger();
        if (step.probes) ++expectedRequests;
        ASSERT_TRUE(spinUntil([&] { return controller->status() == step.expected; }));
        // For the sign-out step the wait above is satisfied at once, so this gives an unwanted
        // probe time to reach the server before the count. The expected totals are 2, 3, 4 and 4.
        drainEvents(10);
        EXPECT_EQ(server.http().requestCount(), expectedRequests);
    }
    // Not a minute yet since the last tick: the clock alone probes nothing more.
    f.clock->advance(59s);
    drainEvents(10);
    EXPECT_EQ(server.http().requestCount(), expectedRequests);
}

// A playlist's HEAD announces the length of the playlist (tens of megabytes) and sends none of it.
TEST(ConnectionStatusController, APlaylistAnnouncingALargeLengthIsConnected) {
    FakeProviderServer server;
    TestResponse head = TestResponse::text({});
    // 45 shifted left by 20 is 47,185,920 bytes, announced with an empty body. A HEAD answer
    // carries only headers, so the probe must neither wait for those bytes nor treat their absence
    // as a broken transfer.
    head.headers.append({"Content-Length", QByteArray::number(qint64(45) << 20)});
    server.http().route("HEAD", "/get.php", head);
    ASSERT_TRUE(server.listen());
    Fixture f;
    *f.active = profileAt(1, server.baseUrl() + "/get.php?username=korva&password={cred}", "m3u");
    auto controller = f.make();
    ASSERT_TRUE(spinUntil([&] { return controller->status() != Status::checking; }));
    EXPECT_EQ(controller->status(), Status::connected);
    EXPECT_EQ(controller->text(), "Connecté à 127.0.0.1");
}

// A probe that keeps disagreeing with the app's traffic (here the profile's port is closed while the same host
// answers on another) is not sent again for every request: once per interval at most.
TEST(ConnectionStatusController, TrafficProbesNoMoreOftenThanTheInterval) {
    TestHttpServer elsewhere;
    elsewhere.route("GET", "/logo.png", TestResponse::text("png"));
    ASSERT_TRUE(elsewhere.listen());
    Fixture f;
    *f.active = profileAt(1, QStringLiteral("http://127.0.0.1:1/get.php"), "m3u");
    auto controller = f.make();
    int probes = 0;
    // Counts finished probes and not status changes, since a probe that confirms offline again
    // changes nothing visible.
    QObject::connect(controller.get(), &ConnectionStatusController::probeFinished, [&] { ++probes; });
    ASSERT_TRUE(spinUntil([&] { return controller->status() == Status::offline; }));
    drainEvents(10);
    // Leaves out the first probe, so that the count covers only what traffic and the timer cause.
    probes = 0;

    // A client separate from the controller's own: traffic is noticed whichever client sends it,
    // and it is matched by host, as the port here differs from the profile's.
    HttpClient other;
    const auto answeredRequests = [&](int count) {
        for (int i = 0; i < count; ++i) ASSERT_NO_THROW(runTask(other.get(elsewhere.url("/logo.png"))));
        drainEvents(20);
    };
    answeredRequests(20);
    ASSERT_TRUE(spinUntil([&] { return probes >= 1; })) << "the first contradiction probes at once";
    drainEvents(20);
    EXPECT_EQ(probes, 1);
    // Half an interval after the probe that traffic caused, ten more contradictions must add
    // nothing. The next 30 seconds complete the 60, and the timer's probe brings the count to 2.
    f.clock->advance(30s);
    answeredRequests(10);
    EXPECT_EQ(probes, 1);
    f.clock->advance(30s);
    ASSERT_TRUE(spinUntil([&] { return probes == 2; })) << "the interval's own probe";
    drainEvents(20);
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(controller->status(), Status::offline);
}

// Any request of the app that meets the server shows at once: its return after an outage, its loss after a
// good probe, without waiting for the minute's probe.
TEST(ConnectionStatusController, AppRequestsUpdateTheStripAtOnce) {
    FakeProviderServer server;
    // Both routes read this flag on each request, so flipping it takes the whole server down or up
    // without changing the routes.
    bool down = true;
    server.http().route("GET", "/player_api.php", [&](const RecordedRequest&) {
        return down ? TestResponse::withStatus(503) : TestResponse::json(R"({"user_info":{"auth":1}})");
    });
    server.http().route("GET", "/logo.png", [&](const RecordedRequest&) {
        return down ? TestResponse::withStatus(503) : TestResponse::text("png");
    });
    ASSERT_TRUE(server.listen());
    Fixture f;
    *f.active = profileAt(1, server.baseUrl());
    auto controller = f.make();
    ASSERT_TRUE(spinUntil([&] { return controller->status() == Status::offline; }));

    // Another host answering says nothing about the provider.
    HttpClient other;
    TestHttpServer elsewhere;
    elsewhere.route("GET", "/x", TestResponse::text("ok"));
    ASSERT_TRUE(elsewhere.listen());
    // The host is "localhost" while the profile uses 127.0.0.1. Hosts are compared by name, so
    // this success must not count as the provider's even though both are the same machine.
    ASSERT_NO_THROW(runTask(other.get(QUrl("http://localhost:" + QString::number(elsewhere.port()) + "/x"))));
    drainEvents(20);
    // Counting by path keeps the image requests out, so this number is the number of probes.
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 1);

    down = false;
    // A success while the strip shows offline is a contradiction, so it starts a probe. The image
    // request itself doesn't set the status; the probe's answer does.
    ASSERT_NO_THROW(runTask(other.get(server.http().url("/logo.png"))));
    ASSERT_TRUE(spinUntil([&] { return controller->status() == Status::connected; }));
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 2) << "one probe, at once";

    // A loss right after that probe shows with the interval's probe, which counts from it.
    down = true;
    // The 503 makes the client throw. This contradicts the connected status too, but a traffic
    // probe has just run at the same clock time, so the strip stays connected until 60 seconds
    // have passed.
    EXPECT_ANY_THROW(runTask(other.get(server.http().url("/logo.png"))));
    drainEvents(20);
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 2);
    EXPECT_EQ(controller->status(), Status::connected);
    f.clock->advance(60s);
    ASSERT_TRUE(spinUntil([&] { return controller->status() == Status::offline; }));
    drainEvents(20);
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 3);

    // A request that agrees with what is shown probes nothing.
    EXPECT_ANY_THROW(runTask(other.get(server.http().url("/logo.png"))));
    drainEvents(20);
    EXPECT_EQ(server.http().requestCount("/player_api.php"), 3);
}
