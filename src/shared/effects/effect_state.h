#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class ClockTimer;
class EffectRandom;
class QPainter;

// What every easter-egg effect shares: its own generator, its ticks and its timed close on the injectable
// clock, and one way out. `close` (a tap, or the timed close) stops every timer at once and says `done` once;
// the view then removes the effect, and the timers go with it. A tick can therefore never land on an effect
// that has left the screen.
class EffectState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each effect makes its own state")
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool closed READ closed NOTIFY done FINAL)
public:
    struct Dependencies {
        std::shared_ptr<Clock> clock;
        std::unique_ptr<EffectRandom> random;
    };

    explicit EffectState(QObject* parent = nullptr);
    ~EffectState() override;

    // Starts the ticks on the clock with the generator (an effect made by QML asks for them when complete).
    // Once only.
    void setDependencies(Dependencies dependencies);
    bool started() const { return clock_ != nullptr; }
    bool closed() const { return closed_; }

    Q_INVOKABLE void close();
    // A fresh draw from the effect's generator, for what the view draws anew at each frame.
    Q_INVOKABLE double draw();
    EffectRandom& random() { return *random_; }

    // Draws the particles of the effect over `size` (the view asks again after each tick).
    virtual void paint(QPainter& painter, QSizeF size);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void done();
    // The state moved on: the view draws a new frame.
    void ticked();

protected:
    virtual void begin() = 0;
    // `step` runs at every period, then `ticked` is said.
    void every(std::chrono::milliseconds period, std::function<void()> step);
    void closeAfter(std::chrono::milliseconds lifetime);

private:
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<EffectRandom> random_;
    std::vector<std::unique_ptr<ClockTimer>> timers_;
    bool closed_ = false;
};

template <>
EffectState::Dependencies wiredDependencies<EffectState>();
