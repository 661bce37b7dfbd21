/*
 * Tests the network diagnostic page, which runs five checks in order: connectivity (0), name
 * lookup (1), VPN (2), the provider's server (3) and its API (4). The fixture puts a fake network,
 * a fake clock and a local HTTP server behind the page. A test sets these up, runs the checks to
 * their end and reads each status and detail, then the tips drawn from the failures. Checks 3 and
 * 4 need a signed-in profile, which a test has to provide by filling `signedIn`.
 */
#include "features/settings/presentation/network_diagnostic_page.h"
#include "fake_network_environment.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

namespace {

using Status = NetworkDiagnosticPage::TestStatus;

const QString kServerTip =
    "Le serveur de votre fournisseur est injoignable. Vérifiez l'URL ou contactez votre fournisseur";
const QString kWifiTip = "Vérifiez votre connexion WiFi ou données mobiles";

// The page's callbacks read `vpn` and `signedIn` when a check calls them, so a test can change
// either after SetUp. `profile` is only prepared here; nobody is signed in until a test copies it
// over.
class NetworkDiagnosticTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(provider.listen());
        // 404 is deliberate: an answer of this kind still proves that the server can be reached.
        provider.route("HEAD", "/", TestResponse::withStatus(404));
        provider.route("GET", "/player_api.php", TestResponse::json("[]"));
        profile.url = provider.baseUrl();
        profile.username = "zoé";
        // Holds characters that must be escaped in a query, and a marker of plain letters and
        // digits that stays the same when escaped, so one search of the logs finds either form.
        profile.password = "p&ss w/rd+S3CRET";
        page.setDependencies({network,
                              [this]() -> QCoro::Task<bool> { co_return vpn; },
                              [this]() -> std::optional<Profile> { return signedIn; },
                              clock,
                              "lookup.example",
                              {TestTls::material().caCertificate}});
    }

    // Awaits the task itself instead of pressing the button through runAll(), so that the end of
    // the run can be seen.
    void run() {
        auto outcome = startTask(page._runAll());
        ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
        EXPECT_FALSE(page.running());
    }
    QString detail(int i) const { return page.results()[i].detail; }
    Status status(int i) const { return page.results()[i].status; }

    // Declared before `network`, whose initializer uses it. Both sides share this clock, so
    // advancing it ends a stalled lookup.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>(clock);
    bool vpn = false;
    TestHttpServer provider;
    Profile profile;
    std::optional<Profile> signedIn;
    // Declared last so that it is destroyed first, while the server and the fields its callbacks
    // read still exist.
    NetworkDiagnosticPage page;
};

} // namespace

TEST(NetworkDiagnosticRules, ServerChecksProbeSchemeHostAndPort) {
    // The probe address keeps scheme, host and port, and drops credentials, path and query. The
    // host comes out in lower case and an IPv6 address keeps its brackets. In "h.example:8080" the
    // part before the colon reads as a scheme, which leaves no host, so the text is used as it is.
    const std::pair<QString, QString> cases[] = {
        {"http://h/x", "http://h"},
        {"https://h:8443/p?q=1", "https://h:8443"},
        {"http://user:pass@h:8080/a?username=u&password=p", "http://h:8080"},
        {"https://h:443/", "https://h"},
        {"http://h:80", "http://h"},
        {"http://h:443", "http://h"},
        {"HTTP://H.example:8000", "http://h.example:8000"},
        {"http://[::1]:8080/x", "http://[::1]:8080"},
        {"demo://localhost", "demo://localhost"},
        {"http://exa mple.com/x", "http://exa mple.com/x"}, // does not parse: used unchanged
        {"h.example:8080", "h.example:8080"},
    };
    for (const auto& [address, target] : cases) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(NetworkDiagnosticPage::probeTarget(address), target);
    }
    Profile p;
    p.url = "http://h:8080";
    p.username = "a b";
    // Each of these characters has a meaning in a query: a bare "&" would end the password early,
    // and many servers read a bare "+" as a space.
    p.password = "x&y=z/+%";
    EXPECT_EQ(NetworkDiagnosticPage::apiAddress(p).toString(QUrl::FullyEncoded),
              "http://h:8080/player_api.php?username=a%20b&password=x%26y%3Dz%2F%2B%25&action=get_live_categories");
}

