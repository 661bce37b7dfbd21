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
// context exists starts without video.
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

public Q_SLOTS:
    void renderContextReady();

private:
    Q_INVOKABLE void drain();
    void handleEvent(const mpv_event& event);
    void handleProperty(const mpv_event& event);
    void updateBuffering(bool loading, bool pausedForCache);
    void issueLoad(const QString& address, double startSeconds);
    void setPosition(double seconds);
    void markEnded();
    void setDuration(double seconds);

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

    // Which load the events belong to: an end of file counts as the current one's failure only when it
    // ends the entry last started and no newer load is still on its way.
    quint64 loadsIssued_ = 0;
    quint64 loadsStarted_ = 0;
    qint64 currentEntry_ = -1;
    QString lastError_;
    // What the current load has reached: each is cleared by the next open, so nothing of one load leaks
    // into the next.
    bool loaded_ = false;
    bool frameShown_ = false;
    bool ended_ = false;
};
