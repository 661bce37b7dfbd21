/*
 * Checks two secret stores, one that lives in memory and one over a keychain, running each
 * coroutine to its end before the next assertion. The keychain is a scripted backend that takes
 * one error code per call from a queue, so a test picks the call that fails. The tests then tell
 * three outcomes apart: normal work, a lasting fall back to memory, and an exception that carries
 * the code.
 */
#include "platform/keychain_secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A keychain whose answers the test scripts, one error code per call (0 = works).
class ScriptedKeychain final : public KeychainBackend {
public:
    explicit ScriptedKeychain(std::deque<int> errors) : errors_(std::move(errors)) {}
    int calls = 0;

    QCoro::Task<Result> read(QString key) override {
        const int e = next();
        if (e) co_return Result{e, "scripted failure", {}};
        // A missing key is reported as an error code, not as an empty value; the store has to turn
        // it into nullopt.
        if (!values_.count(key)) co_return Result{KeychainSecureStore::kEntryNotFound, "not found", {}};
        co_return Result{0, {}, values_[key]};
    }
    QCoro::Task<Result> write(QString key, QString value) override {
        const int e = next();
        // A failed write leaves the map as it was, so a value read back afterwards cannot have
        // come from here.
        if (!e) values_[key] = value;
        co_return Result{e, e ? "scripted failure" : QString(), {}};
    }
    QCoro::Task<Result> remove(QString key) override {
        const int e = next();
        if (!e) values_.erase(key);
        co_return Result{e, e ? "scripted failure" : QString(), {}};
    }

private:
    int next() {
        ++calls;
        // An exhausted script means success: {4} fails the first call and lets the later ones
        // work.
        if (errors_.empty()) return 0;
        const int e = errors_.front();
        errors_.pop_front();
        return e;
    }
    std::deque<int> errors_;
    std::map<QString, QString> values_;
};

} // namespace

TEST(MemorySecureStore, RoundTripAndFailures) {
    MemorySecureStore store;
    runTask(store.write("profile_1_password", "s3cret"));
    EXPECT_EQ(runTask(store.read("profile_1_password")), QString("s3cret"));
    runTask(store.remove("profile_1_password"));
    EXPECT_EQ(runTask(store.read("profile_1_password")), std::nullopt);
    EXPECT_FALSE(store.isPersistent());
    store.setFailing(true);
    // In failing mode even a key that was never written throws, where it would otherwise give
    // nullopt.
    EXPECT_THROW(runTask(store.read("x")), SecureStoreException);
}

TEST(KeychainSecureStore, WorkingKeychainIsPersistent) {
    auto backend = std::make_unique<ScriptedKeychain>(std::deque<int>{});
    KeychainSecureStore store("Korvalune", std::move(backend));
    EXPECT_EQ(runTask(store.read("missing")), std::nullopt);
    runTask(store.write("k", "v"));
    EXPECT_EQ(runTask(store.read("k")), QString("v"));
    runTask(store.remove("k"));
    runTask(store.remove("k")); // nothing to delete is not an error
    EXPECT_TRUE(store.isPersistent());
}

TEST(KeychainSecureStore, NoKeychainFallsBackToMemoryOnce) {
    for (const int code : {KeychainSecureStore::kNoBackendAvailable, KeychainSecureStore::kOtherError}) {
        auto backend = std::make_unique<ScriptedKeychain>(std::deque<int>{code});
        // Taken before the move, which empties the unique_ptr; it stays valid as long as the store
        // keeps the backend.
        auto* keychain = backend.get();
        KeychainSecureStore store("Korvalune", std::move(backend));
        LogCapture log;
        runTask(store.write("profile_7_password", "hunter2"));
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(runTask(store.read("profile_7_password")), QString("hunter2"));
        runTask(store.write("account_token", "t0ken"));
        runTask(store.remove("account_token"));
        EXPECT_EQ(runTask(store.read("account_token")), std::nullopt);
        // Of the five store operations above, only the first write reached the keychain, and it
        // used up the script.
        EXPECT_EQ(keychain->calls, 1); // the keychain is not asked again during the run
        EXPECT_EQ(log.count("[SECURITY] "), 1);
        for (const auto& line : log.lines()) {
            EXPECT_FALSE(line.contains("hunter2"));
            EXPECT_FALSE(line.contains("t0ken"));
        }
    }
}

TEST(KeychainSecureStore, OtherErrorsAreReportedNotHidden) {
    auto backend = std::make_unique<ScriptedKeychain>(std::deque<int>{4 /* access denied */});
    KeychainSecureStore store("Korvalune", std::move(backend));
    try {
        runTask(store.write("k", "v"));
        // Reached only if the write returned normally, which would mean the refusal had been
        // hidden.
        FAIL() << "no error";
    } catch (const SecureStoreException& e) {
        EXPECT_EQ(e.code(), 4);
        EXPECT_FALSE(QString(e.what()).contains("v\""));
    }
    EXPECT_TRUE(store.isPersistent());
}
