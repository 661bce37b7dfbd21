/*
 * Looks up IPv4 addresses through a DNS-over-HTTPS service that answers in JSON, and puts them in
 * place of host names in plain http addresses. transformUrl gets its address from resolve, which
 * uses cache_ while the entry is fresh and otherwise asks the service and stores the result;
 * warmup fills the same cache ahead of time. With the switch off no query is sent. A failed lookup
 * gives no address, and transformUrl then returns its input unchanged.
 */
#include "core/network/doh_resolver.h"

#include "platform/clock.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <vector>

namespace {
const QString kSwitch = QStringLiteral("doh_enabled");
// Ten minutes for every entry; the lifetime given in the DNS answer is not read.
constexpr qint64 kFreshMs = 600 * 1000;
} // namespace

DohResolver::DohResolver(std::shared_ptr<PreferencesStore> preferences)
    : DohResolver(std::move(preferences), DeploymentConfig::current(), HttpClientOptions{}) {}

DohResolver::DohResolver(std::shared_ptr<PreferencesStore> preferences, const DeploymentConfig& config,
                         HttpClientOptions transport)
    : preferences_(std::move(preferences)), resolverUrl_(config.dohResolverUrl) {
    // The clock is settled before the options are moved into the client, so the cache ages and the
    // client's timing follow the same one, which a test can replace.
    if (!transport.clock) transport.clock = Clock::system();
    clock_ = transport.clock;
    transport.headers.clear();
    transport.connectTimeout = std::chrono::milliseconds(0);
    transport.sendTimeout = std::chrono::seconds(5);
    transport.receiveTimeout = std::chrono::seconds(5);
    client_ = std::make_unique<HttpClient>(std::move(transport));
}

DohResolver::~DohResolver() = default;

// A missing setting counts as off. It is read on each call, so a change takes effect without a new
// object.
bool DohResolver::isEnabled() const { return preferences_->getBool(kSwitch).value_or(false); }

QCoro::Task<> DohResolver::setEnabled(bool enabled) {
    preferences_->setBool(kSwitch, enabled);
    co_return;
}

bool DohResolver::isDottedQuad(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    return pattern.match(text).hasMatch();
}

bool DohResolver::isFresh(const QString& host) const {
    const auto it = cache_.constFind(host);
    // An entry exactly 600000 ms old is still fresh. Stale ones stay in the map until a new lookup
    // overwrites them.
    return it != cache_.constEnd() && it->obtainedAt.msecsTo(clock_->now()) <= kFreshMs;
}

bool DohResolver::available() const {
    const QUrl endpoint(resolverUrl_);
    return endpoint.scheme() == QLatin1String("https") && !endpoint.host().isEmpty();
}

QCoro::Task<std::optional<QString>> DohResolver::resolve(QString host) {
    if (!isEnabled()) co_return std::nullopt;
    if (isFresh(host)) co_return std::optional<QString>(cache_.value(host).address);
    // The query carries the host being looked up: it goes only to an https resolver.
    if (!available()) co_return std::nullopt;
    const QUrl endpoint(resolverUrl_);

    QUrl url = endpoint;
    // Starts from the query already in the resolver's URL, so parameters configured there are
    // kept.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("name"), host);
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("A"));
    url.setQuery(query);
    HttpRequest request;
    request.url = url;
    request.setHeader("Accept", "application/dns-json");
    request.options.rawFailure = true;

    QByteArray body;
    try {
        body = (co_await client_->fetch(request)).body;
    } catch (const HttpFailure&) { co_return std::nullopt; }
    const QJsonArray answers = QJsonDocument::fromJson(body).object().value("Answer").toArray();
    for (const auto& record : answers) {
        const QJsonObject r = record.toObject();
        // Type 1 is an IPv4 address record. An answer may list aliases (CNAME, type 5) first;
        // these are passed over. The first address record decides: if its text is not valid, the
        // lookup ends without trying the next.
        if (r.value("type").toInt(-1) != 1) continue;
        const QString address = r.value("data").toString().trimmed();
        QStringList octets = address.split('.');
        const bool valid = isDottedQuad(address) &&
                           std::all_of(octets.begin(), octets.end(), [](const QString& o) { return o.toInt() <= 255; });
        // A record that is not an IPv4 address is never put in an address.
        if (!valid) co_return std::nullopt;
        cache_.insert(host, _DnsEntry{address, clock_->now()});
        co_return std::optional<QString>(address);
    }
    co_return std::nullopt;
}

// A QCoro task starts running when it is created, so the lookups overlap and the final loop just
// waits for them. Duplicates are removed first because two lookups of one host started together
// would both miss the cache.
QCoro::Task<> DohResolver::warmup(QStringList hosts) {
    if (!isEnabled() || hosts.isEmpty()) co_return;
    hosts.removeDuplicates();
    std::vector<QCoro::Task<std::optional<QString>>> running;
    for (const auto& host : hosts) {
        if (!isFresh(host)) running.push_back(resolve(host));
    }
    for (auto& task : running) co_await std::move(task);
}

QCoro::Task<QString> DohResolver::transformUrl(QString address) {
    if (!isEnabled()) co_return address;
    QUrl url(address);
    if (!url.isValid() || url.host().isEmpty()) co_return address;
    // An https address keeps its name, which the TLS handshake needs to choose and check the
    // certificate.
    if (url.scheme() != QLatin1String("http")) co_return address;
    if (isDottedQuad(url.host())) co_return address;
    const auto resolved = co_await resolve(url.host());
    if (!resolved) co_return address;
    // Replaced in the text itself, so nothing else of the address is re-encoded.
    const qsizetype authorityStart = address.indexOf(QStringLiteral("://")) + 3;
    qsizetype authorityEnd = address.size();
    for (const QChar stop : {QChar('/'), QChar('?'), QChar('#')}) {
        const qsizetype at = address.indexOf(stop, authorityStart);
        if (at >= 0 && at < authorityEnd) authorityEnd = at;
    }
    // The search goes backwards from the end of the authority, so an "@" in the path or query is
    // not taken for the end of the user part.
    const qsizetype at = address.lastIndexOf('@', authorityEnd - 1);
    const qsizetype hostStart = (at >= authorityStart) ? at + 1 : authorityStart;
    qsizetype hostEnd = address.indexOf(':', hostStart);
    if (hostEnd < 0 || hostEnd > authorityEnd) hostEnd = authorityEnd;
    if (authorityStart < 3 || hostEnd <= hostStart) co_return address;
    co_return address.left(hostStart) + *resolved + address.mid(hostEnd);
}
