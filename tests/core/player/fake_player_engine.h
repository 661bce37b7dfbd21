#pragma once

#include "core/player/player_engine.h"

#include <QHash>
#include <QList>
#include <QPair>

// A scripted engine: records what it is asked and lets the test report events.
class FakePlayerEngine final : public PlayerEngine {
public:
    explicit FakePlayerEngine(EngineConfig config) : config(std::move(config)) {}

    void open(const QString& address, double startSeconds = 0) override {
        opened << address;
        starts << startSeconds;
        if (!startsEmpty) return;
        position_ = 0;
        Q_EMIT positionChanged(0);
        duration_ = 0;
        Q_EMIT durationChanged(0);
    }
    void stop() override { ++stops; }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    void seek(double seconds) override {
        seeks << seconds;
        if (seekMoves) position_ = seconds;
    }
    void setRate(double rate) override { rates << rate; }
    void setVolume(double volume) override {
        volume_ = volume;
        Q_EMIT volumeChanged(volume);
    }
    bool setProperty(const QString& name, const QString& value) override {
        if (refusedProperty == name) return false;
        properties << qMakePair(name, value);
        values[name] = value;
        return true;
    }
    std::optional<QString> property(const QString& name) const override {
        if (!values.contains(name)) return std::nullopt;
        return values.value(name);
    }

    bool playing() const override { return playing_; }
    double position() const override { return position_; }
    double duration() const override { return duration_; }
    double volume() const override { return volume_; }
    bool buffering() const override { return buffering_; }

    void setPlaying(bool value) {
        playing_ = value;
        Q_EMIT playingChanged(value);
    }
    void setBuffering(bool value) {
        buffering_ = value;
        Q_EMIT bufferingChanged(value);
    }
    // The first frame of the current load is out.
    void showFrame() { Q_EMIT firstFrame(); }
    void report(double position, double duration) {
        position_ = position;
        duration_ = duration;
        Q_EMIT positionChanged(position);
    }

    EngineConfig config;
    QStringList opened;
    QList<double> starts; // the start point of each open
    int stops = 0;
    QList<double> seeks;
    QList<double> rates;
    QList<QPair<QString, QString>> properties;
    QHash<QString, QString> values;
    QString refusedProperty;
    bool playing_ = false;
    double position_ = 0;
    double duration_ = 0;
    double volume_ = 100;
    bool buffering_ = false;
    bool seekMoves = true; // off: the position stays where the test put it
    // On: each open empties the position, then the length, saying so (the position first, while the
    // length is still the last file's).
    bool startsEmpty = false;
};
