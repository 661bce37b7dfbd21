#pragma once

#include "core/player/mpv_handle.h"
#include "core/player/player_engine.h"

#include <memory>

struct mpv_event;

// The libmpv binding. Lives on the UI thread: libmpv's wake-up callback (any thread) only queues a drain
// of the event queue here, and every client call is one that returns at once (commands are queued by
// libmpv's core), so no getter blocks the interface.
//
// With the "libmpv" video output, `open` holds the address until the video item's renderer reports its
// render context (`renderContextReady`, queued from the render thread): a file loaded before that
// context exists starts without video, and one loaded just before the context is freed loses it. A new
// video item taking the player (`awaitRenderer`) therefore holds opens again until its own context exists.
//
// Every event is tied to the load it belongs to: the playlist entry libmpv gave the last loadfile, and
// figures observed afresh for each load. What an older file sends late (its end, its error, its position)
// never reaches the load after it.
class MpvPlayer final : public PlayerEngine {
    Q_OBJECT
public:
    explicit MpvPlayer(const EngineConfig& config, QObject* parent = nullptr);
    ~MpvPlayer() override;

    bool isValid() const { return handle_ != nullptr; }
    // For the video renderer; keeps the core alive as long as the renderer holds it.
    std::shared_ptr<MpvHandle> handle() const { return handle_; }
    bool drawsThroughRenderer() const { return awaitsRenderer_; }

    void open(const QString& address, double startSeconds = 0) override;
    void stop() override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    void setRate(double rate) override;
    void setVolume(double volume) override;
    bool setProperty(const QString& name, const QString& value) override;
    std::optional<QString> property(const QString& name) const override;

    bool playing() const override { return !paused_ && !idle_; }
    double position() const override { return position_; }
    double duration() const override { return duration_; }
    double volume() const override { return volume_; }
    bool buffering() const override { return loading_ || pausedForCache_; }

    // Scrubs credentials out of a libmpv text (addresses in it lose user info, secret parameters and
    // credential path segments).
    static QString scrubbed(const QString& text);

    // A new video item is to draw this player: opens wait for its render context.
    void awaitRenderer();

public Q_SLOTS:
    void renderContextReady();
    void renderContextLost();

private:
    Q_INVOKABLE void drain();
    void handleEvent(const mpv_event& event);
    void handleProperty(const mpv_event& event);
    void updateBuffering(bool loading, bool pausedForCache);
    void issueLoad(const QString& address, double startSeconds);
    void setPosition(double seconds);
    void markEnded();
    void setDuration(double seconds);
    void observeLoad();
    void forgetLoad();
    bool ownsActiveFile() const { return loadEntry_ >= 0 && activeEntry_ == loadEntry_; }

    std::shared_ptr<MpvHandle> handle_;
    bool awaitsRenderer_ = false;
    bool rendererReady_ = false;
    std::optional<QString> heldAddress_;
    double heldStart_ = 0;

    double position_ = 0;
    double duration_ = 0;
    double volume_ = 100;
    bool paused_ = false;
    bool idle_ = true;
    bool loading_ = false;
    bool pausedForCache_ = false;

    // Which load the events belong to: the entry libmpv gave the last loadfile, the entry whose file is
    // loaded now (start-file to end-file), and the number the figures of the last load are observed under.
    qint64 loadEntry_ = -1;
    qint64 activeEntry_ = -1;
    quint64 loadObservation_ = 0;
    QString lastError_;
    // What the current load has reached: each is cleared by the next open, so nothing of one load leaks
    // into the next.
    bool loaded_ = false;
    bool frameShown_ = false;
    bool ended_ = false;
};
