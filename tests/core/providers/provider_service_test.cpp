/*
 * Checks how a stored profile becomes a ready provider client: first the address splitting and the
 * factory alone, then ProviderService against a local fake server. The service takes the active
 * profile id from the preferences and the profile itself from FakeProfileSource, and the tests
 * change either one between calls. Pointer identity, the source's read count and the server's
 * request counts tell a cached client from a rebuilt one. Single calls go through runTask;
 * overlapping ones are started by hand and waited for with spinUntil.
 */
#include "qt_print.h"

#include "core/errors/exceptions.h"
#include "core/providers/fast_ogt_provider.h"
#include "core/providers/m3u_provider.h"
#include "core/providers/provider_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/providers/stalker_provider.h"
#include "core/providers/xtream_provider.h"
#include "core/di/service_locator.h"
#include "platform/preferences_store.h"
#include "support/configured_container.h"

#include "provider_test_support.h"

namespace {

class FakeProfileSource final : public ProviderProfileSource {
public:
    // The co_return makes this a coroutine, so a missing profile surfaces where the task is
    // awaited and not at the call itself. The count goes up before the check, so a failed lookup
    // counts as a read too.
    QCoro::Task<ProviderProfile> requireActiveProfile() override {
        ++reads;
        if (!profile) throw AuthException(QStringLiteral("Profil introuvable"));
        co_return ProviderProfile(*profile); // a copy: QCoro moves from an lvalue given to co_return
    }
    std::optional<ProviderProfile> profile;
    int reads = 0;
};

// Gives the exception's text, or a marker no real message equals when the task succeeds. Any other
// exception type passes through and fails the test.
QString authMessage(QCoro::Task<std::shared_ptr<StreamingProvider>>&& task) {
    try {
        runTask(std::move(task));
    } catch (const AuthException& e) { return e.message(); }
    return QStringLiteral("(no AuthException)");
}

} // namespace

TEST(ProviderService, HostPortSplit) {
    // A port is split off only when it is written out and differs from the scheme's default: 8080
    // is, 443 on https and 80 on http stay in the host text. Splitting drops the path and query,
    // while an address that is not split keeps its path, as ":80/x" shows. A missing scheme
    // becomes http, and text that is no address comes back unchanged.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"http://srv.example:8080", "http://srv.example", "8080"},
        {"http://srv.example:8080/path/?x=1", "http://srv.example", "8080"},
        {"https://srv.example", "https://srv.example", ""},
        {"srv.example:25461", "http://srv.example", "25461"},
        {"https://srv.example:443", "https://srv.example:443", ""},
        {"http://srv.example:80", "http://srv.example:80", ""},
        {"http://srv.example:80/x", "http://srv.example:80/x", ""},
        {"http://[::1]:8080", "http://[::1]", "8080"},
        {"not an address at all", "not an address at all", ""},
        {"", "", ""}};
    for (const auto& [stored, host, port] : cases) {
        const auto [h, p] = ProviderService::splitHostPort(stored);
        EXPECT_EQ(h, host) << stored.toStdString();
        EXPECT_EQ(p, port) << stored.toStdString();
    }
}

TEST(ProviderFactory, BuildsEachKindFromItsSettings) {
    auto http = providerHttpClient();
    // One map serves all four kinds. The host's trailing slash is there to show the difference
    // between them: Xtream drops it before adding the port, the other two address checks keep it.
    const ProviderSettings s{{"host", "http://h/"},        {"port", "8080"},       {"username", "u"}, {"password", "p"},
                             {"url", "http://h/list.m3u"}, {"macAddress", "00:11"}};
    // The cast gives null for any other class, so the assertion after it is what checks the kind
    // that was built.
    auto xtream = std::dynamic_pointer_cast<XtreamProvider>(ProviderFactory::create(ProviderType::xtream, s, http));
    ASSERT_TRUE(xtream);
    EXPECT_EQ(xtream->_baseUrl(), "http://h:8080");
    auto stalker = std::dynamic_pointer_cast<StalkerProvider>(ProviderFactory::create(ProviderType::stalker, s, http));
    ASSERT_TRUE(stalker);
    EXPECT_EQ(stalker->_portalUrl(), "http://h/:8080/portal.php"); // joined as given: host, ":" and port
    auto fast = std::dynamic_pointer_cast<FastOgtProvider>(ProviderFactory::create(ProviderType::fastogt, s, http));
    ASSERT_TRUE(fast);
    // The "ts" extension does not appear in the address; only host, port, user, password and id
    // do.
    EXPECT_EQ(fast->buildVodUrl("1", "ts"), "http://h/:8080/u/p/1");
    EXPECT_TRUE(std::dynamic_pointer_cast<M3uProvider>(ProviderFactory::create(ProviderType::m3u, s, http)));

    const ProviderSettings bare{{"host", "http://h"}};
    auto noPort =
        std::dynamic_pointer_cast<StalkerProvider>(ProviderFactory::create(ProviderType::stalker, bare, http));
    // Without a port no ":" is added, so the path follows the host directly.
    EXPECT_EQ(noPort->_portalUrl(), "http://h/portal.php");
}

