/*
 * Signs in to fake FastOGT and portal servers and checks the words the user would read. A fault
 * set on a fake makes the client throw SignInRefused, outcome() turns that into text with
 * failureText, and the test compares it with the matching S string. FastOGT faults are tried
 * through ProfileRemoteDatasource, portal faults through a ProviderService. The remaining tests
 * restart the servers under live clients to see the session renewed, and follow a portal's movies
 * and stream links.
 */
#include "qt_print.h"

#include "core/catalogue/record_reader.h"
#include "core/errors/failure_text.h"
#include "core/errors/sign_in_refused.h"
#include "core/providers/fast_ogt_provider.h"
#include "core/providers/provider_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/providers/stalker_provider.h"
#include "features/auth/data/profile_remote_datasource.h"
#include "features/vod/data/vod_item_model.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "support/fake_sign_in_servers.h"

#include "provider_test_support.h"

namespace {

using Reason = SignInRefused::Reason;

class OneProfile final : public ProviderProfileSource {
public:
    // The explicit copy keeps the field intact, so the source can be asked again.
    QCoro::Task<ProviderProfile> requireActiveProfile() override { co_return ProviderProfile(profile); }
    ProviderProfile profile;
};

// How a sign-in ended: "ok", or the words the user is shown.
template <class Task>
QString outcome(Task&& task) {
    try {
        runTask(std::forward<Task>(task));
        return QStringLiteral("ok");
    } catch (const SignInRefused& refused) {
        EXPECT_FALSE(refused.message().isEmpty()) << "the detail is kept for the log";
        // failureText takes an exception_ptr, so the refusal is wrapped again. Its message() is
        // only checked for being present and is not the text compared.
        return failureText(std::make_exception_ptr(refused));
    }
}

// Neither fake listens until a test asks it to, so each test starts just the servers it needs.
class SignInTest : public ::testing::Test {
protected:
    void SetUp() override { prefs->setInt("active_profile_id", 1); }

    // Every call makes a new service with its own source, so no cached client carries over from
    // one fault to the next. The HTTP client and preferences are shared, and the portal's MAC
    // address is filled in whatever the type.
    std::shared_ptr<ProviderService> serviceFor(const QString& type, const QString& url) {
        auto source = std::make_shared<OneProfile>();
        source->profile = ProviderProfile{1, url, "korva", "s3cret", type, portal.macAddress};
        return std::make_shared<ProviderService>(http, source, prefs);
    }

