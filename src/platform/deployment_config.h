#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Deployment settings: read from "deployment.json" beside the preferences, each overridable by an
// environment variable (KORVALUNE_<UPPER_SNAKE_NAME>). Nothing secret is compiled in: an empty value
// means the feature is unavailable.
struct DeploymentConfig {
    QString accountHost;    // account service host (https only), e.g. "api.example.org"
    QString tmdbToken;      // TMDB bearer token
    QString tmdbApiHost;    // e.g. "api.themoviedb.org"
    QString tmdbImageHost;  // e.g. "image.tmdb.org"
    QString dohResolverUrl; // DNS-over-HTTPS JSON resolver address
    QString geoPrimaryUrl;  // first IP geolocation service
    QString geoFallbackUrl; // second IP geolocation service
    QString speedTestUrl;   // download endpoint of the speed test
    QString youtubeHost;    // trailers
    // Host name of the product's web site, printed on share cards and the profile card and at the end of
    // share texts; empty leaves those lines out.
    QString productWebHost;
    // Public host name the network diagnostic looks up to test name resolution. Not a secret, so it has
    // a value out of the box; a deployment may point it at a host of its own.
    QString diagnosticLookupHost = QStringLiteral("example.com");
    // "address:port" the receiver search sends its query to instead of the mDNS group, e.g. a responder on
    // 127.0.0.1 to try casting by hand; empty: the group.
    QString castDiscovery;
    QStringList httpsOnlyHosts;                  // hosts the HTTP client never reaches over plain http
    QHash<QString, QStringList> certificatePins; // host -> base64 SHA-256 SPKI pins
    QString quickConnectName;                    // optional built-in quick-connect account
    QString quickConnectServer;
    QString quickConnectUsername;
    QString quickConnectPassword;

    // Reads the file (missing file: all empty, one log line) then applies environment overrides.
    static DeploymentConfig load(const QString& filePath);
    // The process's configuration, loaded once from the application-support folder.
    static const DeploymentConfig& current();
    // Tests replace the process's configuration.
    static void setCurrent(const DeploymentConfig& config);
};
