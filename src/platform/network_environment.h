#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class Clock;

// What a host lookup came to.
struct HostLookupResult {
    enum class Outcome { answered, failed, timedOut };
    Outcome outcome = Outcome::answered;
    QStringList addresses; // answered: in the resolver's order, possibly none
};

// The machine's network as the operating system sees it: the kind of the current connection and name
// resolution. The diagnostic screen reads it through this interface so tests can stand in for it.
class NetworkEnvironment {
public:
    virtual ~NetworkEnvironment() = default;

    // One of "bluetooth", "wifi", "ethernet", "mobile", "none", "vpn" or "other"; "other" when no
    // platform backend can tell.
    virtual QString connectionKind() = 0;
    // Looks `host` up, giving up (and abandoning the lookup) after `wait` of the clock's time.
    virtual QCoro::Task<HostLookupResult> lookupHost(QString host, std::chrono::milliseconds wait) = 0;

    // Qt's network information and host lookup.
    static std::shared_ptr<NetworkEnvironment> system(std::shared_ptr<Clock> clock);
};
