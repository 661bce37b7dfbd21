/*
 * Checks which category ids are left out of lists and searches, and when the parental lock
 * announces a change. Hidden ids come from the preferences and locked ids from the parental
 * control; ExcludedCategories joins both into one set. The fixture keeps the two on the same
 * preferences store, and the tests move the lock with a PIN, a session lock and a child profile.
 */
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "platform/preferences_store.h"

#include "support/fake_clock.h"
#include "support/hidden_ids.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ExcludedCategoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Locks, like hidden categories, are a profile's.
        prefs->setInt("active_profile_id", 1);
        // Set before any test chooses a PIN, as it applies to PINs set from then on.
        parental->setIterationsForNewPins(1000);
    }

    // The order matters: the parental control is built from the two stores, so they have to be
    // initialised before it.
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental =
        std::make_shared<ParentalControl>(secure, prefs, std::make_shared<FakeClock>());
};

// Names the set type, so a braced list can be compared inside EXPECT_EQ; the parentheses also keep
// its commas from splitting the macro's arguments.
QSet<QString> set(std::initializer_list<QString> ids) { return QSet<QString>(ids); }

TEST_F(ExcludedCategoriesTest, LockedIdsCountOnlyWhileLockedExceptForSearch) {
    EXPECT_TRUE(ExcludedCategories::current(*prefs, parental.get()).all().isEmpty());

    // h2 is both hidden and locked: it appears in each list but once in the union, so two and two
    // ids give three.
    hideCategories(*prefs, {"h1", "h2"});
    runTask(parental->setLockedCategories({"l1", "h2"}));
    runTask(parental->setPIN("1234"));
    ASSERT_TRUE(parental->isLocked());
    const ExcludedCategories locked = ExcludedCategories::current(*prefs, parental.get());
    EXPECT_EQ(locked.hidden(), set({"h1", "h2"}));
    EXPECT_EQ(locked.locked(), set({"l1", "h2"}));
    EXPECT_EQ(locked.all(), set({"h1", "h2", "l1"}));

    // The right PIN drops l1 from the current exclusions, while h2 stays out because it is also
    // hidden. A search still leaves l1 out after the unlocking.
    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    const ExcludedCategories unlocked = ExcludedCategories::current(*prefs, parental.get());
    EXPECT_TRUE(unlocked.locked().isEmpty());
    EXPECT_EQ(unlocked.all(), set({"h1", "h2"}));
    EXPECT_EQ(ExcludedCategories::forSearch(*prefs, parental.get()).all(), set({"h1", "h2", "l1"}));

    // Without parental control only the hidden ids are left out, wherever the list is read.
    EXPECT_EQ(ExcludedCategories::current(*prefs, nullptr).all(), set({"h1", "h2"}));
    EXPECT_EQ(ExcludedCategories::forSearch(*prefs, nullptr).all(), set({"h1", "h2"}));
}

TEST_F(ExcludedCategoriesTest, EveryChangeOfTheLockSignals) {
    int fired = 0;
    QObject listener;
    // The listener is the connection's context: it is destroyed before the counter, which cuts the
    // connection while the captured reference is still valid.
    QObject::connect(parental.get(), &ParentalControl::lockChanged, &listener, [&] { ++fired; });
    struct Step {
        const char* what;
        std::function<void()> change;
        int fired;
    };
    // The steps form one sequence, each starting from the lock state the one before left, so they
    // cannot be reordered or run alone. A step that leaves the state as it was, such as a second
    // session lock, expects 0 signals.
    const Step steps[] = {
        {"locked categories", [this] { runTask(parental->setLockedCategories({"a"})); }, 1},
        {"the same locked categories", [this] { runTask(parental->setLockedCategories({"a"})); }, 0},
        {"a PIN locks", [this] { runTask(parental->setPIN("1234")); }, 1},
        {"a wrong PIN", [this] { runTask(parental->verifyPIN("0000")); }, 0},
        {"the PIN unlocks", [this] { runTask(parental->verifyPIN("1234")); }, 1},
        {"the session locks", [this] { parental->lockSession(); }, 1},
        {"locked again", [this] { parental->lockSession(); }, 0},
        {"unlocked again", [this] { runTask(parental->verifyPIN("1234")); }, 1},
        {"a child profile forces the lock", [this] { parental->setChildLock(true); }, 1},
        {"the forcing ends", [this] { parental->setChildLock(false); }, 0}, // still locked until a PIN
        {"disabled", [this] { runTask(parental->disable()); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Zeroed before each change, so the expected number is that step's own and not a running
        // total.
        fired = 0;
        step.change();
        EXPECT_EQ(fired, step.fired);
    }
}

} // namespace
