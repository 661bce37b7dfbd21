/*
 * Plays one address at a time through a `PlayerEngine` and decides what to do when it fails or
 * stalls. `play` sets the address, start point and fallback list, may rewrite the address through
 * a DoH lookup, then opens it. The engine's signals come back here: a failed load moves on to the
 * next fallback, a broken stream fails at once, and buffering arms a watchdog that opens the
 * address again. `current_`, `failed_` and `lookups_` decide whether a signal still concerns the
 * stream wanted now. Preferences feed the engine's creation options first, then the properties and
 * audio filters set on the running engine.
 */
#include "core/player/player_manager.h"

#include "core/network/doh_resolver.h"
#include "core/player/subtitle_style.h"
#include "core/utils/playable_schemes.h"
#include "platform/clock.h"
#include "platform/deployment_config.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Shorter than the 30 s network-timeout set in `applyOptions`, so a hanging load is reopened
// before that timeout runs out.
constexpr auto kWatchdogDelay = 15s;
constexpr double kVolumeStep = 10.0;

// Refused before libmpv sees it; the screen shows it with its retry.
const QString kRefusedText = QStringLiteral("Adresse de flux non prise en charge");

// `address` with the path's ending replaced; the query and the fragment stay where they were.
QString withPathEnding(const QUrl& url, const QString& oldEnding, const QString& newEnding) {
    // The path is read and written back in encoded form, so its percent escapes are not decoded or
    // escaped a second time. "/live/7.m3u8?t=1" with ".m3u8" and ".ts" gives "/live/7.ts?t=1"; an
    // empty old ending chops nothing, so the new one is simply appended.
    QUrl out = url;
    QString path = url.path(QUrl::FullyEncoded);
    path.chop(oldEnding.size());
    out.setPath(path + newEnding, QUrl::StrictMode);
    return out.toString(QUrl::FullyEncoded);
}

double parsedReal(const std::optional<QString>& text) {
    if (!text) return 0;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

int parsedWhole(const std::optional<QString>& text) {
    if (!text) return 0;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok ? value : 0;
}

} // namespace

PlayerManager::PlayerManager(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<Clock> clock,
                             EngineFactory engines, DohSource doh)
    : preferences_(std::move(preferences)), clock_(std::move(clock)), doh_(std::move(doh)) {
    engine_ = engines(engineConfig(*preferences_));
    connect(engine_.get(), &PlayerEngine::positionChanged, this, &PlayerManager::positionChanged);
    connect(engine_.get(), &PlayerEngine::durationChanged, this, &PlayerManager::durationChanged);
    connect(engine_.get(), &PlayerEngine::playingChanged, this, &PlayerManager::playingChanged);
    connect(engine_.get(), &PlayerEngine::rateChanged, this, &PlayerManager::rateChanged);
    connect(engine_.get(), &PlayerEngine::volumeChanged, this, &PlayerManager::volumeChanged);
    connect(engine_.get(), &PlayerEngine::fileLoaded, this, &PlayerManager::fileLoaded);
    connect(engine_.get(), &PlayerEngine::bufferingChanged, this, &PlayerManager::onBuffering);
    connect(engine_.get(), &PlayerEngine::loadFailed, this, &PlayerManager::onLoadFailed);
    // Passed on only while a stream is wanted and has not failed, so a late notice after `stop` or
    // a failure stays here.
    connect(engine_.get(), &PlayerEngine::firstFrame, this, [this] {
        if (current_ && !failed_) Q_EMIT firstFrame();
    });
    connect(engine_.get(), &PlayerEngine::endReached, this, [this] {
        cancelWatchdog();
        if (current_ && !failed_) Q_EMIT endReached();
    });
    // A stream that played and then broke is not a wrong address: its other forms are not tried.
    connect(engine_.get(), &PlayerEngine::playbackBroken, this, [this](const QString& text) {
        // During a lookup the engine still holds the previous stream, whose break must not fail
        // the new one.
        if (current_ && !failed_ && lookups_ == 0) fail(text);
    });
    watchdog_ = clock_->createTimer();
    connect(watchdog_.get(), &ClockTimer::timeout, this, [this] {
        if (!current_) return;
        Q_EMIT stalledReopen();
        reopen(*current_, start_);
    });
    applyOptions();
}

