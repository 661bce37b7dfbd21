#include "core/services/stream_health_checker.h"

#include "core/providers/provider_profile_source.h"
#include "core/providers/stream_url_builder.h"
#include "core/network/socket_transport.h"
#include "core/catalogue/channel.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr qint64 dayMs = 24LL * 60 * 60 * 1000;
constexpr int timeoutMs = 5000;
// What a check may hold of a body it never reads.
constexpr qint64 kUnreadBytes = 64 * 1024;
} // namespace

QString toString(StreamHealthStatus status) {
    static const char* names[] = {"unknown", "checking", "online", "slow", "offline"};
    return QStringLiteral("StreamHealthStatus.") + QLatin1String(names[int(status)]);
}

StreamHealthChecker::StreamHealthChecker(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<Clock> clock)
    : preferences_(std::move(preferences)),
      clock_(clock ? std::move(clock) : Clock::system()),
      network_(std::make_unique<SocketNetworkAccessManager>()) {
    network_->setTransferTimeout(timeoutMs);
}

StreamHealthChecker::~StreamHealthChecker() = default;

QCoro::Task<QString> StreamHealthChecker::playableAddress(QString stored) {
    if (!stored.contains(StreamUrlBuilder::placeholder) || !profiles_) co_return stored;
    std::optional<ProviderProfile> active;
    try {
        active = co_await profiles_->requireActiveProfile();
    } catch (...) {
        co_return stored; // no active profile: the placeholders stay and the check says offline
    }
    co_return StreamUrlBuilder::restoreCredentials(stored, active->serverUrl, active->username, active->password);
}

QCoro::Task<std::optional<int>> StreamHealthChecker::request(QByteArray verb, QString address) {
    QNetworkRequest req{QUrl(address)};
    req.setRawHeader("Range", "bytes=0-0");
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(3);
    req.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network_->sendCustomRequest(req, verb),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    // The body that comes behind the head is never read: past this much waiting, its socket is no longer read
    // until the abort below runs.
    reply->setReadBufferSize(kUnreadBytes);
    auto code = std::make_shared<std::optional<int>>();
    // A live stream never ends: the answer's head is all that is needed, so the body is never read.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [r = reply.get(), code] {
        const QVariant value = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = value.isValid() ? value.toInt() : 0;
        if (status >= 300 && status < 400) return; // a redirect being followed
        if (*code || !value.isValid()) return;
        *code = status;
        // Aborting from inside the reply's own signal confuses it; do it once control is back in the loop.
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    if (!reply->isFinished()) co_await qCoro(reply.get(), &QNetworkReply::finished);
    if (!*code) {
        const QVariant value = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (value.isValid()) *code = value.toInt();
    }
    co_return *code;
}

StreamHealth StreamHealthChecker::judge(std::optional<int> code, qint64 elapsedMs) const {
    StreamHealth health;
    if (!code || *code < 200 || *code >= 400) health.status = StreamHealthStatus::offline;
    else health.status = elapsedMs <= slowThresholdMs ? StreamHealthStatus::online : StreamHealthStatus::slow;
    health.latencyMs = int(elapsedMs);
    health.checkedAt = clock_->now();
    return health;
}

void StreamHealthChecker::store(const QString& id, const StreamHealth& health) { cache_.insert(id, health); }

QCoro::Task<StreamHealth> StreamHealthChecker::checkStream(QString channelId, QString streamUrl) {
    if (auto cached = getCached(channelId)) co_return *cached;
    const QString address = co_await playableAddress(streamUrl);
    const QDateTime start = clock_->now();
    const auto elapsed = [&] { return start.msecsTo(clock_->now()); };

    const auto head = co_await request("HEAD", address);
    if (head && *head >= 200 && *head < 300) {
        const StreamHealth health = judge(head, elapsed());
        store(channelId, health);
        _saveToPrefs();
        co_return health;
    }
    // Servers that refuse HEAD or a range often still serve the stream itself.
    const auto get = co_await request("GET", address);
    const bool answered = get && *get >= 200 && *get < 300;
    const StreamHealth health = judge(answered ? get : std::nullopt, elapsed());
    store(channelId, health);
    co_return health;
}

QCoro::Task<QHash<QString, StreamHealthStatus>> StreamHealthChecker::batchCheck(QList<Channel> channels,
                                                                                Progress onProgress) {
    QHash<QString, StreamHealthStatus> result;
    const int total = int(channels.size());
    int done = 0;
    int next = 0;
    std::exception_ptr failure;
    // A fixed set of workers, each taking the next channel in order when its check ends: never more than
    // `maxInFlight` requests at once, and a slot is refilled as soon as any check finishes. The workers
    // live in this frame, so none may end it early: a failure is kept, no further check starts, and the
    // batch fails only once every worker has stopped.
    auto worker = [&]() -> QCoro::Task<> {
        while (next < total && !failure) {
            const Channel channel = channels.at(next++);
            try {
                const StreamHealth health = co_await checkStream(channel.id, channel.streamUrl);
                result.insert(channel.id, health.status);
                ++done;
                if (onProgress && !failure) onProgress(done, total, channel.id, health.status);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<QCoro::Task<>> workers;
    for (int i = 0; i < std::min(total, maxInFlight); ++i) workers.push_back(worker());
    for (auto& task : workers) co_await task;
    _saveToPrefs();
    if (failure) std::rethrow_exception(failure);
    klog::line(QStringLiteral("[HealthCheck] Batch done: %1/%2 channels checked").arg(done).arg(total));
    co_return result;
}

std::optional<StreamHealth> StreamHealthChecker::getCached(const QString& channelId) {
    const auto it = cache_.constFind(channelId);
    if (it == cache_.constEnd()) return std::nullopt;
    if (it->checkedAt.msecsTo(clock_->now()) > dayMs) {
        cache_.remove(channelId);
        return std::nullopt;
    }
    return *it;
}

QCoro::Task<> StreamHealthChecker::loadFromPrefs() {
    if (!preferences_) co_return;
    const auto text = preferences_->getString(preferenceKey);
    if (!text) co_return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (!document.isObject()) {
        klog::line(QStringLiteral("[HealthCheck] Failed to load cache: ") +
                   (error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object")));
        co_return;
    }
    const QDateTime now = clock_->now();
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it->isObject()) {
            klog::line(QStringLiteral("[HealthCheck] Failed to load cache: entry is not an object"));
            break;
        }
        const QJsonObject entry = it->toObject();
        const QDateTime at = QDateTime::fromString(entry.value("t").toString(), Qt::ISODateWithMs);
        if (!at.isValid() || at.msecsTo(now) > dayMs) continue;
        const int s = entry.value("s").toInt(0);
        if (s < 0 || s > 4) continue;
        StreamHealth health{StreamHealthStatus(s), std::nullopt, at};
        if (entry.value("ms").isDouble()) health.latencyMs = entry.value("ms").toInt();
        cache_.insert(it.key(), health);
    }
    klog::line(QStringLiteral("[HealthCheck] Loaded %1 cached results").arg(cache_.size()));
}

QCoro::Task<> StreamHealthChecker::_saveToPrefs() {
    if (!preferences_) co_return;
    QJsonObject root;
    for (auto it = cache_.cbegin(); it != cache_.cend(); ++it) {
        QJsonObject entry{{"s", int(it->status)}, {"t", it->checkedAt.toString(Qt::ISODateWithMs)}};
        if (it->latencyMs) entry.insert("ms", *it->latencyMs);
        root.insert(it.key(), entry);
    }
    preferences_->setString(preferenceKey, QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}
