/*
 * Measures a connection in three phases over one HTTP client: five timed HEAD requests, a timed
 * download, then ten more HEAD requests. runFullTest drives them in order and keeps the live
 * values in members, emitting changed as they move. cancel only raises a flag, which is looked at
 * before each HEAD, at each download chunk and after the first two phases, so a HEAD already sent
 * runs to its end first.
 */
#include "core/services/speed_test_service.h"

#include "core/network/cancel_token.h"
#include "core/network/network_module.h"
#include "platform/clock.h"
#include "platform/deployment_config.h"

#include <algorithm>
#include <cmath>

SpeedTestService::SpeedTestService() : SpeedTestService(DeploymentConfig::current(), HttpClientOptions{}) {}

SpeedTestService::SpeedTestService(const DeploymentConfig& config, HttpClientOptions transport)
    : speedTestUrl_(config.speedTestUrl), transport_(std::move(transport)) {
    if (!transport_.clock) transport_.clock = Clock::system();
    // Replaces any headers the caller passed, leaving the User-Agent alone.
    transport_.headers = {{"User-Agent", NetworkModule::kUserAgent}};
    transport_.connectTimeout = std::chrono::seconds(5);
    transport_.sendTimeout = std::chrono::milliseconds(0);
    transport_.receiveTimeout = std::chrono::seconds(10);
}

SpeedTestService::~SpeedTestService() = default;

QUrl SpeedTestService::downloadEndpoint() const {
    // The empty URL is invalid, which makes available() false and _measureDownload return 0
    // without a request.
    if (speedTestUrl_.isEmpty()) return {};
    QString base = speedTestUrl_;
    while (base.endsWith('/')) base.chop(1);
    return QUrl(base + QStringLiteral("/__down?bytes=10000000"));
}

int SpeedTestService::medianOf(std::vector<int> samples) {
    if (samples.empty()) return -1;
    std::sort(samples.begin(), samples.end());
    // Four samples 10, 20, 30, 40 give index 2, so 30. The vector is taken by value because
    // sorting reorders it.
    return samples[samples.size() / 2];
}

int SpeedTestService::jitterOf(const std::vector<int>& samples) {
    if (samples.size() < 2) return -1;
    double sum = 0;
    for (int s : samples) sum += s;
    const double mean = sum / double(samples.size());
    double squares = 0;
    for (int s : samples) squares += (s - mean) * (s - mean);
    // Samples 10, 20, 30 have mean 20 and squares summing to 200; the root of 200 / 3 is 8.16, so
    // the result is 8.
    return int(std::lround(std::sqrt(squares / double(samples.size()))));
}

double SpeedTestService::megabitsPerSecond(qint64 bytes, qint64 elapsedMs) {
    if (elapsedMs <= 0) return 0.0;
    // Bits per millisecond divided by 1000 are megabits per second, rounded to two decimals:
    // 1234567 bytes in 1000 ms give 9.88.
    return std::round(double(bytes) * 8.0 / (double(elapsedMs) * 1000.0) * 100.0) / 100.0;
}

bool SpeedTestService::busy() const {
    return phase_ == SpeedTestPhase::ping || phase_ == SpeedTestPhase::download || phase_ == SpeedTestPhase::jitter;
}

// runFullTest clears the flag when it starts, so a cancel made before a run does not affect it.
void SpeedTestService::cancel() { cancelled_ = true; }

void SpeedTestService::setPhase(SpeedTestPhase phase) {
    phase_ = phase;
    emit changed();
}

void SpeedTestService::setProgress(double progress) {
    progress_ = progress;
    emit changed();
}

SpeedTestResult SpeedTestService::_abortResult() {
    setPhase(SpeedTestPhase::idle);
    // Carries what was measured up to the cancel; lastResult_ keeps the previous finished run.
    return SpeedTestResult{ping_, download_, jitter_, transport_.clock->now()};
}

QCoro::Task<SpeedTestResult> SpeedTestService::runFullTest(QString serverAddress) {
    cancelled_ = false;
    progress_ = 0;
    ping_ = 0;
    download_ = 0;
    jitter_ = 0;
    emit changed();
    HttpClient client(transport_);
    try {
        setPhase(SpeedTestPhase::ping);
        ping_ = co_await _measurePing(client, serverAddress);
        setProgress(0.33);
        if (cancelled_) co_return _abortResult();

        setPhase(SpeedTestPhase::download);
        double speed = co_await _measureDownload(client, downloadEndpoint().toString());
        // A speed of 0, as from an unusable endpoint or a connection that brought no bytes, moves
        // the measurement to the provider's server. A cancelled run does not retry.
        if (speed <= 0 && !cancelled_) speed = co_await _measureDownload(client, serverAddress);
        // Replaces the unrounded live value that the chunk handler left in this member.
        download_ = speed;
        setProgress(0.66);
        if (cancelled_) co_return _abortResult();

        setPhase(SpeedTestPhase::jitter);
        jitter_ = co_await _measureJitter(client, serverAddress);
        setProgress(1.0);
    } catch (...) {
        // Without this, busy() would stay true after a failed run.
        setPhase(SpeedTestPhase::idle);
        throw;
    }
    SpeedTestResult result{ping_, download_, jitter_, transport_.clock->now()};
    // Set before the phase changes, so a listener that reacts to done already finds the new
    // result.
    lastResult_ = result;
    setPhase(SpeedTestPhase::done);
    co_return result;
}

