#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the engine is created with. The app draws through its own video item (vo "libmpv"); tests and
// benchmarks run headless ("null" outputs, untimed).
struct EngineConfig {
    qint64 demuxerBytes = 32 * 1024 * 1024; // forward and backward cache limit
    QString logLevel = QStringLiteral("error");
    QStringList protocolWhitelist;
    QString videoOutput = QStringLiteral("libmpv");
    QString audioOutput;  // empty: the system's default
    bool untimed = false; // decode as fast as possible (headless runs)
    QString ytdlPath;     // an installed yt-dlp, or empty: then "ytdl" stays off
    QString youtubeHost;  // the one host whose pages go through yt-dlp
};

// The player behind `PlayerManager`: a thin surface over libmpv that tests replace with a scripted one.
// Lives on the UI thread; every signal is delivered there.
class PlayerEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlayerEngine() override = default;

    // Replaces what was playing and starts playback, unpaused, at `startSeconds` (0: the beginning): the
    // first frame shown is already at that point.
    virtual void open(const QString& address, double startSeconds = 0) = 0;
    virtual void stop() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setRate(double rate) = 0;
    virtual void setVolume(double volume) = 0;
    virtual bool setProperty(const QString& name, const QString& value) = 0;
    virtual std::optional<QString> property(const QString& name) const = 0;

    virtual bool playing() const = 0;
    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual double volume() const = 0;
    virtual bool buffering() const = 0;

Q_SIGNALS:
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void playingChanged(bool playing);
    void volumeChanged(double volume);
    void rateChanged(double rate);
    // True from the start of a load until the file is loaded, and while playback waits for the cache.
    void bufferingChanged(bool buffering);
    // An error line of the engine's log, scrubbed of credentials; it never says the open failed.
    void errorMessage(const QString& text);
    void fileLoaded();
    // The load last opened shows its first frame (once per load): from here on it is being watched.
    void firstFrame();
    // The address last opened could not be opened; older addresses' failures never come here. Only a
    // load whose file never opened fails this way: its other forms may be tried.
    void loadFailed(const QString& text);
    // A load whose file opened broke off before its end (the stream died, not the address): its other
    // forms are not tried.
    void playbackBroken(const QString& text);
    // The load played to its end; the last frame stays, paused.
    void endReached();
};