TEST_F(NetworkDiagnosticTest, AHealthyRunPassesWithAWarningForTheMissingVpn) {
    signedIn = profile;
    profile.url += "/x";
    // `signedIn` is a copy, so the longer address has to be set on it as well.
    signedIn->url = profile.url;
    run();
    const std::pair<Status, QString> expected[] = {
        {Status::pass, "Connecté via WIFI"},
        {Status::pass, "Résolu → 192.0.2.7"},
        {Status::warning, "Aucun VPN détecté"},
        {Status::pass, "Serveur joignable (404)"},
        {Status::fail, "Flux inaccessible — badResponse"}, // "/x/player_api.php" is not served
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status(i), expected[i].first);
        EXPECT_EQ(detail(i), expected[i].second);
    }
    EXPECT_EQ(network->askedHost, "lookup.example");
    EXPECT_EQ(network->askedWait, std::chrono::seconds(5));
    // The server is probed at its root, without the path.
    const auto head = provider.lastRequest("/");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->method, "HEAD");
    EXPECT_EQ(head->target, "/");
    // The failure of check 4 alone brings the server tip, and the VPN warning adds none.
    EXPECT_EQ(page.tips(), QStringList{kServerTip});
}

TEST_F(NetworkDiagnosticTest, TheApiAnswerDecidesCheckFourAndItsTip) {
    signedIn = profile;
    // 401 and 403 only warn and give no tip, since a server that refuses the credentials has been
    // reached. 500 fails although an answer came.
    const struct {
        int status;
        Status outcome;
        QString detail;
        bool tip;
    } cases[] = {
        {200, Status::pass, "Fournisseur répond correctement", false},
        {204, Status::warning, "Réponse inattendue (204)", false},
        {401, Status::warning, "Credentials refusés (401) — serveur joignable", false},
        {403, Status::warning, "Credentials refusés (403) — serveur joignable", false},
        {500, Status::fail, "Flux inaccessible — badResponse", true},
    };
    LogCapture logs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Replaces the route of the previous case. A 204 answer has no body by definition, hence
        // the empty text.
        provider.route("GET", "/player_api.php", TestResponse::withStatus(c.status, c.status == 204 ? "" : "{}"));
        run();
        EXPECT_EQ(status(4), c.outcome);
        EXPECT_EQ(detail(4), c.detail);
        EXPECT_EQ(page.tips().contains(kServerTip), c.tip);
        const auto api = provider.lastRequest("/player_api.php");
        ASSERT_TRUE(api);
        EXPECT_EQ(api->target,
                  "/player_api.php?username=zo%C3%A9&password=p%26ss%20w%2Frd%2BS3CRET&action=get_live_categories");
        // Decoding has to give back the exact password, which shows that nothing was escaped twice
        // or lost on the way.
        EXPECT_EQ(api->query.queryItemValue("password", QUrl::FullyDecoded), profile.password);
    }
    for (const QString& line : logs.lines()) EXPECT_FALSE(line.contains("S3CRET")) << line.toStdString();
}

TEST_F(NetworkDiagnosticTest, ARefusedServerFailsBothProviderChecksWithoutTheVpnTip) {
    signedIn = profile;
    // The address was read in SetUp while the server was listening, so the run now meets a closed
    // port.
    provider.close();
    run();
    EXPECT_EQ(status(3), Status::fail);
    EXPECT_EQ(detail(3), "Serveur injoignable — connectionError");
    EXPECT_EQ(status(4), Status::fail);
    EXPECT_EQ(detail(4), "Flux inaccessible — connectionError");
    EXPECT_EQ(status(2), Status::warning);
    // Two failed checks share one tip, and it is listed once.
    EXPECT_EQ(page.tips(), QStringList{kServerTip});
    EXPECT_EQ(page.failedTests(), (std::set<int>{3, 4}));
}

TEST_F(NetworkDiagnosticTest, WithoutAProfileBothProviderChecksWarn) {
    run();
    for (int i : {3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status(i), Status::warning);
        EXPECT_EQ(detail(i), "Aucun profil actif");
    }
    EXPECT_TRUE(page.tips().isEmpty());
    // Without a profile there is no address to ask, so the checks must warn without sending a
    // request.
    EXPECT_EQ(provider.requestCount(), 0);
}

