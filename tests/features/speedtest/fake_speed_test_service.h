#pragma once

#include "core/services/speed_test_service.h"
#include "platform/clock.h"

#include <QStringList>

#include <memory>

// A speed-test service whose phases each last one second of the test's clock; a cancel seen after the
// ping or the download ends the run idle, as the real service does, while one during the jitter only
// shortens it.
class FakeSpeedTestService : public SpeedTestService {
public:
    explicit FakeSpeedTestService(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

    QCoro::Task<SpeedTestResult> runFullTest(QString serverAddress) override {
        addresses << serverAddress;
        cancelled_ = false;
        setProgress(0);
        const auto clock = clock_;
        for (const SpeedTestPhase phase : {SpeedTestPhase::ping, SpeedTestPhase::download, SpeedTestPhase::jitter}) {
            setPhase(phase);
            if (phase == SpeedTestPhase::download) {
                setCurrentDownload(download / 2);
                setPhase(phase);
            }
            co_await clock->delay(std::chrono::seconds(1));
            setProgress(progress() + 0.33);
            if (cancelled_ && phase != SpeedTestPhase::jitter) {
                setPhase(SpeedTestPhase::idle);
                co_return SpeedTestResult{ping, 0.0, 0, clock->now()};
            }
        }
        const SpeedTestResult result{ping, download, jitter, clock->now()};
        setLastResult(result);
        setPhase(SpeedTestPhase::done);
        co_return result;
    }
    void cancel() override { cancelled_ = true; }
    bool available() const override { return true; }

    int ping = 42;
    double download = 87.5;
    int jitter = 4;
    QStringList addresses;

private:
    std::shared_ptr<Clock> clock_;
    bool cancelled_ = false;
};
