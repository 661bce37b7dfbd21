/*
 * Checks when UpdateService asks the server for a newer version and which answers become an offer.
 * checkForUpdate first compares the stored time mark with the clock, then sends the request,
 * records the new mark and reads the answer. Because the mark blocks a second check within four
 * hours, tests that ask repeatedly have to remove or reset it in between. The last test stands
 * apart and checks that PreferencesStore keeps such marks through its file.
 */
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "core/services/update_service.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Needs neither database nor sync, so it builds its own client. The secret store stays empty,
// which means the checks run without a signed-in account.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The port is known once the server listens, so this precedes the host setting below.
        ASSERT_TRUE(server.listenTls(TestTls::material()));
        DeploymentConfig config;
        config.accountHost = "127.0.0.1:" + QString::number(server.port());
        HttpClientOptions transport;
        transport.clock = clock;
        transport.extraCaCertificates = {TestTls::material().caCertificate};
        api = std::make_shared<ApiClient>(std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>()),
                                          config, transport);
        updates = std::make_shared<UpdateService>(api, preferences, clock);
    }
    void answer(const QByteArray& body, int status = 200) {
        server.route("GET", "/api/updates/check", TestResponse::json(body, status));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    TestHttpServer server;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<UpdateService> updates;
};

} // namespace

TEST_F(UpdateTest, ChecksAtMostEveryFourHoursAndMarksEveryAnswer) {
    answer(R"({"data":{"updateAvailable":false}})");
    const qint64 now = clock->nowMs();
    struct Case {
        const char* name;
        std::optional<qint64> mark;
        bool asks;
    };
    // The limit is 4 × 3600 × 1000 = 14,400,000 ms and counts as reached when exactly equal; one
    // millisecond less sends no request. A mark 60,000 ms in the future gives a negative age,
    // which is below the limit too.
    const Case cases[] = {
        {"first run", std::nullopt, true},
        {"exactly 4 hours", now - 14'400'000, true},
        {"one ms short", now - 14'399'999, false},
        {"clock went back", now + 60'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests from the case before would otherwise be counted and returned by lastRequest.
        server.clearRequests();
        preferences->remove("update_last_check");
        if (c.mark) preferences->setInt64("update_last_check", *c.mark);
        EXPECT_EQ(runTask(updates->checkForUpdate()), std::nullopt);
        EXPECT_EQ(server.requestCount("/api/updates/check"), c.asks ? 1 : 0);
        // After a request the mark is the present time, even though the answer offered no update.
        // Without one it keeps its former value, or stays absent.
        EXPECT_EQ(preferences->getInt64("update_last_check"), c.asks ? std::optional<qint64>(now) : c.mark);
        // Empty in the cases that send no request, so the query is checked where there is one.
        if (const auto request = server.lastRequest("/api/updates/check")) {
            EXPECT_EQ(request->query.queryItemValue("version"), KRV_APP_VERSION);
            EXPECT_EQ(request->query.queryItemValue("platform"), ApiClient::platformName());
        }
    }
#ifndef Q_OS_WIN
    EXPECT_EQ(ApiClient::platformName(), "linux");
#endif

    // A failed request leaves the mark, so the next start asks again.
    preferences->setInt64("update_last_check", 7);
    answer(R"({"message":"down"})", 503);
    EXPECT_EQ(runTask(updates->checkForUpdate()), std::nullopt);
    EXPECT_EQ(preferences->getInt64("update_last_check"), 7);
}

TEST_F(UpdateTest, TheAnswerGivesAnOfferOnlyWhenAvailableWellTypedAndNotDismissed) {
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QString> dismissed;
        std::optional<UpdateInfo> offer;
    };
    // An update must be announced with a real boolean true; null or the text true gives no offer.
    // A wrong type in the version, notes or force key drops the whole offer, even if the rest is
    // usable. A dismissed version is held back unless forceUpdate is set, as with 2.8.0 in both
    // rows.
    const Case cases[] = {
        {"offered",
         R"({"updateAvailable":true,"latestVersion":"2.8.0","downloadUrl":"https://x"})",
         {},
         UpdateInfo{"2.8.0", false}},
        {"false", R"({"updateAvailable":false,"latestVersion":"2.8.0"})", {}, std::nullopt},
        {"absent", R"({"latestVersion":"2.8.0"})", {}, std::nullopt},
        {"null", R"({"updateAvailable":null,"latestVersion":"2.8.0"})", {}, std::nullopt},
        {"text in the bool key", R"({"updateAvailable":"true","latestVersion":"2.8.0"})", {}, std::nullopt},
        {"no version", R"({"updateAvailable":true})", {}, UpdateInfo{"", false}},
        {"no version, empty dismissed", R"({"updateAvailable":true})", QString(""), std::nullopt},
        {"dismissed", R"({"updateAvailable":true,"latestVersion":"2.8.0"})", QString("2.8.0"), std::nullopt},
        {"forced past the dismissed", R"({"updateAvailable":true,"latestVersion":"2.8.0","forceUpdate":true})",
         QString("2.8.0"), UpdateInfo{"2.8.0", true}},
        {"number as version", R"({"updateAvailable":true,"latestVersion":3})", {}, std::nullopt},
        {"number as notes", R"({"updateAvailable":true,"latestVersion":"2.8.0","releaseNotes":1})", {}, std::nullopt},
        {"text as force", R"({"updateAvailable":true,"latestVersion":"2.8.0","forceUpdate":"yes"})", {}, std::nullopt},
        {"empty body", "", {}, std::nullopt},
        {"html body", "<html>oops</html>", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so the mark left by the case before would be 0 ms old and
        // suppress this request.
        preferences->remove("update_last_check");
        preferences->remove("update_dismissed_version");
        if (c.dismissed) preferences->setString("update_dismissed_version", *c.dismissed);
        server.route("GET", "/api/updates/check", TestResponse::text(c.body, 200, "application/json"));
        EXPECT_EQ(runTask(updates->checkForUpdate()), c.offer);
        // An answer that can't be used still counts as a check, unlike the 503 in the test above.
        EXPECT_EQ(preferences->getInt64("update_last_check"), clock->nowMs());
    }
}

TEST(PreferencesInt64, MillisecondMarksSurviveTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.json");
    {
        // This scope ends the first store before the second opens the same path, so the values
        // read below come from the file.
        PreferencesStore store(path);
        // Far above the 32-bit limit of 2,147,483,647, with final digits that would reveal
        // rounding to seconds.
        store.setInt64("big", 1'767'614'400'123);
        store.setInt64("small", 5);
    }
    PreferencesStore again(path);
    EXPECT_EQ(again.getInt64("big"), 1'767'614'400'123);
    // A value written with setInt64 can also be read through getInt when it is small enough.
    EXPECT_EQ(again.getInt("small"), 5);
}
