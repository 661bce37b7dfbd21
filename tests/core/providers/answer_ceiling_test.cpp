// A provider that keeps sending is refused at the answer's ceiling, in bytes or in time, on the caller's
// thread as on the transfer thread, and the screens say so in the user's words.

#include "core/catalogue/answer_ceiling.h"
#include "core/errors/failure_text.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/network/cancel_token.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/fast_ogt_provider.h"
#include "core/providers/stalker_provider.h"
#include "core/providers/xtream_provider.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Refusal {
    HttpFailureKind kind = HttpFailureKind::unknown;
    std::exception_ptr error; // what the caller gets: what the screens are handed
    qint64 received = 0;
};

// Far past any ceiling these tests set or default to: a client that lost its ceiling is stopped here, and the
// test fails at once instead of reading an endless body until the test's time-out.
constexpr qint64 kRunaway = RequestOptions::kSmallAnswerBytes * 8;

Refusal refusalOf(HttpClient& client, const QUrl& url, RequestOptions options) {
    Refusal out;
    auto received = std::make_shared<std::atomic<qint64>>(0);
    auto runaway = std::make_shared<CancelToken>();
    options.cancelToken = runaway;
    options.onProgress = [received, runaway](qint64 done, qint64) {
        *received = done;
        if (done > kRunaway) runaway->cancel();
    };
    try {
        runTask(client.get(url, options));
        ADD_FAILURE() << "the answer was taken";
    } catch (const HttpFailure& failure) {
        out.kind = failure.kind;
        out.error = std::current_exception();
    } catch (...) { out.error = std::current_exception(); }
    out.received = *received;
    return out;
}

} // namespace

TEST(AnswerCeiling, AnEndlessBodyIsRefusedAtTheCeiling) {
    TestHttpServer server;
    server.route("GET", "/endless", TestResponse::endless(QByteArray(64 * 1024, 'x')));
    server.route("GET", "/announced", TestResponse::text(QByteArray(300 * 1024, 'x')));
    TestResponse trickle = TestResponse::endless(QByteArray(16, 'x'));
    trickle.streamInterval = 20ms;
    server.route("GET", "/trickle", trickle);
    ASSERT_TRUE(server.listen());
    auto client = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
    constexpr qint64 kCeiling = 256 * 1024;

    const struct {
        const char* what;
        const char* path;
        bool offThread;
        std::chrono::milliseconds time;
        HttpFailureKind kind;
    } cases[] = {
        {"an endless body", "/endless", false, answer_ceiling::kListTime, HttpFailureKind::tooLarge},
        {"an endless body on the transfer thread", "/endless", true, answer_ceiling::kListTime,
         HttpFailureKind::tooLarge},
        {"a body announced past the ceiling", "/announced", true, answer_ceiling::kListTime, HttpFailureKind::tooLarge},
        {"a body that never ends under the ceiling", "/trickle", true, 400ms, HttpFailureKind::tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RequestOptions options = answer_ceiling::forList();
        options.maxBodyBytes = kCeiling;
        options.totalTimeout = c.time;
        options.offThread = c.offThread;
        options.rawFailure = true;
        const Refusal raw = refusalOf(*client, server.url(c.path), options);
        EXPECT_EQ(raw.kind, c.kind);
        EXPECT_LT(raw.received, 4 * kCeiling) << "read no further than about the ceiling";

        // Through the error step: the refusal itself, told as such.
        options.rawFailure = false;
        const Refusal shown = refusalOf(*client, server.url(c.path), options);
        ASSERT_TRUE(shown.error);
        EXPECT_EQ(failureKind(shown.error), FailureKind::oversizedAnswer);
        EXPECT_EQ(failureText(shown.error), S::of()->failureOversizedAnswer());
    }
    EXPECT_EQ(answer_ceiling::forList().maxBodyBytes, answer_ceiling::kListBytes);
    EXPECT_GT(answer_ceiling::kListBytes, qint64(10) * 48'000'000) << "ten times the largest real panel's list";
}

TEST(AnswerCeiling, EveryRequestHasASmallAnswersCeilingThatOnlyAWholeListRaises) {
    TestHttpServer server;
    server.route("GET", "/endless", TestResponse::endless(QByteArray(256 * 1024, 'x')));
    ASSERT_TRUE(server.listen());
    auto client = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});

    // A request that sets nothing (a category list, a guide row, a sign-in, a probe).
    RequestOptions plain;
    const Refusal raw = refusalOf(*client, server.url("/endless"), [] {
        RequestOptions options;
        options.rawFailure = true;
        return options;
    }());
    EXPECT_EQ(raw.kind, HttpFailureKind::tooLarge);
    EXPECT_LE(raw.received, RequestOptions::kSmallAnswerBytes + 4 * 1024 * 1024);
    const Refusal shown = refusalOf(*client, server.url("/endless"), plain);
    EXPECT_EQ(failureText(shown.error), S::of()->failureOversizedAnswer());

    EXPECT_EQ(answer_ceiling::forOther().maxBodyBytes, plain.maxBodyBytes);
    EXPECT_GT(answer_ceiling::forList().maxBodyBytes, plain.maxBodyBytes);
    ASSERT_TRUE(plain.totalTimeout);
    EXPECT_GT(answer_ceiling::forList().totalTimeout, plain.totalTimeout);
}

