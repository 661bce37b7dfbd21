/*
 * One request to the primary geolocation service, with short time limits of its own, decides the
 * result.
 */
#include "core/services/vpn_detector.h"

#include "core/services/geo_service.h"
#include "platform/deployment_config.h"

QCoro::Task<bool> VpnDetector::isVpnActive() {
    co_return co_await isVpnActive(DeploymentConfig::current(), HttpClientOptions{});
}

QCoro::Task<bool> VpnDetector::isVpnActive(DeploymentConfig config, HttpClientOptions transport) {
    // The options are this call's own copy, so clearing the headers and replacing the timeouts
    // leaves the caller's untouched.
    transport.headers.clear();
    transport.connectTimeout = std::chrono::seconds(4);
    transport.sendTimeout = std::chrono::milliseconds(0);
    transport.receiveTimeout = std::chrono::seconds(4);
    HttpClient client(transport);
    const auto answer = co_await GeoService::fetchObject(client, GeoService::primaryAddress(config.geoPrimaryUrl));
    // No answer gives a null value, and a "yes" or 1 is not a boolean, so each of these ends as
    // false.
    const QJsonValue proxy = answer ? answer->value("proxy") : QJsonValue();
    co_return proxy.isBool() && proxy.toBool();
}
