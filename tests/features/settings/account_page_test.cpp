/*
 * Tests the account page, first through its static rules and then as a whole against a local test
 * server. The rules turn form texts, exceptions and sync results into message keys or finished
 * messages, so they need no server. The page tests set the routes, open the page, act on it and
 * wait with settle() until it is idle before they check its state, its notices and what the server
 * received. Api, sync, store and server come from the base fixture.
 */
#include "core/sync/sync_fixture.h"

#include "core/errors/exceptions.h"
#include "features/settings/presentation/account_page.h"
#include "l10n/s.h"
#include "support/log_capture.h"
#include "support/signal_recorder.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

class AccountPageTest : public SyncTest {
protected:
    void SetUp() override {
        // The base goes first, since the page is given the api, sync and store that it prepares.
        SyncTest::SetUp();
        page = std::make_unique<AccountPage>();
        page->setDependencies({api, sync, std::make_shared<SecureStorage>(store)});
        QObject::connect(page.get(), &AccountPage::notice,
                         [this](const QString& text, bool success) { notices << (success ? "+" : "-") + text; });
    }
    void TearDown() override {
        // The page holds on to services of the base, so it is destroyed before the base takes them
        // down.
        page.reset();
        SyncTest::TearDown();
    }
    void settle() {
        // Waits for both flags, as signing in and syncing are tracked apart. A failed ASSERT here
        // leaves this helper only; the test itself goes on, already marked as failed.
        ASSERT_TRUE(spinUntil([&] { return !page->loading() && !page->syncing(); }));
    }

    std::unique_ptr<AccountPage> page;
    QStringList notices;
};

const QByteArray kTokens = R"({"data":{"accessToken":"acc-SECRET","refreshToken":"ref-SECRET","user":{"id":77}}})";

} // namespace

TEST(AccountRules, FieldsFollowTheirRules) {
    // An empty key means the text is valid. The address is trimmed first, so spaces alone count as
    // missing and spaces around a good address do no harm, while a space inside it or a one-letter
    // ending is refused.
    const std::pair<QString, QString> emails[] = {
        {"", "emailRequired"},
        {"    ", "emailRequired"},
        {"zoe.example.fr", "emailInvalid"},
        {"zoe@example.f", "emailInvalid"},
        {"zo e@example.fr", "emailInvalid"},
        {"  zoe+tv@ex-ample.fr ", ""},
    };
    for (const auto& [text, key] : emails) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(AccountPage::emailErrorKey(text), key);
    }
    // Six characters is the least allowed: five digits fail and six pass.
    const std::pair<QString, QString> passwords[] = {
        {"", "passwordRequired"}, {"12345", "passwordMinLength"}, {"123456", ""}, {"     ", "passwordMinLength"},
        {"      ", ""}, // not trimmed: six spaces are six characters
    };
    for (const auto& [text, key] : passwords) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(AccountPage::passwordErrorKey(text), key);
    }
}