// A provider call keeps a small answer's ceiling unless it asks for a whole list: an answer of 17 MiB (past the
// small ceiling, far under a list's) is refused to an account check, a detail, a portal's handshake, and taken
// as a list.
TEST(AnswerCeiling, AProviderCallKeepsTheCeilingOfWhatItAsks) {
    const QByteArray padding(17 << 20, 'x');
    const QByteArray bigObject = R"({"user_info":{"auth":1},"token":"t","js":{"token":"t"},"pad":")" + padding + "\"}";
    const QByteArray bigList = R"([{"pad":")" + padding + "\"}]";
    const QByteArray bigPage = R"({"js":{"total_items":1,"data":[{"pad":")" + padding + "\"}]}}";
    TestHttpServer server;
    server.route("POST", "/server/login", TestResponse::json(R"({"token":"t"})"));
    server.setFallback([&](const RecordedRequest& r) {
        const QString action = r.query.queryItemValue("action");
        if (action == "get_all_channels") return TestResponse::json(bigPage);
        if (action == "get_live_streams" || r.path == "/server/get_channel_list") return TestResponse::json(bigList);
        return TestResponse::json(bigObject);
    });
    ASSERT_TRUE(server.listen());
    auto http = NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});

    XtreamProvider xtream(http, server.baseUrl(), {}, "korva", "s3cret");
    EXPECT_FALSE(runTask(xtream.authenticate()));
    EXPECT_TRUE(runTask(xtream.getVodInfo("1")).isEmpty());
    EXPECT_EQ(runTask(xtream.getLiveStreams()).size(), 1);

    StalkerProvider portal(http, server.baseUrl(), "00:1A:79:00:00:01");
    EXPECT_FALSE(runTask(portal.authenticate()));
    EXPECT_EQ(portal.refusal().reason(), SignInRefused::Reason::answerRefused);
    EXPECT_EQ(runTask(portal.getLiveStreams()).size(), 1);

    FastOgtProvider fastOgt(http, server.baseUrl(), "korva", "s3cret");
    ASSERT_TRUE(runTask(fastOgt.authenticate()));
    std::exception_ptr detail;
    try {
        runTask(fastOgt.getVodInfo("1"));
    } catch (...) { detail = std::current_exception(); }
    EXPECT_EQ(failureKind(detail), FailureKind::oversizedAnswer);
    EXPECT_EQ(runTask(fastOgt.getLiveStreams()).size(), 1);
}
