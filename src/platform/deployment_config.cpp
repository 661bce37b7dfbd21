/*
 * Fills a DeploymentConfig in two passes, JSON file first and environment second, so a variable
 * that is set wins over the file. The process-wide copy sits in slot(): current() loads it on
 * first use, and setCurrent() replaces it. Once setCurrent() has been called, current() has no
 * reason to read the file.
 */
#include "platform/deployment_config.h"

#include "platform/folders.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

std::optional<DeploymentConfig>& slot() {
    static std::optional<DeploymentConfig> value;
    return value;
}

// A value that is not an array gives an empty list, and an element that is not a string becomes an
// empty string.
QStringList toList(const QJsonValue& value) {
    QStringList out;
    for (const auto& v : value.toArray()) out << v.toString();
    return out;
}

// Tests for presence, not content, so a variable set to an empty text blanks the file's value.
void override(QString& field, const char* variable) {
    if (qEnvironmentVariableIsSet(variable)) field = qEnvironmentVariable(variable);
}

} // namespace

DeploymentConfig DeploymentConfig::load(const QString& filePath) {
    DeploymentConfig c;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        klog::line("[MAIN] No deployment config at " + filePath + "; online services stay unavailable until set");
    } else {
        // Malformed JSON gives an empty object, and each missing or wrongly typed key an empty
        // text, so a broken file acts like an empty one.
        const auto o = QJsonDocument::fromJson(file.readAll()).object();
        c.accountHost = o.value("accountHost").toString();
        c.tmdbToken = o.value("tmdbToken").toString();
        c.tmdbApiHost = o.value("tmdbApiHost").toString();
        c.tmdbImageHost = o.value("tmdbImageHost").toString();
        c.dohResolverUrl = o.value("dohResolverUrl").toString();
        c.geoPrimaryUrl = o.value("geoPrimaryUrl").toString();
        c.geoFallbackUrl = o.value("geoFallbackUrl").toString();
        c.speedTestUrl = o.value("speedTestUrl").toString();
        c.youtubeHost = o.value("youtubeHost").toString();
        c.productWebHost = o.value("productWebHost").toString();
        // Assigned only when non-empty, so a file without this key keeps the default declared in
        // the struct.
        if (const QString host = o.value("diagnosticLookupHost").toString(); !host.isEmpty())
            c.diagnosticLookupHost = host;
        c.castDiscovery = o.value("castDiscovery").toString();
        c.httpsOnlyHosts = toList(o.value("httpsOnlyHosts"));
        const auto pins = o.value("certificatePins").toObject();
        for (auto it = pins.begin(); it != pins.end(); ++it) c.certificatePins.insert(it.key(), toList(it.value()));
        const auto quick = o.value("quickConnect").toObject();
        c.quickConnectName = quick.value("name").toString();
        c.quickConnectServer = quick.value("server").toString();
        c.quickConnectUsername = quick.value("username").toString();
        c.quickConnectPassword = quick.value("password").toString();
    }
    override(c.accountHost, "KORVALUNE_ACCOUNT_HOST");
    override(c.tmdbToken, "KORVALUNE_TMDB_TOKEN");
    override(c.tmdbApiHost, "KORVALUNE_TMDB_API_HOST");
    override(c.tmdbImageHost, "KORVALUNE_TMDB_IMAGE_HOST");
    override(c.dohResolverUrl, "KORVALUNE_DOH_RESOLVER_URL");
    override(c.geoPrimaryUrl, "KORVALUNE_GEO_PRIMARY_URL");
    override(c.geoFallbackUrl, "KORVALUNE_GEO_FALLBACK_URL");
    override(c.speedTestUrl, "KORVALUNE_SPEED_TEST_URL");
    override(c.youtubeHost, "KORVALUNE_YOUTUBE_HOST");
    override(c.productWebHost, "KORVALUNE_PRODUCT_WEB_HOST");
    override(c.diagnosticLookupHost, "KORVALUNE_DIAGNOSTIC_LOOKUP_HOST");
    override(c.castDiscovery, "KORVALUNE_CAST_DISCOVERY");
    override(c.quickConnectName, "KORVALUNE_QUICK_CONNECT_NAME");
    override(c.quickConnectServer, "KORVALUNE_QUICK_CONNECT_SERVER");
    override(c.quickConnectUsername, "KORVALUNE_QUICK_CONNECT_USERNAME");
    override(c.quickConnectPassword, "KORVALUNE_QUICK_CONNECT_PASSWORD");
    // Replaces the file's list instead of adding to it. Empty parts are dropped but spaces stay:
    // "a.example,,b.example" gives two hosts.
    if (qEnvironmentVariableIsSet("KORVALUNE_HTTPS_ONLY_HOSTS"))
        c.httpsOnlyHosts = qEnvironmentVariable("KORVALUNE_HTTPS_ONLY_HOSTS").split(',', Qt::SkipEmptyParts);
    return c;
}

// The reference points into slot(), and setCurrent() assigns in place, so a holder sees the new
// values after a replacement.
const DeploymentConfig& DeploymentConfig::current() {
    if (!slot()) slot() = load(QDir(Folders::applicationSupport()).filePath("deployment.json"));
    return *slot();
}

void DeploymentConfig::setCurrent(const DeploymentConfig& config) { slot() = config; }
