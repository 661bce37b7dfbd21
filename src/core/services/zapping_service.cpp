/*
 * Recent channels are read from the database, up to three addresses not yet warmed are picked, and
 * one shared client sends them all a HEAD request. Addresses travel in stored form and are
 * resolved only just before their request. The warmed set holds the stored form too, because that
 * is what the picking compares. It is consulted only while picking, so a direct call to
 * warmUpConnections asks its addresses again.
 */
#include "core/services/zapping_service.h"

#include "core/database/app_database.h"
#include "core/database/live_queries.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/services/stream_resolver.h"
#include "platform/deployment_config.h"

#include <vector>

ZappingService::ZappingService(std::shared_ptr<AppDatabase> database, std::shared_ptr<StreamResolver> resolver,
                               ClientFactory makeClient, std::chrono::milliseconds timeout)
    : database_(std::move(database)),
      resolver_(std::move(resolver)),
      makeClient_(std::move(makeClient)),
      timeout_(timeout) {
    if (!makeClient_) {
        // The application's client: its security checks (HTTPS-only hosts, pins) hold for warm-ups too.
        makeClient_ = [] { return NetworkModule::buildHttpClient(DeploymentConfig::current(), HttpClientOptions{}); };
    }
}

QCoro::Task<> ZappingService::prepareTopChannels() {
    try {
        const auto recent = co_await database_->live().getRecentChannels();
        QStringList addresses;
        for (const auto& channel : recent) {
            // The limit counts picked addresses, not channels seen: from A, A, an empty one, B and
            // C, the picks are A, B and C.
            if (addresses.size() >= kMaxAddresses) break;
            if (!channel.streamUrl.isEmpty() && !warmed_.contains(channel.streamUrl) &&
                !addresses.contains(channel.streamUrl))
                addresses << channel.streamUrl;
        }
        if (addresses.isEmpty()) co_return;
        co_await warmUpConnections(addresses);
    } catch (...) {
        // A warm-up is only a head start; the player opens the stream anyway.
    }
}

QCoro::Task<> ZappingService::warmUpConnections(QStringList addresses) {
    if (addresses.isEmpty()) co_return;
    auto client = makeClient_();
    std::vector<QCoro::Task<>> requests;
    // A QCoro task starts running when it is called, so every request is started before the first
    // is awaited. Awaiting inside this loop would run them one after another.
    for (const QString& stored : addresses.mid(0, kMaxAddresses)) requests.push_back(warmOne(client, stored));
    for (auto& request : requests) co_await request;
}

// Both parameters are taken by value because the coroutine outlives the loop that starts it, and
// with it the temporary list its address came from.
QCoro::Task<> ZappingService::warmOne(std::shared_ptr<HttpClient> client, QString stored) {
    try {
        const QString address = co_await resolver_->resolve(stored);
        HttpRequest request;
        request.method = "HEAD";
        request.url = QUrl(address);
        request.options.connectTimeout = timeout_;
        request.options.sendTimeout = timeout_;
        request.options.receiveTimeout = timeout_;
        co_await client->fetch(std::move(request));
    } catch (...) {
        // Answers and failures alike: the connection attempt was made.
    }
    // Placed after the catch, so an address that failed to resolve or answer is also marked and
    // prepareTopChannels does not pick it again.
    warmed_.insert(stored);
}