class ProviderServiceTest : public ProviderServerTest {
protected:
    void SetUp() override {
        // The base starts the server first, because useProfile reads its address.
        ProviderServerTest::SetUp();
        prefs->setInt("active_profile_id", 1);
    }
    // An empty address stands for the fake server's own. The id 1 matches the active id stored in
    // SetUp.
    void useProfile(const QString& type, QString address = {}) {
        if (address.isEmpty()) address = server.baseUrl();
        source->profile = ProviderProfile{1, address, server.username, server.password, type, server.macAddress};
    }

    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeProfileSource> source = std::make_shared<FakeProfileSource>();
    // Must stay declared after source and prefs: members are initialised in declaration order, and
    // the service is built from both.
    ProviderService service{http, source, prefs};
};

TEST_F(ProviderServiceTest, NoActiveProfileOrNoRow) {
    // The missing id is reported before the source's own error could be, since the source has no
    // profile here either. With id 4 stored, the source's message comes through unchanged.
    prefs->remove("active_profile_id");
    EXPECT_EQ(authMessage(service.getProvider()), "Aucun profil actif");
    prefs->setInt("active_profile_id", 4);
    EXPECT_EQ(authMessage(service.getProvider()), "Profil introuvable");
}

TEST_F(ProviderServiceTest, XtreamClientIsCachedWithoutRequests) {
    useProfile("xtream");
    const auto first = runTask(service.getProvider());
    const auto second = runTask(service.getProvider());
    EXPECT_EQ(first, second);
    EXPECT_EQ(source->reads, 1);
    // Building an Xtream client sends nothing; the first request comes from getLiveCategories
    // below.
    EXPECT_EQ(server.http().requests().size(), 0);
    auto xtream = std::dynamic_pointer_cast<XtreamProvider>(first);
    ASSERT_TRUE(xtream);
    EXPECT_EQ(xtream->_baseUrl(), server.baseUrl());
    EXPECT_EQ(runTask(xtream->getLiveCategories()).size(), 4);

    service.invalidate();
    const auto third = runTask(service.getProvider());
    // The test still holds the first client, so a new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(third, first);
    EXPECT_EQ(source->reads, 2);

    // another active profile builds another client
    source->profile->id = 2;
    // No invalidate() here: the changed active id alone is enough to make the service drop its
    // cached client.
    prefs->setInt("active_profile_id", 2);
    EXPECT_NE(runTask(service.getProvider()), third);
}

TEST_F(ProviderServiceTest, UnknownTypeTextGivesXtream) {
    // The capital letter matters: type text is matched exactly, and what does not match falls back
    // to Xtream.
    useProfile("Xtream");
    EXPECT_TRUE(std::dynamic_pointer_cast<XtreamProvider>(runTask(service.getProvider())));
}

TEST_F(ProviderServiceTest, FastOgtFailureCachesNothing) {
    useProfile("fastogt");
    source->profile->password = "wrong";
    server.http().route("GET", "/player_api.php", TestResponse::withStatus(404));
    const QString message = authMessage(service.getProvider());
    EXPECT_TRUE(message.startsWith("FastOGT login failed: ")) << message.toStdString();
    EXPECT_FALSE(service.isAuthenticated());
    // The profile id is kept even though the sign-in failed, so a set id does not prove that a
    // client is ready; isAuthenticated() tells that.
    EXPECT_EQ(service.cachedProfileId(), 1);

    // the next call builds a new client and signs in again
    source->profile->password = server.password;
    auto fast = std::dynamic_pointer_cast<FastOgtProvider>(runTask(service.getProvider()));
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->token(), server.fastOgtToken);
    // One refused login and one accepted, which shows that the failed client was not reused.
    EXPECT_EQ(server.http().requestCount("/server/login"), 2);
    EXPECT_TRUE(service.isAuthenticated());
}

