#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class Clock;
class PreferencesStore;
class ProviderProfileSource;
class QNetworkAccessManager;
struct Channel;

enum class StreamHealthStatus { unknown, checking, online, slow, offline };

QString toString(StreamHealthStatus status);

struct StreamHealth {
    StreamHealthStatus status = StreamHealthStatus::unknown;
    std::optional<int> latencyMs;
    QDateTime checkedAt;

    bool operator==(const StreamHealth&) const = default;
};

// Reachability of live stream addresses without playing them, cached per channel for a day.
class StreamHealthChecker {
public:
    using Progress = std::function<void(int done, int total, const QString& channelId, StreamHealthStatus status)>;

    static constexpr int maxInFlight = 10;
    static constexpr int slowThresholdMs = 3000;
    static inline const QString preferenceKey = QStringLiteral("stream_health_cache");

    StreamHealthChecker(std::shared_ptr<PreferencesStore> preferences = {}, std::shared_ptr<Clock> clock = {});
    ~StreamHealthChecker();

    // Stored addresses get the active profile's credentials back, only when they point at its server.
    void setProfileSource(std::shared_ptr<ProviderProfileSource> profiles) { profiles_ = std::move(profiles); }

    QCoro::Task<StreamHealth> checkStream(QString channelId, QString streamUrl);
    // A check or progress report that throws stops the batch: the checks under way end (unreported),
    // then the batch rethrows the first error.
    QCoro::Task<QHash<QString, StreamHealthStatus>> batchCheck(QList<Channel> channels, Progress onProgress);

    std::optional<StreamHealth> getCached(const QString& channelId);
    const QHash<QString, StreamHealth>& allCached() const { return cache_; }

    QCoro::Task<> loadFromPrefs();
    QCoro::Task<> _saveToPrefs();

private:
    // Status code of the answer's head; none when no answer came.
    QCoro::Task<std::optional<int>> request(QByteArray verb, QString address);
    StreamHealth judge(std::optional<int> code, qint64 elapsedMs) const;
    QCoro::Task<QString> playableAddress(QString stored);
    void store(const QString& id, const StreamHealth& health);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::shared_ptr<ProviderProfileSource> profiles_;
    QHash<QString, StreamHealth> cache_;
};
