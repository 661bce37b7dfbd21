// A provider that keeps sending is refused at the answer's ceiling, in bytes or in time, on the caller's
// thread as on the transfer thread, and the screens say so in the user's words.

#include "core/catalogue/answer_ceiling.h"
#include "core/errors/failure_text.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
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

Refusal refusalOf(HttpClient& client, const QUrl& url, RequestOptions options) {
    Refusal out;
    auto received = std::make_shared<std::atomic<qint64>>(0);
    options.onProgress = [received](qint64 done, qint64) { *received = done; };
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