QCoro::Task<std::optional<int>> SpeedTestService::timedHead(HttpClient& client, QString address,
                                                            std::chrono::milliseconds wait) {
    HttpRequest request;
    request.method = "HEAD";
    request.url = QUrl(address);
    request.options.receiveTimeout = wait;
    request.options.rawFailure = true;
    if (!request.url.isValid() || request.url.host().isEmpty()) co_return std::nullopt;
    const qint64 started = transport_.clock->nowMs();
    try {
        co_await client.fetch(request);
    } catch (const HttpFailure& failure) {
        if (failure.kind != HttpFailureKind::badResponse) co_return std::nullopt; // any status is an answer
    }
    co_return std::optional<int>(int(transport_.clock->nowMs() - started));
}

QCoro::Task<int> SpeedTestService::_measurePing(HttpClient& client, QString address) {
    std::vector<int> samples;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (cancelled_) break;
        // A failed attempt adds no sample instead of counting as zero; if all five fail, medianOf
        // returns -1.
        if (const auto ms = co_await timedHead(client, address, std::chrono::seconds(5))) samples.push_back(*ms);
        // The ping phase fills the first 0.33 of the bar: attempt 3 of 5 gives 0.198.
        setProgress(attempt / 5.0 * 0.33);
    }
    co_return medianOf(samples);
}

QCoro::Task<int> SpeedTestService::_measureJitter(HttpClient& client, QString address) {
    std::vector<int> samples;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        if (cancelled_) break;
        if (const auto ms = co_await timedHead(client, address, std::chrono::seconds(3))) samples.push_back(*ms);
        // Jitter fills the last 0.34, from 0.66 up: attempt 5 of 10 gives 0.83.
        setProgress(0.66 + attempt / 10.0 * 0.34);
    }
    co_return jitterOf(samples);
}

QCoro::Task<double> SpeedTestService::_measureDownload(HttpClient& client, QString address) {
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty()) co_return 0.0;
    auto& clock = *transport_.clock;
    const qint64 started = clock.nowMs();
    auto token = std::make_shared<CancelToken>();
    // The measurement lasts at most 5 s, connecting included.
    auto cutOff = clock.createTimer();
    // The chunk handler cancels this same token, so the time limit and a user's cancel end the
    // request in the same way.
    QObject::connect(cutOff.get(), &ClockTimer::timeout, token.get(), [token] { token->cancel(); });
    cutOff->start(std::chrono::seconds(5), false);

    qint64 bytes = 0;
    HttpRequest request;
    request.url = url;
    request.options.receiveTimeout = std::chrono::seconds(8);
    // The measurement reads as much as the line brings in its 5 s, only counting it (nothing is kept): the
    // cut-off above is its ceiling, not a small answer's size.
    request.options.maxBodyBytes = 0;
    request.options.cancelToken = token;
    request.options.rawFailure = true;
    // bytes and clock are captured by reference; they stay alive because this coroutine's frame
    // waits on the fetch, so the handler must not be called after it ends.
    request.options.onChunk = [this, token, &bytes, &clock, started](const QByteArray& chunk) {
        // During the transfer this is where the cancel flag is noticed, so it takes effect with
        // the next chunk.
        if (cancelled_) {
            token->cancel();
            return;
        }
        bytes += chunk.size();
        const qint64 elapsed = clock.nowMs() - started;
        // Skips chunks within the first millisecond, where the division below would be by zero;
        // their bytes still count.
        if (elapsed >= 1) {
            download_ = double(bytes) * 8.0 / (double(elapsed) * 1000.0);
            // Follows elapsed time, not bytes: 2500 ms gives 0.495, and the clamp holds a late
            // chunk at 0.66.
            progress_ = 0.33 + 0.33 * std::clamp(double(elapsed) / 5000.0, 0.0, 1.0);
            emit changed();
        }
    };
    try {
        co_await client.fetch(request);
    } catch (const HttpFailure&) {
        // The cut-off, a time-out or a refused connection ends the measurement with what arrived.
    }
    cutOff->stop();
    // The time includes connecting, and a transfer cut short still yields a speed from the bytes
    // that arrived.
    co_return megabitsPerSecond(bytes, clock.nowMs() - started);
}
