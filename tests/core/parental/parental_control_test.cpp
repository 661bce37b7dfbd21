#include "core/parental/parental_control.h"
#include "core/parental/excluded_categories.h"

#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class ParentalControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs->setInt("active_profile_id", 1);
        restart();
    }

    // A new process: memory forgotten, the stores kept.
    void restart() {
        parental = std::make_unique<ParentalControl>(secure, prefs, clock);
        parental->setIterationsForNewPins(1000);
        runTask(parental->load());
    }
    bool verify(const QString& pin) { return runTask(parental->verifyPIN(pin)); }
    void wrong(int times) {
        for (int i = 0; i < times; ++i) EXPECT_FALSE(verify("0000"));
    }

    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<ParentalControl> parental;
};

TEST_F(ParentalControlTest, SetThenVerifyAndRestartLocksAgain) {
    runTask(parental->setPIN("1234"));
    EXPECT_TRUE(parental->isEnabled());
    EXPECT_TRUE(parental->isLocked());
    EXPECT_TRUE(parental->hasPin());
    // Stored with its parameters and salt, never the PIN or a bare hash.
    const QString record = secure->values.at(ParentalControl::kPinHashKey);
    EXPECT_TRUE(record.startsWith("pbkdf2-sha256$1000$")) << record.toStdString();
    EXPECT_FALSE(record.contains("1234"));

    EXPECT_TRUE(verify("1234"));
    EXPECT_FALSE(parental->isLocked());

    restart();
    EXPECT_TRUE(parental->hasPin());
    EXPECT_TRUE(parental->isLocked());
    EXPECT_FALSE(verify("4321"));
    EXPECT_TRUE(verify("1234"));
}

TEST_F(ParentalControlTest, EachPinGetsItsOwnSaltAndTheDefaultWorkFactorIsHigh) {
    parental->setIterationsForNewPins(ParentalControl::kDefaultIterations);
    runTask(parental->setPIN("1234"));
    const QString first = secure->values.at(ParentalControl::kPinHashKey);
    EXPECT_TRUE(first.startsWith("pbkdf2-sha256$200000$"));
    parental->setIterationsForNewPins(1000);
    runTask(parental->setPIN("1234"));
    EXPECT_NE(first.section('$', 2, 2), secure->values.at(ParentalControl::kPinHashKey).section('$', 2, 2));
}

TEST_F(ParentalControlTest, LockoutStepsOnTheClock) {
    runTask(parental->setPIN("1234"));
    wrong(4);
    EXPECT_EQ(parental->failedAttempts(), 4);
    EXPECT_FALSE(parental->isLockedOut());

    wrong(1); // 5th
    ASSERT_TRUE(parental->lockoutRemaining());
    EXPECT_EQ(*parental->lockoutRemaining(), 30s);
    EXPECT_FALSE(verify("1234")) << "right PIN refused during the lockout";
    EXPECT_EQ(parental->failedAttempts(), 5) << "a refused check is not counted";
    clock->advance(29s);
    EXPECT_FALSE(verify("1234"));
    clock->advance(1s);
    EXPECT_EQ(*parental->lockoutRemaining(), 0ms) << "exactly at the end";
    clock->advance(1ms);
    EXPECT_FALSE(parental->lockoutRemaining());
    EXPECT_TRUE(verify("1234"));
    EXPECT_EQ(parental->failedAttempts(), 0);

    struct Step {
        int attempt;
        std::chrono::seconds lockout;
    };
    const Step steps[] = {{5, 30s}, {6, 30s}, {9, 30s}, {10, 120s}, {14, 120s}, {15, 600s}, {16, 600s}};
    int done = 0;
    for (const auto& step : steps) {
        while (done < step.attempt) {
            if (auto left = parental->lockoutRemaining()) clock->advance(*left + 1ms);
            wrong(1);
            ++done;
        }
        ASSERT_TRUE(parental->lockoutRemaining()) << step.attempt;
        EXPECT_EQ(*parental->lockoutRemaining(), step.lockout) << step.attempt;
    }
}

TEST_F(ParentalControlTest, LockoutAndCountSurviveARestart) {
    runTask(parental->setPIN("1234"));
    wrong(5);
    clock->advance(10s);
    restart();
    EXPECT_EQ(parental->failedAttempts(), 5);
    ASSERT_TRUE(parental->lockoutRemaining());
    EXPECT_EQ(*parental->lockoutRemaining(), 20s);
    EXPECT_FALSE(verify("1234"));
    clock->advance(21s);
    wrong(1); // the count carried over: the 6th failure locks at once
    EXPECT_EQ(*parental->lockoutRemaining(), 30s);
    clock->advance(31s);
    EXPECT_TRUE(verify("1234"));
    EXPECT_EQ(secure->values.count(ParentalControl::kAttemptsKey), 0u);
    restart();
    EXPECT_EQ(parental->failedAttempts(), 0);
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
            runTask(parental->setPIN("1234"));
        } else {
            runTask(parental->disable());
        }
        if (c.unlocked) { ASSERT_TRUE(verify("1234")); }
        parental->setChildLock(c.child);
        EXPECT_EQ(parental->isLocked(), c.locked) << c.enabled << c.unlocked << c.child;
        if (c.child) {
            EXPECT_TRUE(verify("1234")) << "the right PIN is accepted";
            EXPECT_TRUE(parental->isLocked()) << "but the child lock holds";
            parental->setChildLock(false);
            EXPECT_EQ(parental->isLocked(), c.enabled) << "the session unlock ended with the child lock";
        }
    }
}

