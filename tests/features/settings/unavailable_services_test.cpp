/*
 * Checks what the IP card, the secure DNS setting and the account page do when the deployment
 * names no service for them. The fixture puts an empty DeploymentConfig and a cleared service
 * locator in place before a test, and QML scenes loaded afterwards are searched by object name.
 * The secure DNS and API client objects get their config through the constructor instead. The
 * first two tests also run a configured case, so that "unavailable" is shown to come from the
 * missing address and not from a broken setup.
 */
#include "core/network/api_client.h"
#include "core/network/doh_resolver.h"
#include "core/security/secure_storage.h"
#include "features/settings/presentation/account_page.h"
#include "features/settings/presentation/switch_settings.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlEngineExtensionPlugin>

// Pulls in the statically linked QML module, which the scenes below need for their "import
// Korvalune" line.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The process's deployment settings for one test, given back afterwards.
class UnavailableServices : public ::testing::Test {
protected:
    void SetUp() override {
        serviceLocator().reset();
        DeploymentConfig::setCurrent(DeploymentConfig{});
    }
    void TearDown() override {
        // Queued events run while the locator and the test's config are still in place, and only
        // then are both taken away.
        drainEvents();
        serviceLocator().reset();
        DeploymentConfig::setCurrent(before);
    }
    // Copied while the fixture is constructed, which is before SetUp replaces the current config.
    const DeploymentConfig before = DeploymentConfig::current();
};

} // namespace

// Each screen is looked at before anything is typed, pressed or awaited: what it shows then is what the user
// first meets.
TEST_F(UnavailableServices, TheIpCardSaysUnavailableWithoutAnyRetry) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Korvalune
        Item { GeoInfoCard { objectName: "card"; width: 400 } })"))
        << scene.errors.toStdString();
    EXPECT_TRUE(scene.find("geoUnavailable")->isVisible());
    // The spinner is in this list too: the card must not pass through a loading state on its way
    // to saying it is unavailable.
    for (const char* hidden : {"geoSpinner", "geoFailed", "geoRetry", "geoRefresh"})
        EXPECT_FALSE(scene.find(hidden)->isVisible()) << hidden;
    EXPECT_GT(scene.find("card")->implicitHeight(), 0);

    // With an address the card goes on to load as before.
    DeploymentConfig config;
    config.geoPrimaryUrl = QStringLiteral("https://127.0.0.1:9/");
    // Must come before the second load, because the card created there is the one expected to see
    // the address. The spinner is checked right after loading, with no answer awaited.
    DeploymentConfig::setCurrent(config);
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Korvalune
        Item { GeoInfoCard { width: 400 } })"))
        << scene.errors.toStdString();
    EXPECT_FALSE(scene.find("geoUnavailable")->isVisible());
    EXPECT_TRUE(scene.find("geoSpinner")->isVisible());
}

TEST_F(UnavailableServices, SecureDnsStaysOffWithoutAResolver) {
    auto prefs = std::make_shared<PreferencesStore>();
    prefs->setBool(QStringLiteral("doh_enabled"), true); // switched on by an earlier installation
    struct Case {
        const char* resolver;
        bool available;
    };
    // An empty address and a plain http one both count as no resolver; only the https one makes
    // the switch available. The stored "on" must not show through in the first two cases.
    for (const Case& c :
         {Case{"", false}, Case{"http://dns.test/dns-query", false}, Case{"https://dns.test/dns-query", true}}) {
        SCOPED_TRACE(c.resolver);
        DeploymentConfig config;
        config.dohResolverUrl = QString::fromLatin1(c.resolver);
        auto doh = std::make_shared<DohResolver>(prefs, config, HttpClientOptions{});
        SwitchSettings switches({prefs, doh, nullptr, {}, {}});
        EXPECT_EQ(switches.secureDnsAvailable(), c.available);
        EXPECT_EQ(switches.secureDns(), c.available);
        // Off and then on again, so the last call is a real change of state. Without a resolver
        // the switch still reads off afterwards, and the stored value ends as false.
        switches.setSecureDns(false);
        switches.setSecureDns(true);
        EXPECT_EQ(switches.secureDns(), c.available);
        drainEvents();
        EXPECT_EQ(prefs->getBool(QStringLiteral("doh_enabled")), c.available);
        // The store is shared by the cases and an unavailable one leaves false in it. Without this
        // line the next case would start from "off" and no longer test an inherited "on".
        prefs->setBool(QStringLiteral("doh_enabled"), true);
    }
}

TEST_F(UnavailableServices, TheAccountPageOffersNoFormWithoutAService) {
    AccountPage page;
    auto storage = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
    page.setDependencies(
        {std::make_shared<ApiClient>(storage, DeploymentConfig{}, HttpClientOptions{}), nullptr, storage});
    page.open();
    EXPECT_FALSE(page.available());
    EXPECT_FALSE(page.loading());
    // Both fields are filled, so an empty input cannot be what holds the request back. Without a
    // service the call has no visible effect: no loading state and no error text.
    page.submit(QStringLiteral("ann@example.org"), QStringLiteral("secret1"), {});
    EXPECT_FALSE(page.loading());
    EXPECT_TRUE(page.errorText().isEmpty());
    page.close();

    // As drawn: the unavailable card in the user's language, no field and no button to fill or press.
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Korvalune
        AccountScreen {})"))
        << scene.errors.toStdString();
    EXPECT_TRUE(scene.find("accountUnavailable")->isVisible());
    for (const char* hidden : {"accountForm", "accountEmail", "accountPassword", "accountSubmit", "accountLoading"})
        EXPECT_FALSE(scene.find(hidden)->isVisible()) << hidden;
}
