#include "core/player/mpv_player.h"

#include "core/network/http_client.h"
#include "platform/freed_memory.h"
#include "platform/log.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QUrl>

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

MpvHandle::~MpvHandle() {
    if (handle_) mpv_terminate_destroy(handle_);
}

namespace {

// What is observed. The figures of a file (position, length, end) are observed anew for each load, under
// the load's own number in the bits above the kind, so a value read from the file before never comes
// under the current load's number.
enum Observed : uint64_t { kTimePos = 1, kDuration, kPause, kPausedForCache, kSpeed, kVolume, kIdle, kEofReached };
constexpr int kObservationShift = 8;
constexpr uint64_t kKindMask = (uint64_t{1} << kObservationShift) - 1;
constexpr Observed kPerLoad[] = {kTimePos, kDuration, kEofReached};

uint64_t observationId(quint64 load, Observed kind) { return (uint64_t{load} << kObservationShift) | kind; }

void setOption(mpv_handle* h, const char* name, const QString& value) {
    mpv_set_option_string(h, name, value.toUtf8().constData());
}

// The log lines worth passing on: opening, decoding and network failures.
bool isReportedLogLine(const QByteArray& prefix, const QByteArray& text) {
    if (prefix == "ffmpeg") return text.startsWith("tcp:");
    return prefix == "file" || prefix == "vd" || prefix == "ad" || prefix == "cplayer" || prefix == "stream";
}

} // namespace

