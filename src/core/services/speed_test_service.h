#pragma once

#include "core/network/http_client.h"
#include "core/services/speed_test_result.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class CancelToken;
class Clock;
struct DeploymentConfig;

// Latency to the provider's server, download speed from the public endpoint, then latency spread.
// One test at a time; every change of the observable state is followed by `changed`.
class SpeedTestService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int phase READ phaseValue NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(int currentPing READ currentPing NOTIFY changed)
    Q_PROPERTY(double currentDownload READ currentDownload NOTIFY changed)
    Q_PROPERTY(int currentJitter READ currentJitter NOTIFY changed)
public:
    SpeedTestService();
    SpeedTestService(const DeploymentConfig& config, HttpClientOptions transport);
    ~SpeedTestService() override;

    virtual QCoro::Task<SpeedTestResult> runFullTest(QString serverAddress);
    virtual void cancel();
    // A run is under way (its ping, download or jitter phase); runFullTest does not refuse a second one.
    bool busy() const;
    // Whether this installation has a download endpoint: without one there is no test to run.
    virtual bool available() const { return downloadEndpoint().isValid(); }

    SpeedTestPhase phase() const { return phase_; }
    int phaseValue() const { return int(phase_); }
    double progress() const { return progress_; }
    int currentPing() const { return ping_; }
    double currentDownload() const { return download_; }
    int currentJitter() const { return jitter_; }
    const std::optional<SpeedTestResult>& lastResult() const { return lastResult_; }

    // The measures behind the phases.
    static int medianOf(std::vector<int> samples);        // upper middle; -1 without samples
    static int jitterOf(const std::vector<int>& samples); // population deviation; -1 under 2 samples
    static double megabitsPerSecond(qint64 bytes, qint64 elapsedMs);
    QUrl downloadEndpoint() const;

Q_SIGNALS:
    void changed();

protected:
    // Stand-ins for tests move the observable state the way a run does.
    void setPhase(SpeedTestPhase phase);
    void setProgress(double progress);
    void setCurrentDownload(double mbps) { download_ = mbps; }
    void setLastResult(SpeedTestResult result) { lastResult_ = std::move(result); }

private:
    QCoro::Task<int> _measurePing(HttpClient& client, QString address);
    QCoro::Task<double> _measureDownload(HttpClient& client, QString address);
    QCoro::Task<int> _measureJitter(HttpClient& client, QString address);
    QCoro::Task<std::optional<int>> timedHead(HttpClient& client, QString address, std::chrono::milliseconds wait);
    SpeedTestResult _abortResult();

    QString speedTestUrl_;
    HttpClientOptions transport_;
    SpeedTestPhase phase_ = SpeedTestPhase::idle;
    double progress_ = 0.0;
    bool cancelled_ = false;
    int ping_ = 0;
    double download_ = 0.0;
    int jitter_ = 0;
    std::optional<SpeedTestResult> lastResult_;
    std::shared_ptr<CancelToken> downloadToken_;
};
