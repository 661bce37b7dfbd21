/*
 * Checks two network widgets from their data source up to the visible QML items. The banner starts
 * its check by itself and is tested without a geolocation service. The card is bound to a
 * GeoInfoLoader in the same scene, which the test gives a GeoService talking to a local TLS
 * server. An answer travels from server to service to loader, and the test reads it from the
 * card's named items.
 */
#include "core/services/geo_service.h"
#include "platform/deployment_config.h"
#include "shared/widgets/network_status_models.h"
#include "support/qml_harness.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QQmlEngineExtensionPlugin>

// Registers the statically linked plugin, so that the QML engine can resolve the Korvalune import.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

TEST(VpnStatusBanner, ShowsNothingUntilTheFirstAnswerThenTheUnprotectedBanner) {
    DeploymentConfig::setCurrent(DeploymentConfig{}); // no geolocation service: the check answers "no VPN"
    // The configuration has to be in place before the scene loads, because the banner begins its
    // check without a call from the test.
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Item { VpnStatusBanner { objectName: "banner" } })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* banner = scene.find("banner");
    ASSERT_TRUE(banner);
    // `detected` is read only once `known` is true; before that, false could simply mean that no
    // answer has come.
    ASSERT_TRUE(spinUntil([&] { return banner->property("known").toBool(); }));
    EXPECT_FALSE(banner->property("detected").toBool());
    EXPECT_TRUE(banner->isVisible());
    EXPECT_GT(banner->implicitHeight(), 0);
    EXPECT_EQ(scene.find("vpnStatusText")->property("text").toString(),
              QString::fromUtf8("VPN Non Detecte — Connexion non protegee"));
}

TEST(GeoInfoCard, ShowsTheLoadedInformationAndRefreshes) {
    TestHttpServer primary;
    ASSERT_TRUE(primary.listenTls(TestTls::material()));
    primary.route("GET", "/json/", TestResponse::json(R"({"ip":"1.2.3.4","country_name":"France","country_code":"FR",
        "city":"Lyon","region":"ARA","org":"<b>Free</b>","proxy":true})"));
    DeploymentConfig config;
    config.geoPrimaryUrl = primary.baseUrl();
    HttpClientOptions transport;
    transport.clock = std::make_shared<FakeClock>();
    // The server's certificate is signed by a test authority, so the transport must be given that
    // CA or the TLS handshake would fail.
    transport.extraCaCertificates = {TestTls::material().caCertificate};
    auto service = std::make_shared<GeoService>(config, transport);

    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Item {
            GeoInfoLoader { id: loader; objectName: "loader" }
            GeoInfoCard { objectName: "card"; loader: loader }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* loader = root->findChild<GeoInfoLoader*>("loader");
    ASSERT_TRUE(loader);
    // The spinner already shows before load() is called, while there is nothing to display.
    EXPECT_TRUE(scene.find("geoSpinner")->isVisible());
    loader->setDependencies({service});
    loader->load();
    ASSERT_TRUE(spinUntil([&] { return !loader->loading(); }));
    EXPECT_EQ(scene.find("geoCountry")->property("text").toString(), "France");
    EXPECT_EQ(scene.find("geoIp")->property("text").toString(), "IP : 1.2.3.4");
    EXPECT_TRUE(scene.find("geoVpnBadge")->isVisible());
    EXPECT_FALSE(scene.find("geoFailed")->isVisible());

    // The refresh button asks again inside the five minutes.
    QMetaObject::invokeMethod(scene.find("geoRefresh"), "clicked");
    // The request count is awaited together with loading(): loading() alone might still be false
    // before the second request starts and end the wait too early.
    ASSERT_TRUE(spinUntil([&] { return primary.requestCount() == 2 && !loader->loading(); }));

    // Nothing answers: the failed view with its retry button.
    primary.route("GET", "/json/", TestResponse::drop());
    loader->refresh();
    ASSERT_TRUE(spinUntil([&] { return !loader->loading(); }));
    EXPECT_TRUE(scene.find("geoFailed")->isVisible());
}