TEST_F(ParentalControlTest, DisableClearsPinAndCategories) {
    runTask(parental->setPIN("1234"));
    runTask(parental->setLockedCategories({"7", "12"}));
    EXPECT_EQ(parental->lockedCategoryIds(), QStringList({"7", "12"}));
    prefs->setInt("active_profile_id", 2);
    runTask(parental->setLockedCategories({"3"}));
    runTask(parental->disable());
    EXPECT_FALSE(parental->isLocked());
    EXPECT_FALSE(parental->hasPin());
    EXPECT_TRUE(parental->lockedCategoryIds().isEmpty());
    EXPECT_FALSE(prefs->contains(ParentalControl::lockedCategoriesKey(1))) << "every profile's locks go with the PIN";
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
    runTask(parental->setPIN("1234"));
    secure->failing = true;
    restart();
    EXPECT_TRUE(parental->isEnabled());
    EXPECT_TRUE(parental->pinUnavailable());
    EXPECT_TRUE(parental->hasPin()) << "screens still ask for the PIN";
    EXPECT_FALSE(verify("1234"));
    EXPECT_TRUE(parental->isLocked());

    secure->failing = false;
    secure->values.erase(ParentalControl::kPinHashKey); // lost entry
    restart();
    EXPECT_FALSE(verify("1234"));
    EXPECT_EQ(parental->failedAttempts(), 0) << "refusals here are not counted";
}

TEST_F(ParentalControlTest, SetPinRefusesAStoreThatForgetsOnRestart) {
    secure->persistent = false;
    EXPECT_THROW(runTask(parental->setPIN("1234")), ParentalPinException);
    EXPECT_FALSE(parental->isEnabled());
    EXPECT_FALSE(parental->hasPin());
    EXPECT_TRUE(secure->values.empty());
}

TEST_F(ParentalControlTest, LockSessionAndSetPinKeepTheUnlockRules) {
    runTask(parental->setPIN("1234"));
    ASSERT_TRUE(verify("1234"));
    runTask(parental->setPIN("5678")); // a new PIN leaves the unlocked session alone
    EXPECT_FALSE(parental->isLocked());
    parental->lockSession();
    EXPECT_TRUE(parental->isLocked());
    EXPECT_FALSE(verify("1234"));
    EXPECT_TRUE(verify("5678"));
}

} // namespace

// Category ids are each provider's own: profile 2's category "5" is no relation of profile 1's. What the screens
// leave out is the active profile's locks alone, and a deleted profile's go with it.
TEST_F(ParentalControlTest, EachProfileLocksItsOwnCategories) {
    runTask(parental->setPIN("1234"));
    const auto lockedNow = [&] { return ExcludedCategories::current(*prefs, parental.get()).locked(); };
    runTask(parental->setLockedCategories({"5", "7"}));
    prefs->setInt("active_profile_id", 2);
    EXPECT_TRUE(lockedNow().isEmpty()) << "profile 1's 5 and 7 lock nothing here";
    runTask(parental->setLockedCategories({"7", "9"}));
    EXPECT_EQ(lockedNow(), (QSet<QString>{"7", "9"}));
    prefs->setInt("active_profile_id", 1);
    EXPECT_EQ(lockedNow(), (QSet<QString>{"5", "7"}));

    restart();
    EXPECT_EQ(parental->lockedCategoryIds(), QStringList({"5", "7"}));

    // No profile: nothing of any profile is named, and nothing can be locked for categories no profile owns.
    prefs->remove("active_profile_id");
    EXPECT_TRUE(parental->lockedCategoryIds().isEmpty());
    EXPECT_THROW(runTask(parental->setLockedCategories({"5"})), std::runtime_error);

    ASSERT_TRUE(ParentalControl::forgetProfile(*prefs, 1));
    EXPECT_FALSE(prefs->contains(ParentalControl::lockedCategoriesKey(1)));
    prefs->setInt("active_profile_id", 2);
    EXPECT_EQ(parental->lockedCategoryIds(), QStringList({"7", "9"}));
}

// An installation from before locks were a profile's: its one list goes to the profile active at the first start,
// once; without one it waits for a start that has one rather than unlocking anything.
TEST(ParentalLocksMove, TheInstallationListGoesToTheActiveProfileOnce) {
    const struct {
        const char* what;
        std::optional<int> active;
        std::optional<QStringList> own; // profile 2's, already there
        QStringList expected;           // profile 2's afterwards
        bool oldLeft;
    } cases[] = {
        {"to the active profile", 2, std::nullopt, {"1", "4"}, false},
        {"its own list is kept", 2, QStringList{"8"}, {"8"}, false},
        {"no active profile yet", std::nullopt, std::nullopt, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesStore prefs;
        prefs.setStringList("parental_locked_categories", {"1", "4"});
        if (c.active) prefs.setInt("active_profile_id", *c.active);
        if (c.own) prefs.setStringList(ParentalControl::lockedCategoriesKey(2), *c.own);
        ASSERT_TRUE(ParentalControl::adoptInstallationLocks(prefs));
        EXPECT_EQ(prefs.getStringList(ParentalControl::lockedCategoriesKey(2)).value_or(QStringList{}), c.expected);
        EXPECT_TRUE(prefs.getStringList(ParentalControl::lockedCategoriesKey(1)).value_or(QStringList{}).isEmpty());
        EXPECT_EQ(prefs.contains("parental_locked_categories"), c.oldLeft);
        // A later start moves nothing more and keeps the user's later choice.
        if (c.active) {
            prefs.setStringList(ParentalControl::lockedCategoriesKey(2), {"9"});
            prefs.setStringList("parental_locked_categories", {"1"});
            ASSERT_TRUE(ParentalControl::adoptInstallationLocks(prefs));
            EXPECT_EQ(prefs.getStringList(ParentalControl::lockedCategoriesKey(2)), QStringList{"9"});
        }
    }
}
