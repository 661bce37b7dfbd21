/*
 * Checks how the active viewer steers the genre preferences and the parental lock. The tests hand
 * a SubProfile to setActive on a service that shares one ParentalControl with the fixture, then
 * read the lock from that control. Secrets stay in memory, behind a store that calls itself
 * persistent.
 */
#include "core/sub_profile/sub_profile_service.h"

#include "core/parental/parental_control.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

// Claims persistence although its values last no longer than the object. Reads look in the map
// directly, so an absent key gives nullopt rather than an empty text.
class PersistentStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return inner.values().count(key) ? std::optional<QString>(inner.values().at(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override { co_await inner.write(key, value); }
    QCoro::Task<> remove(QString key) override { co_await inner.remove(key); }
    bool isPersistent() const override { return true; }
    MemorySecureStore inner;
};

class SubProfileServiceTest : public ::testing::Test {
protected:
    void SetUp() override { parental->setIterationsForNewPins(1000); }
    static SubProfile viewer(qint64 id, bool child) {
        SubProfile p;
        p.id = id;
        p.profileId = 1;
        p.name = child ? "Léa" : "Marc";
        p.isChild = child;
        return p;
    }
    // Declaration order matters: parental is built from prefs, and service from parental.
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental =
        std::make_shared<ParentalControl>(std::make_shared<PersistentStore>(), prefs);
    SubProfileService service{parental};
};

TEST_F(SubProfileServiceTest, EmptyServiceHasNoGenresAndNoId) {
    EXPECT_FALSE(service.activeSubProfileId());
    EXPECT_TRUE(service.genrePreferences().isEmpty());
    auto p = viewer(3, false);
    p.genrePreferences = {"kids", "action"};
    int changes = 0;
    QObject::connect(&service, &SubProfileService::changed, [&] { ++changes; });
    service.setActive(p);
    EXPECT_EQ(service.activeSubProfileId(), 3);
    EXPECT_EQ(service.genrePreferences(), QStringList({"kids", "action"}));
    service.clear();
    EXPECT_FALSE(service.activeSubProfile());
    // One change from setActive and one from clear.
    EXPECT_EQ(changes, 2);
}

// No PIN is set here, so the child flag alone locks, and switching to an adult releases it.
TEST_F(SubProfileServiceTest, ChildForcesTheLockEvenWhenDisabled) {
    service.setActive(viewer(1, true));
    EXPECT_TRUE(parental->isLocked());
    service.setActive(viewer(2, false));
    EXPECT_FALSE(parental->isLocked());
}

TEST_F(SubProfileServiceTest, ChildEndsAnUnlockedSessionAndAdultDoesNotRestoreIt) {
    runTask(parental->setPIN("1234"));
    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    EXPECT_FALSE(parental->isLocked());
    service.setActive(viewer(1, true));
    EXPECT_TRUE(parental->isLocked());
    service.setActive(viewer(2, false));
    // The child ended the session that verifyPIN had opened. With a PIN set, the lock therefore
    // outlasts the child's own one.
    EXPECT_TRUE(parental->isLocked());
    service.clear();
    EXPECT_TRUE(parental->isLocked());
}

} // namespace
