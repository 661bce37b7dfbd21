/*
 * Tests the service that contacts the servers of recently watched channels ahead of time with HEAD
 * requests. Channels are stored and marked as watched, the service runs against the local test
 * server, and the tests look at three things: the requests that arrived, the set of addresses it
 * remembers as warmed, and how many HTTP clients it asked for.
 */
#include "core/services/stream_resolver.h"
#include "core/services/zapping_service.h"
#include "core/database/live_queries.h"

#include "live_test_support.h"

namespace {

using namespace std::chrono_literals;

class ZappingServiceTest : public LiveDataTest {
protected:
    std::shared_ptr<ZappingService> make() {
        // The service gets a factory, not a client, so the tests can count how often it needs one.
        return std::make_shared<ZappingService>(database, std::make_shared<StreamResolver>(profiles), [this] {
            ++clientsMade;
            HttpClientOptions options;
            // Puts the client's time-outs on the fake clock, which lets a test run into one
            // without waiting.
            options.clock = clock;
            return NetworkModule::buildHttpClient(DeploymentConfig{}, options);
        });
    }
    // Stored channels watched in this order (the last one most recently).
    QStringList watched(const QStringList& ids) {
        QStringList stored;
        for (const QString& id : ids) {
            const QString url = server.baseUrl() + "/live/{cred}/{cred}/" + id + ".ts";
            runTask(database->live().upsertChannels({ChannelsCompanion::insert(id, id, url, "cat")}));
            // Moves the clock on so that each channel gets its own time of last watching and the
            // order is certain.
            clock->advance(1s);
            runTask(database->live().updateChannelLastWatched(id));
            stored << url;
        }
        return stored;
    }
    QStringList headPaths() const {
        QStringList paths;
        for (const auto& r : server.http().requests())
            if (r.method == "HEAD") paths << r.path;
        // Requests may arrive in any order, so the paths are sorted before they are compared.
        paths.sort();
        return paths;
    }

    int clientsMade = 0;
};

TEST_F(ZappingServiceTest, WarmsEachRecentAddressOnceWithTheProfilesCredentials) {
    useXtream();
    const QStringList stored = watched({"c1", "c2", "c3"});
    auto zapping = make();
    // Warms c1 on its own first, so the next run has to skip it and ask only for c2 and c3.
    runTask(zapping->warmUpConnections({stored[0]}));
    server.http().clearRequests();

    runTask(zapping->prepareTopChannels());
    EXPECT_EQ(headPaths(), QStringList({"/live/korva/s3cret/c2.ts", "/live/korva/s3cret/c3.ts"}));
    // The set holds the stored addresses with their placeholders, whereas the requests above
    // carried the real account.
    EXPECT_EQ(zapping->warmed(), QSet<QString>(stored.cbegin(), stored.cend()));
    // One client for the single warm-up and one for the run that had two addresses left.
    EXPECT_EQ(clientsMade, 2);

    // Nothing new since: no request, no client.
    server.http().clearRequests();
    runTask(zapping->prepareTopChannels());
    EXPECT_TRUE(server.http().requests().isEmpty());
    EXPECT_EQ(clientsMade, 2);
}

TEST_F(ZappingServiceTest, ASilentServerEndsAtTheTimeOutAndIsWarmedAllTheSame) {
    useXtream();
    // The server accepts this request but never answers it, so only the time-out can end it.
    server.http().route("HEAD", "/live/korva/s3cret/c1.ts", TestResponse::silent());
    const QStringList stored = watched({"c1"});
    auto zapping = make();
    auto outcome = startTask(zapping->prepareTopChannels());
    // The request must have reached the server before the clock moves, or the time-out might not
    // be running yet.
    ASSERT_TRUE(spinUntil([&] { return server.http().requestCount("/live/korva/s3cret/c1.ts") == 1; }));
    // Stops just short of the limit: 2900 ms must not end the task, and the next 100 ms bring it
    // to 3 s, where it ends without an error.
    clock->advance(2900ms);
    drainEvents();
    EXPECT_FALSE(outcome->done);
    clock->advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(zapping->warmed().contains(stored[0]));
}

TEST_F(ZappingServiceTest, NoRecentChannelMakesNoClient) {
    useXtream();
    // The channel is stored but was never marked as watched, so it does not count as recent.
    runTask(
        database->live().upsertChannels({ChannelsCompanion::insert("c1", "c1", server.baseUrl() + "/x.ts", "cat")}));
    auto zapping = make();
    runTask(zapping->prepareTopChannels());
    EXPECT_EQ(clientsMade, 0);
    EXPECT_TRUE(server.http().requests().isEmpty());
}

} // namespace
