/*
 * Exercises the repository that pairs the local friends table with the account service. The cases
 * vary the sign-in state, the server's answer and the health of the database, then compare the
 * stored rows, the requests the test server recorded and the log. An add that is refused or fails
 * locally must send nothing, while a failed request must leave the local change in place.
 */
#include "friends_fixture.h"

#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "features/friends/data/friend_repository_impl.h"
#include "features/friends/domain/friend_errors.h"
#include "platform/deployment_config.h"
#include "platform/secure_store.h"
#include "support/log_capture.h"
#include "support/test_http_server.h"

namespace {

// QCoro tasks start running at the call, so two calls in a row overlap. The repository and the
// code are taken by value to live in the coroutine frame; the counters are pointers and must
// outlive both runs. Another kind of exception leaves both counters alone, and the caller's wait
// then fails.
QCoro::Task<> addInto(std::shared_ptr<FriendRepository> repo, QString code, int* added, int* refused) {
    try {
        auto adding = repo->addFriend(1, code, "Zoé");
        co_await std::move(adding);
        ++*added;
    } catch (const DuplicateFriendCodeException&) { ++*refused; }
}

} // namespace

// The repository over a real database and the account client talking to a local HTTPS server.
class FriendRepositoryTest : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        ASSERT_TRUE(server.listenTls(TestTls::material()));
        repo = makeRepository(local);
    }

    std::shared_ptr<FriendRepository> makeRepository(std::shared_ptr<FriendLocalDatasource> source) {
        // Replaces the fixture's client too, so `api` belongs to the repository built last.
        api = accountClientFor(server, clock, store);
        return std::make_shared<FriendRepositoryImpl>(std::move(source), api);
    }
    void signIn() { signInTo(*store); }

    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<FriendRepository> repo;
    TestHttpServer server;
};

TEST_F(FriendRepositoryTest, SignedOutStaysLocal) {
    LogCapture log;
    const Friend added = runTask(repo->addFriend(1, "KRV-ABCD-2345", "Zoé"));
    EXPECT_TRUE(friendRow(added.id));
    runTask(repo->removeFriend(added.id));
    EXPECT_FALSE(friendRow(added.id));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(log.lines().filter("[Friends]").isEmpty());
}

TEST_F(FriendRepositoryTest, ServerFailuresKeepTheLocalChange) {
    signIn();
    server.route("POST", "/api/friends/add", TestResponse::withStatus(503));
    server.route("DELETE", "/api/friends/77", TestResponse::json(R"({"message":"gone"})", 404));
    LogCapture log;
    const Friend added = runTask(repo->addFriend(1, "KRV-ABCD-2345", "Zoé"));
    EXPECT_TRUE(friendRow(added.id));
    EXPECT_EQ(log.count("[Friends] Backend addFriend failed, kept local: "), 1);

    // Inserted without the repository and given the server's id by hand, so that the removal goes
    // to the routed path ending in 77 and meets the 404.
    const qint64 known = addRow(1, "KRV-EFGH-2345", "accepted");
    runTask(local->setRemoteUserId(known, "77"));
    runTask(repo->removeFriend(known));
    EXPECT_FALSE(friendRow(known));
    EXPECT_EQ(log.count("[Friends] Backend removeFriend failed, removed locally: "), 1);
}

TEST_F(FriendRepositoryTest, RemovalNamesTheFriendByTheServersId) {
    signIn();
    const struct {
        const char* answer;
        std::optional<QString> id;
        const char* target;
    } cases[] = {
        {R"({"data":{"id":77}})", "77", "/api/friends/77"},
        {R"({"id":"u/8 x"})", "u/8 x", "/api/friends/u%2F8%20x"},
        {R"({"data":{"id":""}})", std::nullopt, nullptr},
        {R"({"ok":true})", std::nullopt, nullptr},
        {"not json", std::nullopt, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server.route("POST", "/api/friends/add", TestResponse::text(c.answer));
        server.route("DELETE", QString("/api/friends/") + (c.id ? *c.id : "none"), TestResponse::json("{}"));
        // A fresh code for each answer: KRV-AAAA-2222, then 2223, up to 2226.
        const QString code = QStringLiteral("KRV-AAAA-%1").arg(2222 + n++);
        const Friend added = runTask(repo->addFriend(1, code, "Zoé"));
        EXPECT_EQ(added.remoteUserId, c.id);
        EXPECT_EQ(friendRow(added.id)->remoteUserId, c.id);
        // Counted after the add, so that the difference is the removal's own request; the log
        // capture starts here for the same reason.
        const auto before = server.requests().size();
        LogCapture log;
        runTask(repo->removeFriend(added.id));
        EXPECT_FALSE(friendRow(added.id));
        if (c.target) {
            ASSERT_EQ(server.requests().size(), before + 1);
            EXPECT_EQ(server.requests().last().method, "DELETE");
            EXPECT_EQ(server.requests().last().target, QByteArray(c.target));
        } else {
            EXPECT_EQ(server.requests().size(), before);
            // Without a server id there is nothing to address: the removal stays local and leaves
            // one log line.
            EXPECT_EQ(log.lines().filter("[Friends]").size(), 1);
        }
    }
}

TEST_F(FriendRepositoryTest, RefusedAddsStoreAndSendNothing) {
    signIn();
    server.route("POST", "/api/friends/add", TestResponse::json("{}"));
    const auto own = runTask(repo->getOrCreateFriendCode(1));
    EXPECT_THROW(runTask(repo->addFriend(1, own.code, "Moi")), OwnFriendCodeException);
    int added = 0, refused = 0;
    // Both adds are under way before either is waited for, so the duplicate check has to hold
    // between them. One row and one request must come out, the own-code refusal above having sent
    // nothing.
    addInto(repo, "KRV-ABCD-2345", &added, &refused);
    addInto(repo, "KRV-ABCD-2345", &added, &refused);
    ASSERT_TRUE(spinUntil([&] { return added + refused == 2; }));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(friendRows().size(), 1);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(FriendRepositoryTest, DatabaseFailureSendsNothing) {
    signIn();
    // The callback names the temporary directory itself, not a file in it, and the add is expected
    // to throw on that.
    auto broken = std::make_shared<AppDatabase>(clock, [this] { return dir.path(); });
    auto brokenRepo = makeRepository(std::make_shared<FriendLocalDatasource>(broken, clock));
    EXPECT_ANY_THROW(runTask(brokenRepo->addFriend(1, "KRV-ABCD-2345", "Zoé")));
    EXPECT_TRUE(server.requests().isEmpty());
}
