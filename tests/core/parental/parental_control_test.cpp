#include "core/parental/parental_control.h"

#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class ParentalControlTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { ParentalControl::resetForTests(); }

    // A new process: memory forgotten, the stores kept.
    void restart() {
        ParentalControl::resetForTests();
        ParentalControl::setIterationsForNewPins(1000);
        ParentalControl::attach(secure, prefs, clock);
        runTask(ParentalControl::load());
    }
    bool verify(const QString& pin) { return runTask(ParentalControl::verifyPIN(pin)); }
    void wrong(int times) {
        for (int i = 0; i < times; ++i) EXPECT_FALSE(verify("0000"));
    }

    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
};

TEST_F(ParentalControlTest, SetThenVerifyAndRestartLocksAgain) {
    runTask(ParentalControl::setPIN("1234"));
    EXPECT_TRUE(ParentalControl::isEnabled());
    EXPECT_TRUE(ParentalControl::isLocked());
    EXPECT_TRUE(ParentalControl::hasPin());
    // Stored with its parameters and salt, never the PIN or a bare hash.
    const QString record = secure->values.at(ParentalControl::kPinHashKey);
    EXPECT_TRUE(record.startsWith("pbkdf2-sha256$1000$")) << record.toStdString();
    EXPECT_FALSE(record.contains("1234"));

    EXPECT_TRUE(verify("1234"));
    EXPECT_FALSE(ParentalControl::isLocked());

    restart();
    EXPECT_TRUE(ParentalControl::hasPin());
    EXPECT_TRUE(ParentalControl::isLocked());
    EXPECT_FALSE(verify("4321"));
    EXPECT_TRUE(verify("1234"));
}

TEST_F(ParentalControlTest, EachPinGetsItsOwnSaltAndTheDefaultWorkFactorIsHigh) {
    ParentalControl::setIterationsForNewPins(ParentalControl::kDefaultIterations);
    runTask(ParentalControl::setPIN("1234"));
    const QString first = secure->values.at(ParentalControl::kPinHashKey);
    EXPECT_TRUE(first.startsWith("pbkdf2-sha256$200000$"));
    ParentalControl::setIterationsForNewPins(1000);
    runTask(ParentalControl::setPIN("1234"));
    EXPECT_NE(first.section('$', 2, 2), secure->values.at(ParentalControl::kPinHashKey).section('$', 2, 2));
}

TEST_F(ParentalControlTest, LockoutStepsOnTheClock) {
    runTask(ParentalControl::setPIN("1234"));
    wrong(4);
    EXPECT_EQ(ParentalControl::failedAttempts(), 4);
    EXPECT_FALSE(ParentalControl::isLockedOut());

    wrong(1); // 5th
    ASSERT_TRUE(ParentalControl::lockoutRemaining());
    EXPECT_EQ(*ParentalControl::lockoutRemaining(), 30s);
    EXPECT_FALSE(verify("1234")) << "right PIN refused during the lockout";
    EXPECT_EQ(ParentalControl::failedAttempts(), 5) << "a refused check is not counted";
    clock->advance(29s);
    EXPECT_FALSE(verify("1234"));
    clock->advance(1s);
    EXPECT_EQ(*ParentalControl::lockoutRemaining(), 0ms) << "exactly at the end";
    clock->advance(1ms);
    EXPECT_FALSE(ParentalControl::lockoutRemaining());
    EXPECT_TRUE(verify("1234"));
    EXPECT_EQ(ParentalControl::failedAttempts(), 0);

    struct Step {
        int attempt;
        std::chrono::seconds lockout;
    };
    const Step steps[] = {{5, 30s}, {6, 30s}, {9, 30s}, {10, 120s}, {14, 120s}, {15, 600s}, {16, 600s}};
    int done = 0;
    for (const auto& step : steps) {
        while (done < step.attempt) {
            if (auto left = ParentalControl::lockoutRemaining()) clock->advance(*left + 1ms);
            wrong(1);
            ++done;
        }
        ASSERT_TRUE(ParentalControl::lockoutRemaining()) << step.attempt;
        EXPECT_EQ(*ParentalControl::lockoutRemaining(), step.lockout) << step.attempt;
    }
}

TEST_F(ParentalControlTest, LockoutAndCountSurviveARestart) {
    runTask(ParentalControl::setPIN("1234"));
    wrong(5);
    clock->advance(10s);
    restart();
    EXPECT_EQ(ParentalControl::failedAttempts(), 5);
    ASSERT_TRUE(ParentalControl::lockoutRemaining());
    EXPECT_EQ(*ParentalControl::lockoutRemaining(), 20s);
    EXPECT_FALSE(verify("1234"));
    clock->advance(21s);
    wrong(1); // the count carried over: the 6th failure locks at once
    EXPECT_EQ(*ParentalControl::lockoutRemaining(), 30s);
    clock->advance(31s);
    EXPECT_TRUE(verify("1234"));
    EXPECT_EQ(secure->values.count(ParentalControl::kAttemptsKey), 0u);
    restart();
    EXPECT_EQ(ParentalControl::failedAttempts(), 0);
}

