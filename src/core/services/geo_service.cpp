/*
 * Finds out over HTTP how this machine appears from outside and remembers the answer. getGeoInfo
 * asks the primary address first, then the fallback; a failed fetch and a parser's
 * invalid_argument both just leave the result empty, so the next source gets its turn. Only a new
 * success writes the cache and its time, which is why an expired answer is still there to return
 * when both sources fail.
 */
#include "core/services/geo_service.h"

#include "platform/clock.h"
#include "platform/deployment_config.h"

#include <QJsonDocument>

GeoService::GeoService() : GeoService(DeploymentConfig::current(), HttpClientOptions{}) {}

GeoService::GeoService(const DeploymentConfig& config, HttpClientOptions transport)
    : primaryUrl_(config.geoPrimaryUrl), fallbackUrl_(config.geoFallbackUrl), transport_(std::move(transport)) {
    if (!transport_.clock) transport_.clock = Clock::system();
    // Headers passed in by the caller are dropped here, so none of them go out with the lookups.
    transport_.headers.clear();
    transport_.connectTimeout = std::chrono::seconds(5);
    transport_.sendTimeout = std::chrono::milliseconds(0);
    transport_.receiveTimeout = std::chrono::seconds(5);
}

namespace {
QUrl joined(const QString& base, const QString& path) {
    // An empty base gives an empty URL, which both available and fetchObject reject.
    if (base.isEmpty()) return {};
    QString b = base;
    while (b.endsWith('/')) b.chop(1);
    return QUrl(b + path);
}
} // namespace

QUrl GeoService::primaryAddress(const QString& base) { return joined(base, QStringLiteral("/json/")); }
QUrl GeoService::fallbackAddress(const QString& base) { return joined(base, QStringLiteral("/")); }

bool GeoService::available() const {
    // A base without a scheme can parse as a valid relative URL, so the host is checked as well.
    const auto usable = [](const QUrl& url) { return url.isValid() && !url.host().isEmpty(); };
    return usable(primaryAddress(primaryUrl_)) || usable(fallbackAddress(fallbackUrl_));
}

QCoro::Task<std::optional<QJsonObject>> GeoService::fetchObject(HttpClient& client, QUrl url) {
    if (!url.isValid() || url.host().isEmpty()) co_return std::nullopt;
    HttpRequest request;
    request.url = url;
    request.options.rawFailure = true;
    HttpResponse response;
    try {
        response = co_await client.fetch(request);
    } catch (const HttpFailure&) { co_return std::nullopt; }
    if (response.statusCode != 200) co_return std::nullopt;
    const auto document = QJsonDocument::fromJson(response.body);
    // Malformed JSON parses to a null document, so this also covers parse errors, not just arrays.
    if (!document.isObject()) co_return std::nullopt;
    co_return std::optional<QJsonObject>(document.object());
}

QCoro::Task<std::optional<GeoIpInfo>> GeoService::getGeoInfo() {
    const QDateTime now = transport_.clock->now();
    // Whole minutes are compared: 299 s gives 4 and uses the cache, 300 s gives 5 and asks again.
    if (cached_ && fetchedAt_ && fetchedAt_->secsTo(now) / 60 < 5) co_return std::optional<GeoIpInfo>(*cached_);

    HttpClient client(transport_);
    std::optional<GeoIpInfo> info;
    if (const auto primary = co_await fetchObject(client, primaryAddress(primaryUrl_))) {
        try {
            info = GeoIpInfo::fromJson(*primary);
        } catch (const std::invalid_argument&) {}
    }
    if (!info) {
        if (const auto fallback = co_await fetchObject(client, fallbackAddress(fallbackUrl_))) {
            try {
                info = GeoIpInfo::fromFallbackJson(*fallback);
            } catch (const std::invalid_argument&) {}
        }
    }
    if (!info) co_return cached_ ? std::optional<GeoIpInfo>(*cached_) : std::nullopt;
    cached_ = *info;
    // Read again after the requests, so the five minutes run from the answer's arrival, not from
    // the call.
    fetchedAt_ = transport_.clock->now();
    co_return info;
}

// This drops the last good answer too, so a lookup that then fails on both services returns
// nothing.
void GeoService::invalidateCache() {
    cached_.reset();
    fetchedAt_.reset();
}
