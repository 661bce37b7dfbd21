/*
 * Checks that actions on viewers, genres, the dashboard and the theme end up as unlocked
 * achievements. The controllers under test are given the tracker, the tracker writes into the
 * preferences, and the tests read the stored JSON rather than ask the tracker. Unlocking finishes
 * some time after the action, so an expected unlock is awaited for up to five seconds, while an
 * expected absence is read once the pending events are drained. The last test builds the real
 * container in a temporary folder instead of using the fixture.
 */
#include "../../core/gamification/achievement_fixture.h"

#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/profile/player_level_source.h"
#include "core/sub_profile/sub_profile_service.h"
#include "core/theme/theme_manager.h"
#include "features/sub_profiles/data/family_activity_repository_impl.h"
#include "features/sub_profiles/data/sub_profile_local_datasource.h"
#include "features/sub_profiles/data/sub_profile_repository_impl.h"
#include "features/sub_profiles/presentation/genre_picker_controller.h"
#include "features/sub_profiles/presentation/sub_profile_dashboard_controller.h"
#include "features/sub_profiles/presentation/sub_profile_editor_controller.h"

namespace {

// The unlocked entries are a JSON object keyed by achievement id. With nothing stored, the empty
// text parses to an empty object and the answer is false.
bool recorded(PreferencesStore& prefs, const QString& id) {
    return QJsonDocument::fromJson(prefs.getString(AchievementTracker::kUnlocked).value_or("").toUtf8())
        .object()
        .contains(id);
}

} // namespace

// The viewer screens report their events to the tracker, which unlocks the matching entries.
class ViewerEvents : public AchievementTest {
protected:
    void SetUp() override {
        AchievementTest::SetUp();
        repo = std::make_shared<SubProfileRepositoryImpl>(std::make_shared<SubProfileLocalDatasource>(db), clock);
    }
    bool unlocked(const QString& id) {
        return spinUntil([&] { return recorded(*prefs, id); }, std::chrono::seconds(5));
    }
    // Waits for the write and then drains, so that a check for a missing unlock is not made too
    // early. A failed ASSERT leaves this helper alone; the test itself goes on.
    void save(SubProfileEditorController& editor) {
        editor.save();
        ASSERT_TRUE(spinUntil([&] { return !editor.saving(); }));
        drainEvents();
    }
    // The child-lock guard always agrees here, so a save is never held up by a PIN.
    std::unique_ptr<SubProfileEditorController> editor(std::optional<SubProfile> profile = std::nullopt) {
        auto e = std::make_unique<SubProfileEditorController>();
        e->setDependencies({repo, [](SubProfile) -> QCoro::Task<bool> { co_return true; }, tracker});
        e->setProfileId(1);
        if (profile) e->setProfile(QVariant::fromValue(*profile));
        return e;
    }

    std::shared_ptr<SubProfileRepositoryImpl> repo;
};

// One database serves the whole test, so the viewers add up: Papa, then Léa, then Mamie as the
// third. Editing Papa in between adds none.
TEST_F(ViewerEvents, CreatingViewersChildrenAndAvatars) {
    auto e = editor();
    e->setName("Papa");
    save(*e);
    EXPECT_TRUE(unlocked("create_subprofile"));
    EXPECT_FALSE(recorded(*prefs, "set_avatar")) << "the default avatar was not chosen";
    EXPECT_FALSE(recorded(*prefs, "child_profile"));

    e = editor();
    e->setName("Léa");
    e->setIsChild(true);
    save(*e);
    EXPECT_TRUE(unlocked("child_profile"));
    EXPECT_FALSE(recorded(*prefs, "create_3_subprofiles"));

    const SubProfile papa = runTask(repo->getSubProfiles(1)).first();
    e = editor(papa);
    save(*e); // nothing changed: no avatar chosen
    EXPECT_FALSE(recorded(*prefs, "set_avatar"));
    e->setAvatarId("animal_fox");
    save(*e);
    EXPECT_TRUE(unlocked("set_avatar"));

    e = editor();
    e->setName("Mamie");
    save(*e);
    EXPECT_TRUE(unlocked("create_3_subprofiles"));
}

TEST_F(ViewerEvents, ConfirmingGenresAndOpeningTheDashboard) {
    GenrePickerController picker;
    picker.setDependencies({tracker});
    // Confirming an empty choice must not count, so the same picker is confirmed again with one
    // genre.
    picker.confirm(); // nothing chosen
    drainEvents();
    EXPECT_FALSE(recorded(*prefs, "set_genres"));
    picker.toggle("action");
    picker.confirm();
    EXPECT_TRUE(unlocked("set_genres"));

    SubProfileDashboardController dashboard;
    dashboard.setDependencies(
        {std::make_shared<FamilyActivityRepositoryImpl>(db), std::make_shared<SubProfileService>(), tracker});
    dashboard.componentComplete();
    EXPECT_TRUE(unlocked("dashboard_check"));
}

// The container binds the shell's level source and the overlay's queue to the tracker and the notifier,
// and a change of theme mode (not of accent) unlocks its entry.
TEST(AchievementContainer, BindingsAndTheThemeEvent) {
    // The folder root is process-wide. The inner block destroys the container before the root is
    // put back and the directory removed.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Folders::setRoot(root.path());
    {
        ServiceLocator locator;
        StartupHooks hooks;
        runTask(configureDependencies(locator, hooks));
        auto tracker = locator.get<AchievementTracker>();
        // The cast gives the tracker's address as a PlayerLevelSource, so equality means one
        // shared object and not two instances.
        EXPECT_EQ(locator.get<PlayerLevelSource>().get(), static_cast<PlayerLevelSource*>(tracker.get()));
        auto notifier = locator.get<AchievementNotifier>();
        EXPECT_EQ(locator.get<AchievementToastQueue>().get(), static_cast<AchievementToastQueue*>(notifier.get()));
        EXPECT_TRUE(locator.isBuilt<ChallengeService>()) << "the tracker builds the statistics and the challenges";

        auto prefs = locator.get<PreferencesStore>();
        auto theme = locator.get<ThemeManager>();
        runTask(theme->setAccentColor(QColor(0x8B, 0x5C, 0xF6)));
        drainEvents();
        EXPECT_FALSE(recorded(*prefs, "theme_change"));
        // Picks a mode other than the current one, so that this is a real change whatever the
        // container started with.
        runTask(
            theme->setThemeMode(theme->themeMode() == AppThemeMode::light ? AppThemeMode::dark : AppThemeMode::light));
        EXPECT_TRUE(spinUntil([&] { return recorded(*prefs, "theme_change"); }, std::chrono::seconds(5)));
        ASSERT_TRUE(notifier->hasPending());
        EXPECT_EQ(notifier->dequeue().value<Achievement>().id, "theme_change");
        drainEvents();
    }
    Folders::setRoot({});
}