MpvPlayer::MpvPlayer(const EngineConfig& config, QObject* parent) : PlayerEngine(parent) {
    mpv_handle* h = mpv_create();
    if (!h) {
        klog::line(QStringLiteral("[Player] libmpv could not be created"));
        return;
    }
    handle_ = std::make_shared<MpvHandle>(h);
    awaitsRenderer_ = config.videoOutput == QLatin1String("libmpv");

    setOption(h, "config", QStringLiteral("no"));
    setOption(h, "terminal", QStringLiteral("no"));
    setOption(h, "input-default-bindings", QStringLiteral("no"));
    setOption(h, "input-vo-keyboard", QStringLiteral("no"));
    setOption(h, "osc", QStringLiteral("no"));
    setOption(h, "osd-level", QStringLiteral("0"));
    setOption(h, "load-scripts", QStringLiteral("no"));
    setOption(h, "idle", QStringLiteral("yes"));
    // A file that plays to its end stays on its last frame, paused: the end is a state of the file, not
    // an unload that could be taken for a failure.
    setOption(h, "keep-open", QStringLiteral("yes"));
    setOption(h, "vo", config.videoOutput);
    if (!config.audioOutput.isEmpty()) setOption(h, "ao", config.audioOutput);
    // A machine without a sound device (or with one that cannot be opened) plays the picture, silent: a
    // missing audio output is never a reason for a file to fail.
    setOption(h, "audio-fallback-to-null", QStringLiteral("yes"));
    if (config.untimed) setOption(h, "untimed", QStringLiteral("yes"));
    // A playlist from a provider never makes the player open local files or other handlers.
    setOption(h, "load-unsafe-playlists", QStringLiteral("no"));
    // yt-dlp runs only when one is installed and a YouTube host is configured; it is never downloaded.
    const bool ytdl = !config.ytdlPath.isEmpty() && !config.youtubeHost.isEmpty();
    setOption(h, "ytdl", ytdl ? QStringLiteral("yes") : QStringLiteral("no"));
    if (ytdl) { setOption(h, "script-opts", QStringLiteral("ytdl_hook-ytdl_path=") + config.ytdlPath); }
    const QString bytes = QString::number(config.demuxerBytes);
    setOption(h, "demuxer-max-bytes", bytes);
    setOption(h, "demuxer-max-back-bytes", bytes);

    // The protocols libavformat may open, also for what a stream names itself (playlist entries, segments,
    // keys). It sits on the demuxer, where the network options set later on the stream layer cannot
    // replace it.
    if (!config.protocolWhitelist.isEmpty()) {
        QByteArray key("protocol_whitelist");
        QByteArray value = config.protocolWhitelist.join(',').toUtf8();
        mpv_node entry{};
        entry.format = MPV_FORMAT_STRING;
        entry.u.string = value.data();
        char* keys[] = {key.data()};
        mpv_node_list list{1, &entry, keys};
        mpv_node map{};
        map.format = MPV_FORMAT_NODE_MAP;
        map.u.list = &list;
        mpv_set_option(h, "demuxer-lavf-o", MPV_FORMAT_NODE, &map);
    }

    if (mpv_initialize(h) < 0) {
        klog::line(QStringLiteral("[Player] libmpv could not be initialised"));
        handle_.reset();
        return;
    }
    mpv_request_log_messages(h, config.logLevel.toUtf8().constData());
    mpv_observe_property(h, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(h, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(h, kSpeed, "speed", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kVolume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, kIdle, "idle-active", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(
        h, [](void* self) { QMetaObject::invokeMethod(static_cast<MpvPlayer*>(self), "drain", Qt::QueuedConnection); },
        this);
}

MpvPlayer::~MpvPlayer() {
    // After this returns libmpv calls nothing of ours; drains already queued die with this object.
    if (handle_) mpv_set_wakeup_callback(handle_->get(), nullptr, nullptr);
}

void MpvPlayer::awaitRenderer() {
    if (awaitsRenderer_) rendererReady_ = false;
}

void MpvPlayer::renderContextLost() { rendererReady_ = false; }

void MpvPlayer::renderContextReady() {
    rendererReady_ = true;
    if (heldAddress_) {
        const QString address = *heldAddress_;
        heldAddress_.reset();
        issueLoad(address, heldStart_);
    }
}

void MpvPlayer::open(const QString& address, double startSeconds) {
    if (!handle_) {
        Q_EMIT loadFailed(QStringLiteral("libmpv unavailable"));
        return;
    }
    // Every open starts clean: nothing the last file reached (its end, its pause, its figures, its last
    // error) carries over to this one, and nothing it still sends is taken for this one's, also while
    // this one waits for the renderer.
    forgetLoad();
    lastError_.clear();
    loaded_ = frameShown_ = ended_ = false;
    // The length first: whoever reads it on the new position must not find the last file's.
    setDuration(0);
    setPosition(0);
    if (awaitsRenderer_ && !rendererReady_) {
        heldAddress_ = address;
        heldStart_ = startSeconds;
        updateBuffering(true, pausedForCache_);
        return;
    }
    issueLoad(address, startSeconds);
}

void MpvPlayer::setPosition(double seconds) {
    if (seconds == position_) return;
    position_ = seconds;
    Q_EMIT positionChanged(position_);
}

void MpvPlayer::setDuration(double seconds) {
    if (seconds == duration_) return;
    duration_ = seconds;
    Q_EMIT durationChanged(duration_);
}

void MpvPlayer::issueLoad(const QString& address, double startSeconds) {
    play();
    updateBuffering(true, pausedForCache_);

    // Named arguments: the position of the options argument moved between libmpv versions. The start
    // point is a per-file option, so the first frame decoded is already there (no visible jump).
    QByteArray url = address.toUtf8();
    QByteArray options = startSeconds > 0 ? "start=" + QByteArray::number(startSeconds, 'f', 3) : QByteArray();
    QByteArray keys[] = {"name", "url", "flags", "options"};
    QByteArray values[] = {"loadfile", url, "replace", options};
    const int count = options.isEmpty() ? 3 : 4;
    mpv_node entries[4]{};
    char* names[4]{};
    for (int i = 0; i < count; ++i) {
        entries[i].format = MPV_FORMAT_STRING;
        entries[i].u.string = values[i].data();
        names[i] = keys[i].data();
    }
    mpv_node_list list{count, entries, names};
    mpv_node command{};
    command.format = MPV_FORMAT_NODE_MAP;
    command.u.list = &list;
    // The reply names the playlist entry of this load: its start, its end and its failure carry it. The
    // reply comes before this thread drains any event of the new entry.
    mpv_node result{};
    if (mpv_command_node(handle_->get(), &command, &result) < 0) {
        updateBuffering(false, pausedForCache_);
        Q_EMIT loadFailed(QStringLiteral("loadfile refused"));
        return;
    }
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            const mpv_node& value = result.u.list->values[i];
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 && value.format == MPV_FORMAT_INT64)
                loadEntry_ = value.u.int64;
        }
    }
    mpv_free_node_contents(&result);
    // A file kept open at its end pauses again as soon as it is unpaused there, so the unpause above can be
    // undone before the new file replaces it; unpausing once more after the load reaches the new file.
    play();
}

