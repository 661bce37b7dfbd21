#pragma once

#include "core/network/http_client.h"
#include "core/services/geo_ip_info.h"

#include <QDateTime>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Clock;
struct DeploymentConfig;

// Public address, place, provider and proxy flag of this machine, kept 5 minutes; the fallback service
// answers when the primary does not, and the last good answer when neither does.
class GeoService {
public:
    GeoService();
    GeoService(const DeploymentConfig& config, HttpClientOptions transport);

    // Whether this installation has a geolocation address: without one there is nothing to ask.
    bool available() const;
    QCoro::Task<std::optional<GeoIpInfo>> getGeoInfo();
    void invalidateCache();

    // GET `url`; the JSON object of a 200 answer, none otherwise (any failure included).
    static QCoro::Task<std::optional<QJsonObject>> fetchObject(HttpClient& client, QUrl url);
    static QUrl primaryAddress(const QString& base);  // base + "/json/"
    static QUrl fallbackAddress(const QString& base); // base + "/"

private:
    QString primaryUrl_;
    QString fallbackUrl_;
    HttpClientOptions transport_;
    std::optional<GeoIpInfo> cached_;
    std::optional<QDateTime> fetchedAt_;
};