    FakeFastOgtServer fastOgt;
    FakeStalkerPortal portal;
    std::shared_ptr<HttpClient> http = providerHttpClient();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
};

TEST_F(SignInTest, EachFastOgtFailureIsSaidAsItself) {
    ASSERT_TRUE(fastOgt.listen());
    const auto s = S::of();
    // A wrong password, an unauthorized and a forbidden answer share one text, while the other
    // faults each have their own. The endless answer must end in the oversized text, which means
    // reading stops at a limit.
    const std::vector<std::pair<SignInFault, QString>> table{
        {SignInFault::none, "ok"},
        {SignInFault::wrongPassword, s->failureAuth()},
        {SignInFault::unauthorized, s->failureAuth()},
        {SignInFault::forbidden, s->failureAuth()},
        {SignInFault::serverError, s->failureServer()},
        {SignInFault::down, s->signInUnreachable()},
        {SignInFault::htmlPage, s->signInNotFastOgt()},
        {SignInFault::endless, s->failureOversizedAnswer()},
    };
    // One datasource serves all the rows, so a failed check must not affect the next one.
    ProfileRemoteDatasource remote(http);
    for (const auto& [fault, words] : table) {
        SCOPED_TRACE(int(fault));
        fastOgt.setFault(fault);
        EXPECT_EQ(outcome(remote.checkFastOgt(fastOgt.baseUrl(), "korva", "s3cret")), words);
    }
    // Only the network's failure points to a VPN.
    for (const QString& words : {s->failureAuth(), s->failureServer(), s->signInNotFastOgt()})
        EXPECT_FALSE(words.contains("VPN")) << words.toStdString();
    EXPECT_TRUE(s->signInUnreachable().contains("VPN"));
}

TEST_F(SignInTest, AnHttpsAddressThatWillNotConnectSuggestsHttp) {
    ASSERT_TRUE(fastOgt.listen());
    ProfileRemoteDatasource remote(http);
    const QString https = "https://127.0.0.1:" + QString::number(fastOgt.port());
    fastOgt.setFault(SignInFault::down);
    // Host, port and fault are the same in both checks. Only the scheme differs, and it alone
    // decides between the hint to try http and the plain unreachable text.
    EXPECT_EQ(outcome(remote.checkFastOgt(https, "korva", "s3cret")), S::of()->signInTryHttp());
    EXPECT_EQ(outcome(remote.checkFastOgt(fastOgt.baseUrl(), "korva", "s3cret")), S::of()->signInUnreachable());
}

// The portal's API under a path, on a port of its own: the path is kept.
TEST_F(SignInTest, EachPortalFailureIsSaidAsItselfAndRefusesTheSignIn) {
    ASSERT_TRUE(portal.listen());
    const auto s = S::of();
    // Unlike FastOGT, the portal has separate words for a refused handshake, a blocked MAC and a
    // forbidden access.
    const std::vector<std::pair<SignInFault, QString>> table{
        {SignInFault::none, "ok"},
        {SignInFault::handshakeRefused, s->portalHandshakeRefused()},
        {SignInFault::blockedMac, s->portalMacBlocked()},
        {SignInFault::forbidden, s->portalAccessForbidden()},
        {SignInFault::serverError, s->failureServer()},
        {SignInFault::down, s->signInUnreachable()},
        {SignInFault::htmlPage, s->portalNotFound()},
        {SignInFault::endless, s->failureOversizedAnswer()},
    };
    for (const auto& [fault, words] : table) {
        SCOPED_TRACE(int(fault));
        portal.setFault(fault);
        // The slash added here and its absence in the later call show that both spellings of the
        // address work.
        auto service = serviceFor("stalker", portal.portalAddress() + "/");
        EXPECT_EQ(outcome(service->getProvider()), words);
        // After any fault the service must not count as signed in.
        EXPECT_EQ(service->isAuthenticated(), fault == SignInFault::none);
    }
    portal.setFault(SignInFault::none);
    auto provider = runTask(serviceFor("stalker", portal.portalAddress())->getProvider());
    // The "All" genre holds no channel of its own: it gets no chip.
    QStringList genres;
    for (const auto& genre : runTask(provider->getLiveCategories())) genres << genre.toObject()["id"].toString();
    EXPECT_EQ(genres, QStringList({"1", "2"}));
    EXPECT_EQ(runTask(provider->getVodCategories()).size(), 1);
}

TEST_F(SignInTest, ARestartedServerIsReachedAgainWithOneNewSignIn) {
    ASSERT_TRUE(fastOgt.listen());
    ASSERT_TRUE(portal.listen());
    auto fastService = serviceFor("fastogt", fastOgt.baseUrl());
    auto fast = runTask(fastService->getProvider());
    EXPECT_EQ(runTask(fast->getLiveStreams()).size(), 2);
    auto portalService = serviceFor("stalker", portal.portalAddress());
    auto box = runTask(portalService->getProvider());
    EXPECT_EQ(runTask(box->getLiveCategories()).size(), 2);
    // The baseline for the counts below: signing in and then listing cost one sign-in per server.
    ASSERT_EQ(fastOgt.signIns(), 1);
    ASSERT_EQ(portal.signIns(), 1);

    // The casts give both pointers the same type, which the braced list needs for its element type
    // to be deduced.
    for (FakeSignInServer* server :
         {static_cast<FakeSignInServer*>(&fastOgt), static_cast<FakeSignInServer*>(&portal)}) {
        ASSERT_TRUE(server->restart());
        // Clears the recorded requests only; signIns() keeps counting, so it reads 2 after the
        // renewal and not 1.
        server->http().clearRequests();
    }
    // The kept-alive connections died with the servers; the sessions are unknown to the new ones.
    EXPECT_EQ(runTask(fast->getLiveCategories()).size(), 2);
    EXPECT_EQ(fastOgt.signIns(), 2);
    EXPECT_EQ(fastOgt.http().requestCount("/server/get_channel_category"), 2) << "refused once, then asked again";
    EXPECT_EQ(runTask(box->getLiveCategories()).size(), 2);
    EXPECT_EQ(portal.signIns(), 2);

    // A server that turns the new sign-in down too fails with its reason, once.
    fastOgt.restart();
    fastOgt.setFault(SignInFault::wrongPassword);
    // The restart has made the session unknown again, so the client must sign in anew and is
    // refused. The caller gets that refusal's words and not an error about the old session.
    EXPECT_EQ(outcome(fast->getLiveCategories()), S::of()->failureAuth());
}

TEST_F(SignInTest, PortalMoviesKeepTheirIdsAndPlaceholdersAreResolved) {
    ASSERT_TRUE(portal.listen());
    auto provider = runTask(serviceFor("stalker", portal.portalAddress())->getProvider());
    QList<qint64> ids;
    // The list and the single detail below both go through fromStalker, so the id shown in a list
    // can be used to ask for the detail.
    for (const auto& movie : runTask(provider->getVodStreams()))
        ids << VodItemModel::fromStalker(movie.toObject()).streamId;
    EXPECT_EQ(ids, QList<qint64>({501, 502, 503}));
    const VodItemModel detail = VodItemModel::fromStalker(runTask(provider->getVodInfo("502")));
    EXPECT_EQ(detail.streamId, 502);
    EXPECT_EQ(detail.name, "Night Train");
    EXPECT_EQ(detail.containerExtension, "mpg");

    const QString real = portal.baseUrl() + "/play/10002.m3u8";
    EXPECT_EQ(runTask(provider->resolveStreamUrl(real)), real);
    // Still zero, which shows that the real address was returned without asking the portal for a
    // link.
    EXPECT_EQ(portal.createLinks(), 0) << "an address of its own is opened as it is";
    // The localhost address is only a placeholder: the portal is asked once and its answer, here
    // "/play/10001.m3u8", is what gets opened.
    EXPECT_EQ(runTask(provider->resolveStreamUrl("http://localhost/ch/10001_")), portal.baseUrl() + "/play/10001.m3u8");
    EXPECT_EQ(portal.createLinks(), 1);
    // portalAddress() begins with baseUrl(), so cutting off that length leaves just the path under
    // which the portal's API sits.
    const auto link = portal.http().lastRequest(portal.portalAddress().mid(portal.baseUrl().size()) + "/portal.php");
    ASSERT_TRUE(link);
    // The placeholder goes out behind the "ffmpeg " prefix. Full decoding is needed to compare it
    // as plain text, since a query may carry it percent-encoded.
    EXPECT_EQ(link->query.queryItemValue("cmd", QUrl::FullyDecoded), "ffmpeg http://localhost/ch/10001_");
}

} // namespace
