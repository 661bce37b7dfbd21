#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What the Internet sees of this machine, from an IP-geolocation service.
struct GeoIpInfo {
    QString ip;
    QString country;
    QString countryCode;
    QString city;
    QString region;
    QString isp;
    bool isProxy = false;

    // Two regional-indicator symbols for a two-letter code ("fr" -> the French flag); "" otherwise.
    QString flagEmoji() const;

    // The primary service's answer. Throws std::invalid_argument when a text field holds another type.
    static GeoIpInfo fromJson(const QJsonObject& json);
    // The fallback service's answer (provider and proxy flag inside "connection" and "security").
    static GeoIpInfo fromFallbackJson(const QJsonObject& json);

    bool operator==(const GeoIpInfo&) const = default;
};