TEST(AccountRules, EachFailureHasItsMessageInEachMode) {
    // Taking the error by its own type keeps that type inside the pointer; a parameter of a base
    // class would cut it down to the base.
    const auto e = [](auto error) { return std::make_exception_ptr(error); };
    // Only 404 and 409 read differently in the two modes. An AuthException is told apart by its
    // message, and a server error without a status gets the same text as a 503.
    const struct {
        std::exception_ptr error;
        const char* signIn;
        const char* registration;
    } cases[] = {
        {e(ServerException("x", 400)), "errorBadRequest", "errorBadRequest"},
        {e(ServerException("x", 404)), "errorNoAccount", "errorServiceUnavailable"},
        {e(ServerException("x", 409)), "errorEmailConflictLogin", "errorEmailConflictRegister"},
        {e(ServerException("x", 429)), "errorTooManyAttempts", "errorTooManyAttempts"},
        {e(ServerException("x", 503)), "errorGenericRetry", "errorGenericRetry"},
        {e(ServerException("x")), "errorGenericRetry", "errorGenericRetry"},
        {e(AuthException("Session expirée")), "errorSessionExpired", "errorSessionExpired"},
        {e(AuthException("Accès refusé")), "errorWrongCredentials", "errorWrongCredentials"},
        {e(NetworkException("down")), "errorNetworkConnection", "errorNetworkConnection"},
        {e(ServiceNotConfiguredException("x")), "errorServiceNotConfigured", "errorServiceNotConfigured"},
        {e(std::runtime_error("?")), "errorUnexpected", "errorUnexpected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signIn);
        EXPECT_EQ(AccountPage::friendlyErrorKey(c.error, true), c.signIn);
        EXPECT_EQ(AccountPage::friendlyErrorKey(c.error, false), c.registration);
    }
}

TEST(AccountRules, SyncNowReportsWhatCameBack) {
    const auto fr = lookupS("fr");
    const auto en = lookupS("en");
    // Three entries in the first list and two in the second are reported as one total of 5.
    SyncResult five{{{}, {}, {}}, {{}, {}}, SyncFailure::none};
    EXPECT_EQ(AccountPage::syncReport(five, *fr), std::make_pair(QString("5 éléments reçus"), true));
    EXPECT_EQ(AccountPage::syncReport(SyncResult{{{}}, {}, SyncFailure::none}, *en).first, "1 item received");
    // Nothing received is still a success as long as no failure is set.
    EXPECT_EQ(AccountPage::syncReport(SyncResult::empty(), *fr), std::make_pair(fr->allUpToDate(), true));
    EXPECT_EQ(AccountPage::syncReport(SyncResult{{}, {}, SyncFailure::failed}, *fr),
              std::make_pair(fr->syncFailed(), false));
    EXPECT_EQ(AccountPage::syncReport(SyncResult{{}, {}, SyncFailure::unreachable}, *fr),
              std::make_pair(fr->syncServerError(), false));
    // Each translation must keep the place for the number and write it with the digit 7, Arabic
    // included.
    for (const auto& language : {"fr", "en", "de", "es", "it", "pt", "nl", "tr", "ru", "ar", "ja", "zh"}) {
        SCOPED_TRACE(language);
        EXPECT_TRUE(lookupS(language)->itemsReceived(7).contains("7"));
    }
}

TEST_F(AccountPageTest, RegisterSyncAndSignOutWithoutLoggingSecrets) {
    server.route("POST", "/api/auth/register", TestResponse::json(kTokens));
    server.route("GET", "/api/users/me", TestResponse::json(R"({"data":{"email":"zoe@example.fr","username":"zoé"}})"));
    server.route("GET", "/api/sync/progress", TestResponse::json(R"({"items":[{},{},{}]})"));
    server.route("GET", "/api/sync/favorites", TestResponse::json(R"({"favorites":[{},{}]})"));
    server.route("POST", "/api/auth/logout", TestResponse::json("{}"));
    // Capturing starts before the page opens, so the check at the end covers sign-up, sync and
    // sign-out.
    LogCapture log;

    page->open();
    settle();
    EXPECT_FALSE(page->signedIn());
    // The page starts in sign-in mode, so one switch leads to registration.
    page->switchMode();
    page->submit("  zoe@example.fr ", "pass word", "   ");
    settle();
    const auto sent = QJsonDocument::fromJson(server.lastRequest("/api/auth/register")->body).object();
    // The address is trimmed, the password keeps its inner space, and a name made of blanks is
    // left out of the body.
    EXPECT_EQ(sent, (QJsonObject{{"email", "zoe@example.fr"}, {"password", "pass word"}}));
    EXPECT_TRUE(page->signedIn());
    // The username is preferred to the address, and its first letter is put in upper case for the
    // avatar.
    EXPECT_EQ(page->profileName(), "zoé");
    EXPECT_EQ(page->avatarLetter(), "Z");
    EXPECT_TRUE(sync->isPeriodicSyncActive());

    page->syncNow();
    settle();
    // The second notice adds up the three progress entries and the two favorites.
    EXPECT_EQ(notices, (QStringList{"+" + S::of()->accountCreated(), "+" + S::of()->itemsReceived(5)}));

    // Connected only now, so the count covers the sign-out and nothing before it.
    SignalRecorder cleared(page.get(), &AccountPage::fieldsCleared);
    page->signOut();
    settle();
    EXPECT_FALSE(page->signedIn());
    EXPECT_EQ(page->profileEmail(), "");
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(sync->isPeriodicSyncActive());
    EXPECT_FALSE(runTask(api->isAuthenticated()));
    for (const auto& line : log.lines()) {
        for (const char* secret : {"pass word", "acc-SECRET", "ref-SECRET"})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}

TEST_F(AccountPageTest, AFailureShowsItsMessageUntilTheModeChanges) {
    server.route("POST", "/api/auth/login", TestResponse::json(R"({"message":"nope"})", 404));
    page->open();
    settle();
    page->submit("zoe@example.fr", "123456", "");
    settle();
    // The same 404 would read as an unavailable service in registration mode, so the message
    // depends on the mode at the time.
    EXPECT_EQ(page->errorText(), S::of()->errorNoAccount());
    EXPECT_FALSE(page->signedIn());
    page->switchMode();
    EXPECT_EQ(page->errorText(), "");
    EXPECT_FALSE(page->signInMode());

    // A form that fails its rules sends nothing.
    page->submit("zoe@example.fr", "12345", "");
    // Checked without settling: a refused form never starts loading. The count is taken on the
    // register route because the page has just switched to that mode.
    EXPECT_FALSE(page->loading());
    EXPECT_EQ(server.requestCount("/api/auth/register"), 0);
}

TEST_F(AccountPageTest, AProfileThatCannotBeReadShowsTheStoredUserId) {
    signIn();
    // The stored id is what the name falls back on when the profile request answers 500. The user
    // stays signed in and the address stays empty.
    runTask(store->write(AccountTokens::kUserId, "77"));
    server.route("GET", "/api/users/me", TestResponse::withStatus(500));
    page->open();
    settle();
    EXPECT_TRUE(page->signedIn());
    EXPECT_EQ(page->profileName(), "77");
    EXPECT_EQ(page->profileEmail(), "");

    // Answers that come after the screen closed change nothing.
    server.route("POST", "/api/auth/logout", TestResponse::json("{}"));
    page->signOut();
    // Closing follows at once, before the sign-out's answer has been handled.
    page->close();
    // Waits on the api, because the closed page no longer follows the sign-out and its flags would
    // not show when it is done.
    ASSERT_TRUE(spinUntil([&] { return !runTask(api->isAuthenticated()); }));
    drainEvents();
    // Still true though the session is gone: the closed page keeps its last state.
    EXPECT_TRUE(page->signedIn());
}
