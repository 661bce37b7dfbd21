#pragma once

#include <QString>

// A receiver found on the local network. Its service name is its identity: a receiver seen twice, or
// under another display name or address, is the same receiver.
struct CastReceiver {
    QString serviceName; // e.g. "chromecast-1a2b._googlecast._tcp.local"
    QString displayName; // the name its owner gave it
    QString host;        // IPv4 address
    quint16 port = 0;

    bool operator==(const CastReceiver& other) const { return serviceName == other.serviceName; }
};
