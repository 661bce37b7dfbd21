#pragma once

#include "core/network/http_client.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Clock;
class PreferencesStore;
struct DeploymentConfig;

// Rewrites stream addresses to the server's IPv4 address found through a DNS-over-HTTPS resolver, when
// the user switched it on ("doh_enabled"). Answers are kept 600 s. Only plain-http addresses are
// rewritten: an https address keeps its host name, which its certificate check needs.
class DohResolver {
public:
    struct _DnsEntry {
        QString address;
        QDateTime obtainedAt;
    };

    explicit DohResolver(std::shared_ptr<PreferencesStore> preferences);
    DohResolver(std::shared_ptr<PreferencesStore> preferences, const DeploymentConfig& config,
                HttpClientOptions transport);
    ~DohResolver();

    bool isEnabled() const;
    // Whether this installation has a resolver to ask (an https address): without one, switching secure DNS on
    // would change nothing.
    bool available() const;
    QCoro::Task<> setEnabled(bool enabled);
    QCoro::Task<std::optional<QString>> resolve(QString host);
    QCoro::Task<> warmup(QStringList hosts);
    QCoro::Task<QString> transformUrl(QString address);
    // Forgets every resolved address, so the next look-ups ask the resolver again.
    void clearCache() { cache_.clear(); }
    int cachedHostCount() const { return int(cache_.size()); }

    static bool isDottedQuad(const QString& text);

private:
    bool isFresh(const QString& host) const;

    std::shared_ptr<PreferencesStore> preferences_;
    QString resolverUrl_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<HttpClient> client_;
    QHash<QString, _DnsEntry> cache_;
};
