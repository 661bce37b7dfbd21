#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

// A timer whose time source is the owning Clock: real for the app, fake in tests.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ClockTimer() override = default;

    virtual void start(std::chrono::milliseconds interval, bool repeating) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

// Every read of "now" and every timer goes through a Clock so tests never sleep for real time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0; // local time
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    QDate today() const { return now().date(); }
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    qint64 nowSecs() const { return now().toSecsSinceEpoch(); }

    // Resumes the awaiting coroutine after `duration` of this clock's time.
    QCoro::Task<> delay(std::chrono::milliseconds duration);

    // Runs `callback` once after `duration`; the timer lives as long as `context`. A context that owns the
    // clock keeps a timer member declared after the clock instead: a timer must not outlive its clock.
    void singleShot(std::chrono::milliseconds duration, QObject* context, std::function<void()> callback);

    static std::shared_ptr<Clock> system();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::unique_ptr<ClockTimer> createTimer() override;
};