TEST_F(NetworkDiagnosticTest, ConnectivityAndResolverOutcomes) {
    using O = HostLookupResult::Outcome;
    // An answer without addresses counts as a failed lookup. In the last case the connection query
    // throws, and check 0 has to turn the exception into a detail instead of letting it end the
    // run.
    const struct {
        QString kind;
        bool kindFails;
        std::optional<HostLookupResult> answer;
        Status connectivity;
        QString connectivityDetail;
        QString dnsDetail;
    } cases[] = {
        {"none", false, HostLookupResult{O::answered, {}}, Status::fail, "Aucune connectivité détectée",
         "Aucune adresse retournée"},
        {"ethernet", false, HostLookupResult{O::failed, {}}, Status::pass, "Connecté via ETHERNET",
         "Résolution DNS impossible"},
        {"other", true, HostLookupResult{O::timedOut, {}}, Status::fail, "Erreur: backend gone",
         "Timeout ou erreur réseau"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        network->kind = c.kind;
        network->kindFails = c.kindFails;
        network->answer = c.answer;
        run();
        EXPECT_EQ(status(0), c.connectivity);
        EXPECT_EQ(detail(0), c.connectivityDetail);
        EXPECT_EQ(status(1), Status::fail);
        EXPECT_EQ(detail(1), c.dnsDetail);
        EXPECT_EQ(page.tips().contains(kWifiTip), c.connectivity == Status::fail);
        // Nobody is signed in, so checks 3 and 4 only warn and the server tip must not show up.
        EXPECT_FALSE(page.tips().contains(kServerTip));
    }
}

TEST_F(NetworkDiagnosticTest, AStalledLookupEndsAfterFiveSecondsAndASecondRunStartsClean) {
    network->kind = "none";
    vpn = true;
    // This first run leaves a tip and details behind, so the second one has something to clear.
    run();
    ASSERT_EQ(page.tips(), QStringList{kWifiTip});
    EXPECT_EQ(detail(2), "VPN actif détecté");

    network->kind = "mobile";
    network->answer.reset();
    auto outcome = startTask(page._runAll());
    // Waits for the lookup's timer to exist: a clock advanced before the delay began would not
    // count towards it, and the lookup would stay stalled.
    ASSERT_TRUE(spinUntil([&] { return status(1) == Status::running && clock->activeTimers() > 0; }));
    // The old details and tips are gone while the new run goes on.
    EXPECT_EQ(detail(0), "Connecté via MOBILE");
    for (int i : {2, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status(i), Status::idle);
        EXPECT_TRUE(detail(i).isEmpty());
    }
    EXPECT_TRUE(page.tips().isEmpty());
    EXPECT_TRUE(page.failedTests().empty());
    // A second press while running changes nothing.
    page.runAll();
    // 4900 ms of the 5000 ms have passed. Draining the events gives a timeout that fires too early
    // the chance to show before the last 100 ms.
    clock->advance(std::chrono::milliseconds(4900));
    drainEvents();
    EXPECT_EQ(status(1), Status::running);
    clock->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(detail(1), "Timeout ou erreur réseau");
}

TEST_F(NetworkDiagnosticTest, AnEncryptedServerIsProbedAtItsPort) {
    TestHttpServer tls;
    ASSERT_TRUE(tls.listenTls(TestTls::material()));
    // Answers 200 where the fixture's plain server answers 404, so the detail tells which server
    // was probed. The page accepts the certificate through the authority handed over in SetUp.
    tls.route("HEAD", "/", TestResponse::withStatus(200));
    profile.url = tls.baseUrl() + "/p?q=1";
    signedIn = profile;
    run();
    EXPECT_EQ(detail(3), "Serveur joignable (200)");
    ASSERT_TRUE(tls.lastRequest("/"));
    EXPECT_EQ(tls.lastRequest("/")->target, "/");
}

TEST(NetworkEnvironmentSystem, LooksUpLocalhost) {
    auto environment = NetworkEnvironment::system(nullptr);
    const auto result = runTask(environment->lookupHost("localhost", std::chrono::seconds(5)));
    EXPECT_EQ(result.outcome, HostLookupResult::Outcome::answered);
    EXPECT_FALSE(result.addresses.isEmpty());
    // The kind depends on the machine that runs the test, so only membership in the known names
    // can be checked.
    const QStringList kinds = {"bluetooth", "wifi", "ethernet", "mobile", "none", "vpn", "other"};
    EXPECT_TRUE(kinds.contains(environment->connectionKind()));
}