void MpvPlayer::observeLoad() {
    mpv_handle* h = handle_->get();
    mpv_observe_property(h, observationId(loadObservation_, kTimePos), "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, observationId(loadObservation_, kDuration), "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, observationId(loadObservation_, kEofReached), "eof-reached", MPV_FORMAT_FLAG);
}

void MpvPlayer::forgetLoad() {
    // No change event of an unobserved number is delivered afterwards.
    if (loadObservation_ != 0)
        for (Observed kind : kPerLoad) mpv_unobserve_property(handle_->get(), observationId(loadObservation_, kind));
    ++loadObservation_;
    loadEntry_ = -1;
}

void MpvPlayer::stop() {
    heldAddress_.reset();
    if (!handle_) return;
    forgetLoad();
    const char* args[] = {"stop", nullptr};
    mpv_command(handle_->get(), args);
}

void MpvPlayer::play() {
    if (!handle_) return;
    int flag = 0;
    mpv_set_property(handle_->get(), "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::pause() {
    if (!handle_) return;
    int flag = 1;
    mpv_set_property(handle_->get(), "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::seek(double seconds) {
    if (!handle_) return;
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    const char* args[] = {"seek", target.constData(), "absolute+exact", nullptr};
    mpv_command(handle_->get(), args);
}

void MpvPlayer::setRate(double rate) {
    if (!handle_) return;
    mpv_set_property(handle_->get(), "speed", MPV_FORMAT_DOUBLE, &rate);
}

void MpvPlayer::setVolume(double volume) {
    if (!handle_) return;
    mpv_set_property(handle_->get(), "volume", MPV_FORMAT_DOUBLE, &volume);
}

bool MpvPlayer::setProperty(const QString& name, const QString& value) {
    if (!handle_) return false;
    return mpv_set_property_string(handle_->get(), name.toUtf8().constData(), value.toUtf8().constData()) >= 0;
}

std::optional<QString> MpvPlayer::property(const QString& name) const {
    if (!handle_) return std::nullopt;
    char* value = mpv_get_property_string(handle_->get(), name.toUtf8().constData());
    if (!value) return std::nullopt;
    QString text = QString::fromUtf8(value);
    mpv_free(value);
    return text;
}

QString MpvPlayer::scrubbed(const QString& text) {
    static const QRegularExpression address(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s'"<>]+)"));
    QString out;
    qsizetype from = 0;
    auto matches = address.globalMatch(text);
    while (matches.hasNext()) {
        const auto m = matches.next();
        out += text.mid(from, m.capturedStart() - from);
        QString found = m.captured();
        // A sentence's full stop is not part of the address.
        QString tail;
        while (!found.isEmpty() && (found.endsWith('.') || found.endsWith(',') || found.endsWith(')'))) {
            tail.prepend(found.back());
            found.chop(1);
        }
        out += scrubUrl(QUrl(found)).toString() + tail;
        from = m.capturedEnd();
    }
    out += text.mid(from);
    return out;
}

void MpvPlayer::drain() {
    if (!handle_) return;
    while (true) {
        mpv_event* event = mpv_wait_event(handle_->get(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE) break;
        handleEvent(*event);
    }
}

void MpvPlayer::updateBuffering(bool loading, bool pausedForCache) {
    const bool before = buffering();
    loading_ = loading;
    pausedForCache_ = pausedForCache;
    if (buffering() != before) Q_EMIT bufferingChanged(buffering());
}

void MpvPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* msg = static_cast<const mpv_event_log_message*>(event.data);
        if (msg->log_level > MPV_LOG_LEVEL_ERROR) break;
        const QByteArray prefix(msg->prefix);
        const QByteArray text(msg->text);
        if (!isReportedLogLine(prefix, text)) break;
        const QString line = scrubbed(QString::fromUtf8(text).trimmed());
        // Only the file of the current load explains its failure; lines of the files before are logged.
        if (ownsActiveFile()) lastError_ = line;
        Q_EMIT errorMessage(line);
        break;
    }
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        activeEntry_ = start->playlist_entry_id;
        if (!ownsActiveFile()) break; // a file of an older load, replaced before it opened
        lastError_.clear();
        observeLoad();
        updateBuffering(true, pausedForCache_);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        // The loaded file is the one started last; its start names its load.
        if (!ownsActiveFile() || loaded_) break;
        loaded_ = true;
        updateBuffering(false, pausedForCache_);
        Q_EMIT fileLoaded();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Sent once the first frame after a load or a seek is out; the first one of a load starts the
        // viewing.
        if (!ownsActiveFile() || !loaded_ || frameShown_) break;
        frameShown_ = true;
        // The file before may still have been going while this one opened: what it left is free by now.
        freed_memory::release();
        Q_EMIT firstFrame();
        break;
    case MPV_EVENT_END_FILE: {
        // A file's demuxer cache and decoders are freed on libmpv's own threads, whose heaps the C library
        // keeps for them: without handing that back, every channel opened leaves megabytes counted.
        freed_memory::release();
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->playlist_entry_id == activeEntry_) activeEntry_ = -1;
        if (loadEntry_ < 0 || end->playlist_entry_id != loadEntry_) break; // an older load's end
        updateBuffering(false, false);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            const QString text = lastError_.isEmpty() ? QString::fromUtf8(mpv_error_string(end->error)) : lastError_;
            // Only a load that never opened is a wrong address (its other forms may play). One that opened
            // and then broke is not, and one that broke within a second of its end has simply ended.
            if (!loaded_) {
                Q_EMIT loadFailed(text);
            } else if (frameShown_ && duration_ > 0 && position_ >= duration_ - 1.0) {
                markEnded();
            } else {
                Q_EMIT playbackBroken(text);
            }
        } else if (end->reason == MPV_END_FILE_REASON_EOF && loaded_) {
            markEnded();
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: handleProperty(event); break;
    default: break;
    }
}

void MpvPlayer::markEnded() {
    if (ended_) return;
    ended_ = true;
    updateBuffering(false, false);
    Q_EMIT endReached();
}

void MpvPlayer::handleProperty(const mpv_event& event) {
    const auto* prop = static_cast<const mpv_event_property*>(event.data);
    const bool hasValue = prop->format != MPV_FORMAT_NONE && prop->data;
    const double number = hasValue && prop->format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(prop->data) : 0.0;
    const bool flag = hasValue && prop->format == MPV_FORMAT_FLAG && *static_cast<int*>(prop->data) != 0;
    const bool wasPlaying = playing();
    const auto kind = static_cast<Observed>(event.reply_userdata & kKindMask);
    const bool perLoad = std::find(std::begin(kPerLoad), std::end(kPerLoad), kind) != std::end(kPerLoad);
    // A figure observed for an older load is that load's.
    if (perLoad && event.reply_userdata >> kObservationShift != loadObservation_) return;
    switch (kind) {
    case kTimePos:
        // A file that goes away reports no position; the last one stays (the end, or where it broke).
        if (hasValue) setPosition(number);
        break;
    case kDuration:
        if (hasValue) setDuration(number);
        break;
    case kEofReached:
        if (!frameShown_) break;
        // A seek back from the end plays on, and can end again.
        if (flag) markEnded();
        else ended_ = false;
        break;
    case kPause: paused_ = flag; break;
    case kIdle: idle_ = flag; break;
    case kPausedForCache: updateBuffering(loading_, flag); break;
    case kSpeed:
        if (hasValue) Q_EMIT rateChanged(number);
        break;
    case kVolume:
        if (hasValue) {
            volume_ = number;
            Q_EMIT volumeChanged(volume_);
        }
        break;
    default: break;
    }
    if (playing() != wasPlaying) Q_EMIT playingChanged(playing());
}
