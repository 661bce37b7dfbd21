/*
 * Passes on, through one shared object's signal, whether a host answered, and finds the status a
 * failed request was answered with.
 */
#include "core/network/server_reachability.h"

#include "core/errors/exceptions.h"
#include "core/network/http_failure.h"

ServerReachability& ServerReachability::instance() {
    static ServerReachability reachability;
    return reachability;
}

void ServerReachability::report(const QString& host, bool answered) {
    if (host.isEmpty()) return;
    Q_EMIT reported(host, answered);
}

std::optional<int> ServerReachability::answeredStatus(const HttpFailure& failure) {
    // A status of 0 is HttpResponse's default and counts as no answer.
    if (failure.response && failure.response->statusCode > 0) return failure.response->statusCode;
    if (const auto server = failure.causeAs<ServerException>()) return server->statusCode();
    return std::nullopt;
}