TEST_F(ParentalControlTest, ChildLockMatrix) {
    // {enabled, session unlocked before, child} -> locked
    struct Case {
        bool enabled;
        bool unlocked;
        bool child;
        bool locked;
    };
    const Case cases[] = {
        {false, false, false, false}, {false, false, true, true}, {true, false, false, true},
        {true, true, false, false},   {true, true, true, true},   {true, false, true, true},
    };
    for (const auto& c : cases) {
        restart();
        if (c.enabled) {
            runTask(ParentalControl::setPIN("1234"));
        } else {
            runTask(ParentalControl::disable());
        }
        if (c.unlocked) { ASSERT_TRUE(verify("1234")); }
        ParentalControl::setChildLock(c.child);
        EXPECT_EQ(ParentalControl::isLocked(), c.locked) << c.enabled << c.unlocked << c.child;
        if (c.child) {
            EXPECT_TRUE(verify("1234")) << "the right PIN is accepted";
            EXPECT_TRUE(ParentalControl::isLocked()) << "but the child lock holds";
            ParentalControl::setChildLock(false);
            EXPECT_EQ(ParentalControl::isLocked(), c.enabled) << "the session unlock ended with the child lock";
        }
    }
}

TEST_F(ParentalControlTest, DisableClearsPinAndCategories) {
    runTask(ParentalControl::setPIN("1234"));
    runTask(ParentalControl::setLockedCategories({"7", "12"}));
    EXPECT_EQ(ParentalControl::lockedCategoryIds(), QStringList({"7", "12"}));
    runTask(ParentalControl::disable());
    EXPECT_FALSE(ParentalControl::isLocked());
    EXPECT_FALSE(ParentalControl::hasPin());
    EXPECT_TRUE(ParentalControl::lockedCategoryIds().isEmpty());
    EXPECT_EQ(secure->values.count(ParentalControl::kPinHashKey), 0u);
    EXPECT_TRUE(verify("9999")) << "with parental control off any PIN passes";
}

TEST_F(ParentalControlTest, OldFormHashVerifiesOnceThenIsRewritten) {
    const QString old = ParentalControl::legacyHash("2580");
    EXPECT_EQ(old.size(), 64);
    secure->values[ParentalControl::kPinHashKey] = old;
    prefs->setBool(ParentalControl::kEnabledKey, true);
    restart();
    EXPECT_FALSE(verify("1111"));
    EXPECT_EQ(secure->values.at(ParentalControl::kPinHashKey), old);
    EXPECT_TRUE(verify("2580"));
    const QString upgraded = secure->values.at(ParentalControl::kPinHashKey);
    EXPECT_TRUE(upgraded.startsWith("pbkdf2-sha256$"));
    restart();
    EXPECT_TRUE(verify("2580"));
    EXPECT_FALSE(verify("1111"));
}

TEST_F(ParentalControlTest, FailsClosedWhenEnabledWithoutReadablePin) {
    runTask(ParentalControl::setPIN("1234"));
    secure->failing = true;
    restart();
    EXPECT_TRUE(ParentalControl::isEnabled());
    EXPECT_TRUE(ParentalControl::pinUnavailable());
    EXPECT_TRUE(ParentalControl::hasPin()) << "screens still ask for the PIN";
    EXPECT_FALSE(verify("1234"));
    EXPECT_TRUE(ParentalControl::isLocked());

    secure->failing = false;
    secure->values.erase(ParentalControl::kPinHashKey); // lost entry
    restart();
    EXPECT_FALSE(verify("1234"));
    EXPECT_EQ(ParentalControl::failedAttempts(), 0) << "refusals here are not counted";
}

TEST_F(ParentalControlTest, SetPinRefusesAStoreThatForgetsOnRestart) {
    secure->persistent = false;
    EXPECT_THROW(runTask(ParentalControl::setPIN("1234")), ParentalPinException);
    EXPECT_FALSE(ParentalControl::isEnabled());
    EXPECT_FALSE(ParentalControl::hasPin());
    EXPECT_TRUE(secure->values.empty());
}

TEST_F(ParentalControlTest, LockSessionAndSetPinKeepTheUnlockRules) {
    runTask(ParentalControl::setPIN("1234"));
    ASSERT_TRUE(verify("1234"));
    runTask(ParentalControl::setPIN("5678")); // a new PIN leaves the unlocked session alone
    EXPECT_FALSE(ParentalControl::isLocked());
    ParentalControl::lockSession();
    EXPECT_TRUE(ParentalControl::isLocked());
    EXPECT_FALSE(verify("1234"));
    EXPECT_TRUE(verify("5678"));
}

} // namespace
