/*
 * Builds a GeoIpInfo from either of two JSON layouts and turns its country code into a flag;
 * absent text fields become empty, while one of another type throws.
 */
#include "core/services/geo_ip_info.h"

#include <stdexcept>

namespace {

QString text(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return {};
    if (!value.isString()) throw std::invalid_argument(std::string("not a text: ") + key);
    return value.toString();
}

// Only a JSON true counts; the text "true" or the number 1 gives false.
bool isTrue(const QJsonValue& value) { return value.isBool() && value.toBool(); }

} // namespace

QString GeoIpInfo::flagEmoji() const {
    if (countryCode.size() != 2) return {};
    QString flag;
    for (const QChar c : countryCode.toUpper()) {
        // Shifts a letter to its regional indicator symbol: "FR" gives 70 + 127397 = 127467 and 82
        // + 127397 = 127479, a pair that displays as one flag.
        const char32_t symbol = char32_t(c.unicode()) + 127397;
        flag += QString::fromUcs4(&symbol, 1);
    }
    return flag;
}

GeoIpInfo GeoIpInfo::fromJson(const QJsonObject& json) {
    GeoIpInfo info;
    info.ip = text(json, "ip");
    info.country = text(json, "country_name");
    info.countryCode = text(json, "country_code");
    info.city = text(json, "city");
    info.region = text(json, "region");
    info.isp = text(json, "org");
    info.isProxy = isTrue(json.value("proxy"));
    return info;
}

GeoIpInfo GeoIpInfo::fromFallbackJson(const QJsonObject& json) {
    GeoIpInfo info;
    info.ip = text(json, "ip");
    info.country = text(json, "country");
    info.countryCode = text(json, "country_code");
    info.city = text(json, "city");
    info.region = text(json, "region");
    // A missing "connection" or "security" reads as an empty object, so isp stays empty and
    // isProxy false.
    info.isp = text(json.value("connection").toObject(), "isp");
    info.isProxy = isTrue(json.value("security").toObject().value("proxy"));
    return info;
}
