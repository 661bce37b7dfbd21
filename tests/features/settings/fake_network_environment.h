#pragma once

#include "platform/network_environment.h"
#include "support/fake_clock.h"

#include <memory>
#include <optional>
#include <stdexcept>

// The connection kind and the resolver as a test sets them; a lookup without an answer stalls until the
// wait it was given has passed on the test's clock.
class FakeNetwork final : public NetworkEnvironment {
public:
    explicit FakeNetwork(std::shared_ptr<FakeClock> clock) : clock_(std::move(clock)) {}
    QString connectionKind() override {
        if (kindFails) throw std::runtime_error("backend gone");
        return kind;
    }
    QCoro::Task<HostLookupResult> lookupHost(QString host, std::chrono::milliseconds wait) override {
        askedHost = host;
        askedWait = wait;
        if (answer) co_return HostLookupResult(*answer); // a copy: QCoro moves from what co_return names
        const auto clock = clock_;
        co_await clock->delay(wait);
        co_return HostLookupResult{HostLookupResult::Outcome::timedOut, {}};
    }

    QString kind = "wifi";
    bool kindFails = false;
    std::optional<HostLookupResult> answer =
        HostLookupResult{HostLookupResult::Outcome::answered, {"192.0.2.7", "::1"}};
    QString askedHost;
    std::chrono::milliseconds askedWait{0};

private:
    std::shared_ptr<FakeClock> clock_;
};