TEST_F(ProviderServiceTest, StalkerFailureGivesTheGenericMessageWithItsDetail) {
    useProfile("stalker");
    source->profile->macAddress = "00:00:00:00:00:00"; // refused by the portal
    const QString message = authMessage(service.getProvider());
    EXPECT_TRUE(message.startsWith(QString::fromUtf8("Echec d'authentification auprès du serveur — ")))
        << message.toStdString();
    // The portal's HTTP status must survive behind the generic sentence.
    EXPECT_TRUE(message.contains("403")) << message.toStdString();
}

TEST_F(ProviderServiceTest, OverlappingCallsShareOneSignIn) {
    useProfile("stalker");
    // slow handshake, so the calls overlap
    server.http().route("GET", "/portal.php", [this](const RecordedRequest& r) {
        if (r.query.queryItemValue("action") == "handshake") {
            return TestResponse::json(R"({"js":{"token":"stalker-token-1"}})").after(std::chrono::milliseconds(150));
        }
        return TestResponse::json(R"({"js":{"id":1}})");
    });
    std::vector<std::shared_ptr<StreamingProvider>> got;
    // The closure must be a named local: the coroutine reaches its captures through it after
    // suspending, so a temporary lambda would leave them dangling.
    const auto call = [&]() -> QCoro::Task<> { got.push_back(co_await service.getProvider()); };
    // A QCoro task starts running at the call, so all three are under way before the wait below
    // begins. The 150 ms handshake keeps the first one pending meanwhile.
    auto a = call();
    auto b = call();
    auto c = call();
    ASSERT_TRUE(spinUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[1], got[2]);
    // Three separate sign-ins would have made six requests.
    EXPECT_EQ(server.http().requestCount("/portal.php"), 2); // one handshake, one profile
    EXPECT_EQ(runTask(service.getProvider()), got[0]);

    // a failed shared sign-in fails every waiter
    service.invalidate();
    source->profile->macAddress = "00:00:00:00:00:00";
    // The delay again holds the first call open, so the second joins it instead of starting after
    // the failure.
    server.http().route("GET", "/portal.php", TestResponse::withStatus(403).after(std::chrono::milliseconds(100)));
    int failures = 0;
    const auto failing = [&]() -> QCoro::Task<> {
        try {
            co_await service.getProvider();
        } catch (const AuthException&) { ++failures; }
    };
    auto d = failing();
    auto e = failing();
    ASSERT_TRUE(spinUntil([&] { return failures == 2; }));
    // One read for the whole successful round, including the later cached call, and one for the
    // two failing calls.
    EXPECT_EQ(source->reads, 2);
}

TEST_F(ProviderServiceTest, M3uProfileUsesTheWholeAddress) {
    // The path is part of the playlist's address, so this kind must not go through the host and
    // port split.
    useProfile("m3u", server.baseUrl() + "/playlist.m3u");
    auto m3u = std::dynamic_pointer_cast<M3uProvider>(runTask(service.getProvider()));
    ASSERT_TRUE(m3u);
    EXPECT_EQ(runTask(m3u->getLiveStreams()).size(), 4);
    EXPECT_EQ(runTask(service.getProvider()), m3u);
    // The single fetch covers signing in, listing the channels and the second getProvider().
    EXPECT_EQ(server.http().requestCount("/playlist.m3u"), 1);
}

TEST(ProviderServiceRegistration, IsOneLazyInstanceOfTheContainer) {
    ConfiguredContainer app;
    ServiceLocator& locator = app.locator();
    ASSERT_TRUE(locator.isRegistered<ProviderService>());
    EXPECT_EQ(locator.lifetimeOf<ProviderService>(), ServiceLocator::Lifetime::LazySingleton);
    // Nothing above may resolve the service, or this would no longer show that registering leaves
    // it unbuilt.
    EXPECT_FALSE(locator.isBuilt<ProviderService>());
}