PlayerManager::~PlayerManager() {
    *alive_ = false;
    // The flag above outlives this object in each suspended `play`, which reads it on resuming.
    // The timer goes before the engine so that no timeout can reach an engine already destroyed.
    watchdog_.reset();
    engine_.reset();
}

// The engine applies the figure to the forward and the backward cache alike, so "large" allows up
// to 64 + 64 = 128 MiB. An unset or unknown size gets the middle value.
qint64 PlayerManager::bufferBytes(const std::optional<QString>& size) {
    if (size == QLatin1String("small")) return 8LL * 1024 * 1024;
    if (size == QLatin1String("large")) return 64LL * 1024 * 1024;
    return 32LL * 1024 * 1024;
}

QStringList PlayerManager::protocolWhitelist() {
    QStringList list = PlayableSchemes::allowed();
    // libavformat also checks the protocols underneath: http runs over tcp, https over tls, and
    // encrypted HLS segments over crypto. Without these entries an allowed address would still not
    // open.
    list << QStringLiteral("tcp") << QStringLiteral("tls") << QStringLiteral("crypto") << QStringLiteral("httpproxy");
    return list;
}

EngineConfig PlayerManager::defaultEngineConfig() {
    EngineConfig config;
    config.logLevel = QStringLiteral("error");
    config.protocolWhitelist = protocolWhitelist();
    return config;
}

EngineConfig PlayerManager::engineConfig(const PreferencesStore& preferences) {
    EngineConfig config;
    config.demuxerBytes = bufferBytes(preferences.getString(QStringLiteral("player_buffer_size")));
    config.logLevel = QStringLiteral("error");
    config.protocolWhitelist = protocolWhitelist();
    config.youtubeHost = DeploymentConfig::current().youtubeHost;
    config.ytdlPath = youtubeResolver(config.youtubeHost);
    return config;
}

QString PlayerManager::youtubeResolver(const QString& youtubeHost) {
    // Empty when no host is configured or no executable is found; the engine keeps "ytdl" off in
    // both cases.
    return youtubeHost.isEmpty() ? QString() : QStandardPaths::findExecutable(QStringLiteral("yt-dlp"));
}

// Other forms to try after `address` itself, in order. "/live/7.m3u8" gives "/live/7.ts" then
// "/live/7"; a path with neither ending gets both appended, ".ts" first only if that is the
// preferred format. Malformed or scheme-less addresses have none.
QStringList PlayerManager::fallbacksFor(const QString& address, const QString& preferredFormat) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return {};
    const QString path = url.path();
    const QString m3u8 = QStringLiteral(".m3u8");
    const QString ts = QStringLiteral(".ts");
    if (path.endsWith(m3u8)) return {withPathEnding(url, m3u8, ts), withPathEnding(url, m3u8, {})};
    if (path.endsWith(ts)) return {withPathEnding(url, ts, m3u8), withPathEnding(url, ts, {})};
    if (preferredFormat == QLatin1String("ts")) return {withPathEnding(url, {}, ts), withPathEnding(url, {}, m3u8)};
    return {withPathEnding(url, {}, m3u8), withPathEnding(url, {}, ts)};
}

void PlayerManager::applyOptions() {
    // The demuxer limits stay those of the buffer size the engine was created with.
    const QString decoder = preferences_->getString(QStringLiteral("player_decoder")).value_or(QString());
    const QString hwdec = decoder == QLatin1String("hw")   ? QStringLiteral("auto-safe")
                          : decoder == QLatin1String("sw") ? QStringLiteral("no")
                                                           : QStringLiteral("auto");
    const std::pair<const char*, QString> options[] = {
        {"cache", QStringLiteral("yes")},
        {"cache-secs", QStringLiteral("30")},
        {"demuxer-readahead-secs", QStringLiteral("20")},
        {"force-seekable", QStringLiteral("yes")},
        {"hr-seek", QStringLiteral("yes")},
        {"hr-seek-framedrop", QStringLiteral("yes")},
        {"network-timeout", QStringLiteral("30")},
        {"stream-lavf-o", QStringLiteral("reconnect=1,reconnect_streamed=1,reconnect_delay_max=5")},
        {"hwdec", hwdec},
    };
    for (const auto& [name, value] : options) {
        // The first refusal ends the loop, and an engine without a core refuses the first option.
        // Whatever follows a refused entry keeps its value, `hwdec` being the last.
        if (!engine_->setProperty(QString::fromLatin1(name), value)) break;
    }
    normalize_ = preferences_->getBool(QStringLiteral("audio_normalize")).value_or(false);
    night_ = preferences_->getBool(QStringLiteral("audio_night_mode")).value_or(false);
    rebuildAudioFilters();
}

