#include "core/network/server_reachability.h"

ServerReachability& ServerReachability::instance() {
    static ServerReachability reachability;
    return reachability;
}

void ServerReachability::report(const QString& host, bool answered) {
    if (host.isEmpty()) return;
    Q_EMIT reported(host, answered);
}
