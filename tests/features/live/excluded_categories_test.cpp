#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/parental/parental_lock_signal.h"
#include "platform/preferences_store.h"

#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ExcludedCategoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParentalControl::resetForTests();
        ParentalControl::setIterationsForNewPins(1000);
        ParentalControl::attach(secure, prefs, std::make_shared<FakeClock>());
    }
    void TearDown() override { ParentalControl::resetForTests(); }

    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
};

QSet<QString> set(std::initializer_list<QString> ids) { return QSet<QString>(ids); }

TEST_F(ExcludedCategoriesTest, LockedIdsCountOnlyWhileLockedExceptForSearch) {
    EXPECT_TRUE(ExcludedCategories::current(*prefs).all().isEmpty());

    prefs->setStringList("hidden_category_ids", {"h1", "h2"});
    runTask(ParentalControl::setLockedCategories({"l1", "h2"}));
    runTask(ParentalControl::setPIN("1234"));
    ASSERT_TRUE(ParentalControl::isLocked());
    const ExcludedCategories locked = ExcludedCategories::current(*prefs);
    EXPECT_EQ(locked.hidden(), set({"h1", "h2"}));
    EXPECT_EQ(locked.locked(), set({"l1", "h2"}));
    EXPECT_EQ(locked.all(), set({"h1", "h2", "l1"}));

    ASSERT_TRUE(runTask(ParentalControl::verifyPIN("1234")));
    const ExcludedCategories unlocked = ExcludedCategories::current(*prefs);
    EXPECT_TRUE(unlocked.locked().isEmpty());
    EXPECT_EQ(unlocked.all(), set({"h1", "h2"}));
    EXPECT_EQ(ExcludedCategories::forSearch(*prefs).all(), set({"h1", "h2", "l1"}));
}

TEST_F(ExcludedCategoriesTest, EveryChangeOfTheLockSignals) {
    int fired = 0;
    QObject listener;
    QObject::connect(&ParentalControl::lockSignal(), &ParentalLockSignal::changed, &listener, [&] { ++fired; });
    struct Step {
        const char* what;
        std::function<void()> change;
        int fired;
    };
    const Step steps[] = {
        {"locked categories", [] { runTask(ParentalControl::setLockedCategories({"a"})); }, 1},
        {"the same locked categories", [] { runTask(ParentalControl::setLockedCategories({"a"})); }, 0},
        {"a PIN locks", [] { runTask(ParentalControl::setPIN("1234")); }, 1},
        {"a wrong PIN", [] { runTask(ParentalControl::verifyPIN("0000")); }, 0},
        {"the PIN unlocks", [] { runTask(ParentalControl::verifyPIN("1234")); }, 1},
        {"the session locks", [] { ParentalControl::lockSession(); }, 1},
        {"locked again", [] { ParentalControl::lockSession(); }, 0},
        {"unlocked again", [] { runTask(ParentalControl::verifyPIN("1234")); }, 1},
        {"a child profile forces the lock", [] { ParentalControl::setChildLock(true); }, 1},
        {"the forcing ends", [] { ParentalControl::setChildLock(false); }, 0}, // still locked until a PIN
        {"disabled", [] { runTask(ParentalControl::disable()); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        fired = 0;
        step.change();
        EXPECT_EQ(fired, step.fired);
    }
}

} // namespace