// Sets the whole chain at once from both flags, so switching one filter keeps the other. With both
// off the list is empty.
void PlayerManager::rebuildAudioFilters() {
    QStringList filters;
    if (normalize_) filters << kNormalizationFilter;
    if (night_) filters << kNightFilter;
    const QString joined = filters.join(',');
    engine_->setProperty(QStringLiteral("af"), joined);
    klog::line(QStringLiteral("[Player] Audio filters set to: ") +
               (joined.isEmpty() ? QStringLiteral("(none)") : joined));
}

// Parameters are taken by value because the coroutine can outlive its caller's arguments, and
// because `reopen` may be handed `current_`, which is assigned here.
QCoro::Task<> PlayerManager::play(QString address, double startSeconds) {
    current_ = address;
    start_ = std::max(0.0, startSeconds);
    fallbacks_ =
        fallbacksFor(address, preferences_->getString(QStringLiteral("preferred_stream_format")).value_or(QString()));
    fallbackIndex_ = 0;
    failed_ = false;
    cancelWatchdog();
    if (!PlayableSchemes::isAllowed(address)) {
        fallbacks_.clear();
        fail(kRefusedText);
        co_return;
    }
    auto alive = alive_;
    QString target = address;
    std::shared_ptr<DohResolver> doh;
    try {
        if (doh_) doh = doh_();
    } catch (...) { doh.reset(); }
    if (doh) {
        // A count, not a flag, since a second `play` can start while the first still waits; engine
        // failures are ignored until no lookup is left.
        ++lookups_;
        try {
            target = co_await doh->transformUrl(address);
        } catch (...) { target = address; }
        // Comes before any member is touched: if the manager was destroyed during the wait, even
        // `lookups_` is gone.
        if (!*alive) co_return;
        --lookups_;
        // A newer `play` or a `stop` while the lookup ran has the last word.
        if (current_ != address || failed_) co_return;
    }
    // `open` may report a failure before it returns, hence the new look at `current_` and
    // `failed_` before the watchdog is armed.
    engine_->open(target, start_);
    // A reopen of a stream that never stopped buffering gets no new buffering notice: watch it again.
    if (engine_->buffering() && current_ && !failed_) watchdog_->start(kWatchdogDelay, false);
}

// Fallbacks are rebuilt from the address in use. A stall on "/live/7.ts", itself reached from
// "/live/7.m3u8", can therefore lead back to ".m3u8".
QCoro::Task<> PlayerManager::reopen(QString address, double startSeconds) {
    co_await play(std::move(address), startSeconds);
}

QCoro::Task<> PlayerManager::stop() {
    cancelWatchdog();
    // Cleared before the engine stops, so what it still reports finds no stream, and a `play`
    // waiting on its lookup sees another address and gives up.
    current_.reset();
    fallbacks_.clear();
    fallbackIndex_ = 0;
    engine_->stop();
    co_return;
}

void PlayerManager::cancelWatchdog() {
    // The timer is null while the constructor connects the engine's signals, and again during
    // destruction.
    if (watchdog_) watchdog_->stop();
}

void PlayerManager::onBuffering(bool buffering) {
    Q_EMIT bufferingChanged(buffering);
    // Each notice restarts the count, so only one unbroken stretch of buffering reaches the full
    // delay.
    cancelWatchdog();
    if (buffering && current_ && !failed_) watchdog_->start(kWatchdogDelay, false);
}

