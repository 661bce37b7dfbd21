#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class ActiveProfileProvider;
class ProviderService;

// Turns a stored stream address back into one that opens: the active profile's user name and password
// go back in place of the "{cred}" placeholders, percent-encoded, and only for an address on that
// profile's own server (same scheme, host and port). Every address is resolved here just before it
// is opened, probed or handed out of the program. A portal channel stored as the portal's placeholder gets
// its real address from the portal (through `providers`) here too.
class StreamResolver {
public:
    explicit StreamResolver(std::shared_ptr<ActiveProfileProvider> profiles,
                            std::shared_ptr<ProviderService> providers = nullptr);

    // An address without placeholders, or with no active profile, comes back unchanged.
    QCoro::Task<QString> resolve(QString address);

private:
    std::shared_ptr<ActiveProfileProvider> profiles_;
    std::shared_ptr<ProviderService> providers_;
};