void PlayerManager::onLoadFailed(const QString& text) {
    // While the lookup runs, what fails is still the previous address.
    if (!current_ || failed_ || lookups_ > 0) return;
    if (fallbackIndex_ < fallbacks_.size()) {
        // Index and address move on before `open`, which can emit `loadFailed` at once and
        // re-enter this method. With two fallbacks the index goes 0, 1, 2, and the third failure
        // is final.
        const QString next = fallbacks_.at(fallbackIndex_++);
        current_ = next;
        engine_->open(next, start_);
        return;
    }
    fail(text);
}

void PlayerManager::fail(const QString& text) {
    // Set before the signal: a slot that calls `play` clears it, and setting it afterwards would
    // mark the new stream as failed.
    failed_ = true;
    cancelWatchdog();
    klog::line(QStringLiteral("[Player] Playback failed: ") + text);
    Q_EMIT playbackFailed(text);
}

void PlayerManager::seekTo(double seconds) { engine_->seek(seconds); }
void PlayerManager::seekForward(double step) { engine_->seek(engine_->position() + step); }
// Held at the beginning: 4 s into a file, a step of 10 seeks to 0, not to -6.
void PlayerManager::seekBackward(double step) { engine_->seek(std::max(0.0, engine_->position() - step)); }

void PlayerManager::togglePlayPause() {
    if (engine_->playing()) {
        engine_->pause();
    } else {
        engine_->play();
    }
}

void PlayerManager::setVolume(double volume) { engine_->setVolume(std::clamp(volume, 0.0, 100.0)); }
bool PlayerManager::applySubtitleStyle(const SubtitleConfiguration& configuration) {
    bool all = true;
    // The call stands left of `&&` so that a refused option does not keep the later ones from
    // being set.
    for (const auto& [name, value] : configuration.mpvOptions()) all = engine_->setProperty(name, value) && all;
    return all;
}

// `setVolume` clamps the sum, so a step up from 95 ends at 100.
void PlayerManager::volumeUp() { setVolume(engine_->volume() + kVolumeStep); }
void PlayerManager::volumeDown() { setVolume(engine_->volume() - kVolumeStep); }
// The earlier level is not remembered: unmuting goes to 100.
void PlayerManager::toggleMute() { setVolume(engine_->volume() > 0 ? 0.0 : 100.0); }

double PlayerManager::cycleSpeed() {
    speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds));
    engine_->setRate(kSpeeds[speedIndex_]);
    return kSpeeds[speedIndex_];
}

void PlayerManager::resetSpeed() {
    // The index goes back together with the rate, so the next `cycleSpeed` starts over from the
    // front of `kSpeeds`.
    speedIndex_ = 0;
    engine_->setRate(1.0);
}

void PlayerManager::setNormalization(bool on) {
    normalize_ = on;
    // Stored as well as applied, because `applyOptions` reads the choice back when the next
    // manager is built.
    preferences_->setBool(QStringLiteral("audio_normalize"), on);
    rebuildAudioFilters();
}

void PlayerManager::setNightAudioMode(bool on) {
    night_ = on;
    preferences_->setBool(QStringLiteral("audio_night_mode"), on);
    rebuildAudioFilters();
}

std::optional<QString> PlayerManager::getMpvProperty(const QString& name) const { return engine_->property(name); }

StreamInfo PlayerManager::getStreamInfo() const {
    StreamInfo info;
    // mpv reports bits per second: "2500000" becomes 2500 kbit/s. Figures it cannot give yet read
    // as 0, while the codec stays empty.
    info.videoBitrateKbps = parsedReal(getMpvProperty(QStringLiteral("video-bitrate"))) / 1000.0;
    info.audioBitrateKbps = parsedReal(getMpvProperty(QStringLiteral("audio-bitrate"))) / 1000.0;
    info.width = parsedWhole(getMpvProperty(QStringLiteral("width")));
    info.height = parsedWhole(getMpvProperty(QStringLiteral("height")));
    info.fps = parsedReal(getMpvProperty(QStringLiteral("estimated-vf-fps")));
    info.videoCodec = getMpvProperty(QStringLiteral("video-codec"));
    return info;
}
