/*
 * Runs the settings page and its control groups against real preferences, backups and parental
 * control, with a fake clock and a fake PIN pad in place of time and user. A page test starts an
 * action, turns the event loop until the page lists no running action, then compares the recorded
 * notices and navigations with the stored state. Flags and counters are shared pointers, so a test
 * can change an answer after the page was built. The later tests cover the switches, display and
 * player choices, whose stored values may arrive or be written only once events are processed.
 */
#include "app/wiring/settings_wiring.h"
#include "core/backup/backup_file_info.h"
#include "core/backup/backup_service.h"
#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/network/doh_resolver.h"
#include "core/parental/parental_control.h"
#include "core/router/auth_state_source.h"
#include "core/services/stealth_service.h"
#include "core/services/visual_filter_service.h"
#include "core/sub_profile/sub_profile_service.h"
#include "core/theme/theme_manager.h"
#include "features/settings/domain/settings_visits.h"
#include "features/settings/presentation/about_info.h"
#include "features/settings/presentation/display_settings.h"
#include "features/settings/presentation/player_settings.h"
#include "features/settings/presentation/settings_page.h"
#include "features/settings/presentation/switch_settings.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/stealth_layer.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"
#include "support/test_http_server.h"
#include "support/test_tls.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A PIN pad that answers at once as the test says, and counts how often it was shown.
struct FakePinPad {
    // Shared pointers, so the copies held by the prompt lambdas and the test look at the same
    // count and answer.
    std::shared_ptr<int> shown = std::make_shared<int>(0);
    std::shared_ptr<bool> accept = std::make_shared<bool>(true);

    static QCoro::Task<bool> answer(std::shared_ptr<int> shown, bool accept) {
        ++*shown;
        co_return accept;
    }
    ParentalGate::Prompt prompt() const {
        // The answer is read each time the pad is asked for, so changing it affects the next
        // prompt of an existing page. The validator is ignored: no PIN is compared here.
        return [shown = shown, accept = accept](PinDialogController::Validator, QString, QString) {
            return answer(shown, *accept);
        };
    }
};

QCoro::Task<> succeed(std::shared_ptr<int> calls) {
    ++*calls;
    co_return;
}

QCoro::Task<> fail() {
    throw std::runtime_error("disk full");
    // Unreachable, but it makes the function a coroutine. Without it the exception would leave the
    // call itself instead of being kept in the task.
    co_return;
}

// The page over a real backup service and preferences in an empty data root, a manual sign-in state, a fake
// clock and a fake PIN pad; the database actions are counted.
class SettingsFlows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The root is set before the services are built, so that paths they take from Folders lie
        // in the temporary directory.
        Folders::setRoot(dir.path());
        serviceLocator().reset();
        db = std::make_shared<AppDatabase>(clock);
        prefs = std::make_shared<PreferencesStore>(QDir(dir.path()).filePath("AppData/preferences.json"));
        backups = std::make_shared<BackupService>(db, prefs, clock);
        newParental();
    }
    // Parental control over a new secure store (off until a PIN is set).
    void newParental() {
        // The hash of an earlier PIN is gone with the old store, but prefs is kept. A test that
        // wants control off again must therefore remove "parental_enabled" too.
        parental = std::make_shared<ParentalControl>(std::make_shared<KeepingSecureStore>(), prefs, clock);
        parental->setIterationsForNewPins(1);
    }
    void TearDown() override {
        // The page goes first, then pending events run while the services still exist, and the
        // root is cleared last, after the objects that may use it.
        page.reset();
        drainEvents();
        parental.reset();
        backups.reset();
        db.reset();
        serviceLocator().reset();
        Folders::setRoot({});
    }

    // A second call destroys the page of the first, so references returned earlier must not be
    // used after it.
    SettingsPage& makePage(std::shared_ptr<ThemeManager> theme = nullptr) {
        SettingsPage::Dependencies s;
        s.theme = std::move(theme);
        s.auth = auth;
        s.backups = backups;
        s.clock = clock;
        s.resetProgress = [calls = resets] { return succeed(calls); };
        s.clearGuide = [calls = cleanups] { return succeed(calls); };
        // Read again at each call, unlike the copies of services above, so flipping the flag turns
        // the viewer into a child on a living page.
        s.childActive = [child = child] { return *child; };
        s.parental = parental;
        // The action is put together at the moment of signing out. It takes the fixture's current
        // parental control and child flag, and the prompt the page hands in.
        s.signOut = [this](ParentalGate::Prompt prompt) {
            SignOutAction action;
            action.preferences = prefs;
            action.parental = parental;
            action.sendLoggedOut = [out = loggedOut] { ++*out; };
            action.childActive = *child;
            action.prompt = std::move(prompt);
            return action;
        };
        s.prompt = pad.prompt();
        // The new page is constructed before the assignment destroys the old one, so both exist
        // for a moment unless the test resets page first.
        page = std::make_unique<SettingsPage>(s);
        // The prefix records the outcome, so one comparison checks both the text and whether it
        // was shown as an error.
        QObject::connect(page.get(), &SettingsPage::notice,
                         [this](const QString& text, bool ok) { notices << QString(ok ? "ok:" : "error:") + text; });
        QObject::connect(page.get(), &SettingsPage::navigate, [this](const QString& location, bool push) {
            navigations << QString(push ? "push " : "go ") + location;
        });
        QObject::connect(page.get(), &SettingsPage::backupsListed,
                         [this](const QVariantList& entries) { listed = entries; });
        return *page;
    }

    void enableParental() {
        runTask(parental->setPIN("2580"));
        ASSERT_TRUE(parental->isEnabled());
    }

    // Needs a page from makePage(). Waiting on it is how the tests know that an action has
    // finished.
    bool idle() const { return page->running().isEmpty(); }

    // Declared first and so destroyed last, after the objects that may keep files in it.
    QTemporaryDir dir;
    // The 5th of March 2025, 9:07: single digits show which parts of a backup's date are padded.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 5), QTime(9, 7)));
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<BackupService> backups;
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    std::shared_ptr<bool> child = std::make_shared<bool>(false);
    std::shared_ptr<int> resets = std::make_shared<int>(0);
    std::shared_ptr<int> cleanups = std::make_shared<int>(0);
    std::shared_ptr<int> loggedOut = std::make_shared<int>(0);
    FakePinPad pad;
    std::unique_ptr<SettingsPage> page;
    QStringList notices;
    QStringList navigations;
    QVariantList listed;
};

} // namespace

TEST(SettingsSections, FollowSignInAndViewer) {
    struct Case {
        bool signedIn;
        bool child;
        const char* first;
        bool parental;
    };
    // Signing in changes just the first key, from empty to "activeProfile". A child viewer loses
    // one section, parental control, which takes the count from 20 to 19.
    for (const Case c : {Case{true, false, "activeProfile", true}, Case{false, false, "", true},
                         Case{true, true, "activeProfile", false}, Case{false, true, "", false}}) {
        SCOPED_TRACE(testing::Message() << "signed in " << c.signedIn << ", child " << c.child);
        const QStringList keys = SettingsPage::sectionsFor(c.signedIn, c.child);
        // The first slot stays, empty, so its gap stays too.
        EXPECT_EQ(keys.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(keys.contains("parentalControl"), c.parental);
        EXPECT_EQ(keys.size(), c.parental ? 20 : 19);
        EXPECT_EQ(keys.at(1), "accountKorvalune");
        EXPECT_EQ(keys.last(), "about");
    }
}

TEST_F(SettingsFlows, SignedInProfileIsShownWithItsCredentialsMasked) {
    auto& p = makePage();
    // Connected before the state changes, so the single expected signal is the one of the sign-in.
    SignalRecorder sections(&p, &SettingsPage::sectionsChanged);
    EXPECT_FALSE(p.signedIn());
    // The credentials appear twice in this address, as user information before the host and as
    // query parameters, and both places have to be masked.
    auth->setState(AuthStatus::authenticated, 1, "http://u:p@h/get.php?username=u&password=p", "Salon");
    EXPECT_TRUE(p.signedIn());
    EXPECT_EQ(p.sections().first(), "activeProfile");
    EXPECT_EQ(sections.count(), 1);
    EXPECT_EQ(p.profileName(), "Salon");
    const QString shown = p.profileAddress();
    EXPECT_TRUE(shown.startsWith("http://")) << shown.toStdString();
    // The halves are looked for as well as the pairs: "u@" would remain if only the password were
    // taken out of "u:p@h", and ":p" if only the user name were.
    for (const char* secret : {"u:p", "username=u", "password=p", "u@", ":p"})
        EXPECT_FALSE(shown.contains(secret)) << secret << " in " << shown.toStdString();

    SignalRecorder out(&p, &SettingsPage::unauthenticated);
    auth->setState(AuthStatus::unauthenticated);
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(p.profileAddress(), "");
}

TEST_F(SettingsFlows, SignOutForgetsTheActiveProfileAndLandsOnLogin) {
    prefs->setInt("active_profile_id", 3);
    auto& p = makePage();
    p.signOut();
    // Checked without turning the event loop: the profile is forgotten and the log-out sent before
    // signOut() returns, and only the navigation waits for the clock.
    EXPECT_FALSE(prefs->contains("active_profile_id"));
    EXPECT_EQ(*loggedOut, 1);
    EXPECT_EQ(*pad.shown, 0);
    EXPECT_TRUE(navigations.isEmpty()) << "the page waits 100 ms before leaving";
    clock->advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return !navigations.isEmpty(); }));
    EXPECT_EQ(navigations, QStringList{"go /login"});
    EXPECT_TRUE(idle());
}

TEST_F(SettingsFlows, SignOutAndRestoreAskTheParentalPinForAChildOrUnderParentalControl) {
    struct Case {
        bool child;
        bool parental;
        bool accept;
        bool asks;
    };
    // Child or parental control alone is enough to ask for the PIN. A refusal stops the action, an
    // acceptance lets it through, and with neither the pad stays hidden.
    for (const Case c : {Case{true, false, false, true}, Case{false, true, false, true}, Case{true, false, true, true},
                         Case{false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "child " << c.child << ", parental " << c.parental << ", accept "
                                        << c.accept);
        // Together with the new secure store this switches control off, so a PIN set in an earlier
        // round does not reach this one.
        prefs->remove("parental_enabled");
        newParental();
        if (c.parental) enableParental();
        *child = c.child;
        *pad.shown = 0;
        *pad.accept = c.accept;
        *loggedOut = 0;
        navigations.clear();
        // Put back in each round, because a completed sign-out removes it.
        prefs->setInt("active_profile_id", 3);
        auto& p = makePage();
        p.signOut();
        clock->advance(100ms);
        drainEvents();
        EXPECT_EQ(*pad.shown, c.asks ? 1 : 0);
        // The action goes through if no PIN was asked for or the PIN was accepted; the
        // expectations below follow from this.
        const bool out = !c.asks || c.accept;
        EXPECT_EQ(prefs->contains("active_profile_id"), !out);
        EXPECT_EQ(*loggedOut, out ? 1 : 0);
        EXPECT_EQ(navigations.isEmpty(), !out);

        const QString path = runTask(backups->createBackup());
        prefs->setString("theme_mode", "light");
        notices.clear();
        p.restore(path);
        ASSERT_TRUE(spinUntil([&] { return idle(); }));
        // One prompt for the sign-out and one for the restore: an answer given to the first is not
        // reused for the second.
        EXPECT_EQ(*pad.shown, c.asks ? 2 : 0);
        // A refused restore ends silently, with neither a success nor an error notice.
        EXPECT_EQ(notices.size(), out ? 1 : 0) << notices.join("|").toStdString();
        runTask(backups->deleteBackup(path));
    }
}

TEST_F(SettingsFlows, TheSidebarSignOutIsCheckedToo) {
    // The shell's sign-out goes through the same check: with a child active and no window to show the PIN
    // pad in, nothing is signed out.
    serviceLocator().registerSingleton<PreferencesStore>(prefs);
    // wiredSignOut() is given no services, so the preferences and the active viewer have to be
    // registered before it is called.
    auto viewers = std::make_shared<SubProfileService>();
    SubProfile kid;
    kid.id = 2;
    kid.isChild = true;
    viewers->setActive(kid);
    serviceLocator().registerSingleton<SubProfileService>(viewers);
    prefs->setInt("active_profile_id", 3);
    EXPECT_FALSE(runTask(SignOutAction::run(wiredSignOut(nullptr))));
    EXPECT_TRUE(prefs->contains("active_profile_id"));
}

TEST_F(SettingsFlows, TheRestoreOfParentalLocksNeedsThePin) {
    // Locks are stored per profile, so a profile has to be active before they are set.
    prefs->setInt("active_profile_id", 1);
    enableParental();
    runTask(parental->setLockedCategories({"5", "7"}));
    const QString path = runTask(backups->createBackup());
    // Changed after the backup, so the restore is visible: the result is 5 and 7 without 9, which
    // means the locks of the file replace the current ones and are not merged.
    runTask(parental->setLockedCategories({"9"}));
    auto& p = makePage();
    p.restore(path);
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    EXPECT_EQ(*pad.shown, 1);
    EXPECT_EQ(parental->lockedCategoryIds(), QStringList({"5", "7"}));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("ok:"));
}

// A restore shows its theme, accent and language at once; without parental control the locked categories
// of the file stay out and the notice says so.
TEST_F(SettingsFlows, ARestoreAppliesItsAppearanceAtOnceAndSaysWhatItLeftOut) {
    prefs->setString("theme_mode", "light");
    // The colour does not fit a positive int, so it is stored as -1292135. The bits are the same,
    // and the comparison with rgba() below sees 0xFFEC4899 again.
    prefs->setInt("accent_color", int(0xFFEC4899));
    prefs->setString("app_locale", "de");
    prefs->setInt("active_profile_id", 1);
    // Written straight to the preferences, so the backup holds locks although no PIN was set and
    // control is off.
    prefs->setStringList(ParentalControl::lockedCategoriesKey(1), {"5"});
    const QString path = runTask(backups->createBackup());
    prefs->setString("theme_mode", "dark");
    prefs->remove("accent_color");
    prefs->setString("app_locale", "fr");
    // Removed from the preferences after the backup, so if the key were back after a restore it
    // could only have come from the file.
    prefs->remove(ParentalControl::lockedCategoriesKey(1));
    // Built after the change to dark, so light can reach it only through the restore.
    auto theme = std::make_shared<ThemeManager>(prefs);
    ASSERT_EQ(theme->themeMode(), AppThemeMode::dark);
    int changed = 0;
    QObject::connect(theme.get(), &ThemeManager::changed, [&changed] { ++changed; });

    // The second round has no theme manager: the restore has to succeed and report the same
    // without one.
    for (const bool withTheme : {true, false}) {
        SCOPED_TRACE(withTheme);
        // Destroys the previous page before the next is built, so the two do not overlap.
        page.reset();
        auto& p = makePage(withTheme ? theme : nullptr);
        notices.clear();
        // The notice is in the language shown when the restore ran; the restored one shows from then on.
        const QString skipped = S::of()->restoreLockedCategoriesSkipped();
        p.restore(path);
        ASSERT_TRUE(spinUntil([&] { return idle(); }));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].startsWith("ok:")) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].endsWith("\n" + skipped)) << notices[0].toStdString();
        EXPECT_FALSE(prefs->contains(ParentalControl::lockedCategoriesKey(1)));
    }
    // Mode, accent and language arrive in one change signal, not three, and the round without a
    // theme manager adds none.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(theme->themeMode(), AppThemeMode::light);
    EXPECT_EQ(theme->accentColor().rgba(), 0xFFEC4899);
    EXPECT_EQ(theme->locale(), "de");
    EXPECT_EQ(S::of()->localeName(), "de");
}

TEST_F(SettingsFlows, RestoreListsDeletesAndReportsNoBackup) {
    auto& p = makePage();
    p.startRestore();
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    // With nothing to restore the page reports an error instead of sending an empty list.
    EXPECT_EQ(notices, QStringList{"error:" + S::of()->noBackupFound()});
    EXPECT_TRUE(listed.isEmpty());

    const QString path = runTask(backups->createBackup());
    notices.clear();
    p.startRestore();
    ASSERT_TRUE(spinUntil([&] { return !listed.isEmpty(); }));
    const QVariantMap entry = listed.first().toMap();
    EXPECT_EQ(entry["path"].toString(), path);
    // Taken from the fake clock: day, month and hour have no leading zero, the minutes do.
    EXPECT_EQ(entry["title"].toString(), "5/3/2025 9:07");
    EXPECT_TRUE(entry["subtitle"].toString().startsWith("0 favoris · 0 notes · "))
        << entry["subtitle"].toString().toStdString();

    // Deleting the only one closes the list and says there is none.
    SignalRecorder closed(&p, &SettingsPage::backupDialogCloseRequested);
    // Emptied so that a list sent again after the deletion would show. The notices were already
    // cleared before the restore list was opened.
    listed.clear();
    p.deleteBackup(path);
    ASSERT_TRUE(spinUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(notices, QStringList{"error:" + S::of()->noBackupFound()});
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SettingsFlows, ARunningActionIgnoresASecondTap) {
    auto& p = makePage();
    p.createBackup();
    p.createBackup();
    // Checked before the event loop turns, while the first backup is still under way. The second
    // call must leave neither a second file nor a second notice.
    EXPECT_TRUE(p.isRunning("createBackup"));
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(runTask(backups->listBackups()).size(), 1);
    EXPECT_TRUE(notices[0].startsWith("ok:"));
}

TEST_F(SettingsFlows, MaintenanceActionsReportTheirOutcome) {
    auto& p = makePage();
    // The second clean-up finds nothing left and still confirms.
    p.clearGuide();
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    p.clearGuide();
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    EXPECT_EQ(*cleanups, 2);
    p.resetProgress();
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    const auto texts = S::of();
    EXPECT_EQ(notices, QStringList({"ok:" + texts->epgCacheCleared(), "ok:" + texts->epgCacheCleared(),
                                    "ok:" + texts->progressReset()}));

    // Failures show in red.
    SettingsPage::Dependencies s;
    s.resetProgress = [] { return fail(); };
    s.clearGuide = [] { return fail(); };
    // Built from just the two failing actions; the other dependencies stay unset, as these actions
    // do not need them here.
    SettingsPage failing(s);
    QStringList red;
    QObject::connect(&failing, &SettingsPage::notice, [&](const QString& text, bool ok) {
        if (!ok) red << text;
    });
    // In place before the actions start, so that it receives what they log on failure.
    LogCapture log;
    failing.resetProgress();
    failing.clearGuide();
    ASSERT_TRUE(spinUntil([&] { return failing.running().isEmpty(); }));
    // The two failures are worded differently: a reset shows the generic error with an unknown
    // cause, a clean-up has its own text. The "disk full" of the exception does not reach the
    // user.
    EXPECT_EQ(red, QStringList({texts->errorGeneric(texts->failureUnknown()), texts->cleanupError()}));
    EXPECT_TRUE(log.lines().join('\n').contains("disk full")) << "the detail goes to the log";
}

TEST_F(SettingsFlows, AChildSwitchesViewerOnlyWithThePin) {
    auto& p = makePage();
    p.switchProfile();
    // An adult viewer switches without a prompt; this navigation is the first of the two expected
    // at the end.
    EXPECT_EQ(*pad.shown, 0);
    *child = true;
    *pad.accept = false;
    p.switchProfile();
    *pad.accept = true;
    p.switchProfile();
    drainEvents();
    // Both attempts as a child showed the pad, but the refused one led nowhere, hence two prompts
    // and two navigations out of three calls.
    EXPECT_EQ(*pad.shown, 2);
    EXPECT_EQ(navigations, QStringList({"go /sub-profiles", "go /sub-profiles"}));
    EXPECT_TRUE(p.childProfile());
    EXPECT_FALSE(p.sections().contains("parentalControl"));
}

TEST(BackupFileInfo, SizesAndDatesAsShown) {
    struct Case {
        qint64 bytes;
        const char* shown;
    };
    // The unit is chosen from the bytes before rounding: 1048575 is still below a megabyte, and
    // 1023.999 KB rounds to "1024.0 KB".
    for (const Case c : {Case{0, "0 B"}, Case{1023, "1023 B"}, Case{1024, "1.0 KB"}, Case{2048, "2.0 KB"},
                         Case{1048575, "1024.0 KB"}, Case{1048576, "1.0 MB"}}) {
        BackupFileInfo info;
        info.sizeBytes = c.bytes;
        EXPECT_EQ(info.sizeFormatted(), c.shown) << c.bytes;
    }
    struct Date {
        const char* stored;
        const char* shown;
    };
    // Seconds and fractions are dropped. Text that is not a date is shown as it is stored, and an
    // empty one stays empty.
    for (const Date d :
         {Date{"2025-03-05T09:07:12.345", "5/3/2025 9:07"}, Date{"2025-12-25T23:59:00", "25/12/2025 23:59"},
          Date{"hier soir", "hier soir"}, Date{"", ""}}) {
        BackupFileInfo info;
        info.createdAt = d.stored;
        EXPECT_EQ(info.createdAtFormatted(), d.shown) << d.stored;
    }
}

TEST(SettingsVisits, TheLastSettingsScreenCompletesTheSet) {
    PreferencesStore prefs;
    // Returns true on the visit that completes the set and false otherwise. "/live" does not
    // count, and neither does a second visit to "/settings".
    EXPECT_FALSE(SettingsVisits::record(prefs, "/settings"));
    EXPECT_FALSE(SettingsVisits::record(prefs, "/live"));
    EXPECT_FALSE(SettingsVisits::record(prefs, "/settings/account"));
    EXPECT_FALSE(SettingsVisits::record(prefs, "/settings"));
    EXPECT_TRUE(SettingsVisits::record(prefs, "/settings/network-diagnostic"));
    // The set is already complete, so repeating the last screen does not announce it again.
    EXPECT_FALSE(SettingsVisits::record(prefs, "/settings/network-diagnostic"));
}

// ---- controls ----

class SettingsControls : public ::testing::Test {
protected:
    void SetUp() override {
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(prefs);
        filters->init();
    }
    void TearDown() override {
        // Queued work runs while the preferences are still registered, and only then is the
        // locator emptied.
        drainEvents();
        serviceLocator().reset();
    }
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<VisualFilterService> filters = std::make_shared<VisualFilterService>(prefs);
};

TEST_F(SettingsControls, FirstRunShowsTheSwitchesOffAndFlagsOn) {
    auto stealth = std::make_shared<StealthService>(prefs, StealthLayer::system());
    SwitchSettings switches({prefs, std::make_shared<DohResolver>(prefs), stealth, {}, {}});
    DisplaySettings display({prefs, filters});
    // Stored values are read after construction, so the defaults are compared once that reading is
    // done.
    drainEvents();
    EXPECT_FALSE(switches.secureDns());
    EXPECT_FALSE(switches.stealth());
    EXPECT_FALSE(switches.audioNormalization());
    EXPECT_FALSE(switches.audioNightMode());
    EXPECT_TRUE(display.flagsEnabled());
    EXPECT_FALSE(display.antiSpoiler());
    EXPECT_FALSE(display.nightVision());
    EXPECT_EQ(display.daltonianMode(), 0);
    // Nothing here can keep a window out of captures.
    EXPECT_FALSE(switches.stealthSupported());
}

TEST_F(SettingsControls, AudioValuesArriveAfterTheFirstFrameAndLeavingFirstIsHarmless) {
    prefs->setBool("audio_normalize", true);
    bool normalized = false;
    // The night mode callback is left empty, which must not stop setAudioNightMode() from changing
    // its switch.
    SwitchSettings::Dependencies services{prefs, nullptr, nullptr, [&](bool on) { normalized = on; }, {}};
    { SwitchSettings gone(services); }
    SwitchSettings switches(services);
    // Stored as true, yet still false here: the value has not been read until events are
    // processed.
    EXPECT_FALSE(switches.audioNormalization());
    drainEvents();
    EXPECT_TRUE(switches.audioNormalization());
    switches.setAudioNormalization(false);
    EXPECT_FALSE(normalized);
    switches.setAudioNightMode(true);
    EXPECT_TRUE(switches.audioNightMode());
}

TEST_F(SettingsControls, SecureDnsOffEmptiesTheResolverCache) {
    TestHttpServer server;
    ASSERT_TRUE(server.listenTls(TestTls::material()));
    // Answers in the JSON form of DNS over HTTPS; type 1 is an A record, so its data is an IPv4
    // address.
    server.route("GET", "/dns-query", [](const RecordedRequest&) {
        return TestResponse::text(R"({"Status":0,"Answer":[{"type":1,"data":"10.1.2.3"}]})", 200,
                                  "application/dns-json");
    });
    DeploymentConfig config;
    config.dohResolverUrl = server.url("/dns-query").toString();
    HttpClientOptions transport;
    transport.clock = std::make_shared<FakeClock>();
    // The test server's certificate is signed by this authority; without it the TLS connection
    // would be refused and no address resolved.
    transport.extraCaCertificates = {TestTls::material().caCertificate};
    auto doh = std::make_shared<DohResolver>(prefs, config, transport);
    SwitchSettings switches({prefs, doh, nullptr, {}, {}});
    switches.setSecureDns(true);
    drainEvents();
    EXPECT_EQ(runTask(doh->resolve("iptv.test")), "10.1.2.3");
    // Makes sure that there is an entry, since an empty cache would let the check after switching
    // off pass for nothing.
    EXPECT_EQ(doh->cachedHostCount(), 1);
    switches.setSecureDns(false);
    // Waits for the cache to empty, as this may happen after setSecureDns() has returned.
    ASSERT_TRUE(spinUntil([&] { return doh->cachedHostCount() == 0; }));
    EXPECT_EQ(prefs->getBool("doh_enabled"), false);
}

// The about block is where an installation without TMDB says so: a token and an https API host are both needed.
TEST(AboutBlock, TmdbIsAvailableOnlyWithATokenAndAnHttpsHost) {
    // The configuration is shared by the whole process, so it is kept here and put back at the
    // end. The loop uses EXPECT, which does not leave the test early, so a failed case still gets
    // to that line.
    const DeploymentConfig before = DeploymentConfig::current();
    struct Case {
        const char* token;
        const char* host;
        bool available;
    };
    for (const Case c : {Case{"", "api.tmdb.test", false}, Case{"  ", "api.tmdb.test", false}, Case{"jeton", "", false},
                         Case{"jeton", "http://api.tmdb.test", false}, Case{"jeton", "api.tmdb.test", true}}) {
        SCOPED_TRACE(std::string(c.token) + " " + c.host);
        DeploymentConfig config;
        config.tmdbToken = c.token;
        config.tmdbApiHost = c.host;
        DeploymentConfig::setCurrent(config);
        EXPECT_EQ(AboutInfo::tmdbAvailable(), c.available);
    }
    DeploymentConfig::setCurrent(before);
}

TEST_F(SettingsControls, DisplayValuesOutsideTheirSetsAndColourVision) {
    prefs->setString("grid_columns_preference", "gigantic");
    DisplaySettings display({prefs, filters});
    EXPECT_EQ(display.gridSize(), 2); // compact
    display.setGridSize(4);
    drainEvents();
    // The choice is written as a word and not as its index: 4 is stored as "large". The write is
    // checked after the events have run.
    EXPECT_EQ(prefs->getString("grid_columns_preference"), "large");

    SignalRecorder changes(filters.get(), &VisualFilterService::changed);
    // The service changes at once and signals once, while the stored number is looked at after the
    // events have run.
    display.setDaltonianMode(2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(filters->daltonianMode(), DaltonianMode::protanopia);
    drainEvents();
    EXPECT_EQ(prefs->getInt("visual_daltonian_mode"), 2);
    // Outside the known modes, so it is ignored and the 2 set before stays.
    display.setDaltonianMode(7);
    EXPECT_EQ(display.daltonianMode(), 2);
}

TEST(SettingsLanguages, TwelveEachInItsOwnLanguage) {
    const QVariantList languages = DisplaySettings::languages();
    ASSERT_EQ(languages.size(), 12);
    QStringList names;
    for (const QVariant& l : languages) names << l.toMap()["name"].toString();
    // A sample of the twelve, with names in Arabic, Japanese and Chinese script. They are compared
    // as UTF-8, so a name lost in conversion would not match.
    for (const char* own : {"Français", "English", "Deutsch", "Español", "العربية", "日本語", "中文", "Türkçe"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(own))) << own;
    struct Case {
        const char* code;
        const char* locale;
        bool current;
    };
    // Only the language part of the locale counts: "fr_CA" is still "fr" and "zh_Hant" still "zh".
    // An empty locale matches no language.
    for (const Case c : {Case{"fr", "fr", true}, Case{"fr", "fr_CA", true}, Case{"en", "fr", false},
                         Case{"zh", "zh_Hant", true}, Case{"ja", "", false}}) {
        EXPECT_EQ(DisplaySettings::isLanguageOf(c.code, c.locale), c.current) << c.code << " " << c.locale;
    }
}

TEST(PlayerSettingsTest, DefaultsFallbacksAndChoices) {
    auto prefs = std::make_shared<PreferencesStore>();
    {
        // Lives in its own block and sees empty preferences, so the labels and indexes here are
        // the defaults.
        PlayerSettings fresh(prefs);
        EXPECT_EQ(PlayerSettings::labelOf("decoder", fresh.decoder()), "Auto");
        EXPECT_EQ(PlayerSettings::labelOf("format", fresh.streamFormat()), "Auto");
        EXPECT_EQ(PlayerSettings::labelOf("buffer", fresh.bufferSize()), "32 MB");
        EXPECT_TRUE(fresh.autoplay());
        EXPECT_EQ(fresh.subtitleFontSize(), 1);   // medium
        EXPECT_EQ(fresh.subtitleColor(), 0);      // white
        EXPECT_EQ(fresh.subtitleBackground(), 1); // semi-transparent
    }
    prefs->setString("player_decoder", "gpu");
    prefs->setString("preferred_stream_format", "rtmp");
    prefs->setString("player_buffer_size", "huge");
    prefs->setString("subtitle_color", "purple");
    // Built after the unknown values were stored, so it has to cope with them on reading.
    PlayerSettings odd(prefs);
    // The raw value stays, so no choice of the dialog matches it.
    EXPECT_EQ(odd.decoder(), "gpu");
    EXPECT_EQ(PlayerSettings::labelOf("decoder", odd.decoder()), "Auto");
    EXPECT_EQ(PlayerSettings::labelOf("format", odd.streamFormat()), "Auto");
    EXPECT_EQ(PlayerSettings::labelOf("buffer", odd.bufferSize()), "32 MB");
    // Unlike the decoder, the colour is given as an index, so an unknown name has no raw value to
    // show and falls back to the first entry.
    EXPECT_EQ(odd.subtitleColor(), 0);
    for (const QVariant& choice : PlayerSettings::choices("decoder")) EXPECT_NE(choice.toMap()["value"], "gpu");

    // A valid choice returns true, is stored and shows in the same object at once, replacing the
    // unknown value read before.
    EXPECT_TRUE(odd.choose("buffer", "large"));
    EXPECT_EQ(prefs->getString("player_buffer_size"), "large");
    EXPECT_EQ(PlayerSettings::labelOf("buffer", odd.bufferSize()), "64 MB");
    EXPECT_TRUE(odd.choose("decoder", "hw"));
    EXPECT_EQ(PlayerSettings::labelOf("decoder", odd.decoder()), "Hardware");
    odd.setAutoplay(false);
    EXPECT_EQ(prefs->getBool("autoplay_episode"), false);
    // The index is stored as its word: 2 becomes "solid", one past the default of 1.
    odd.setSubtitleBackground(2);
    EXPECT_EQ(prefs->getString("subtitle_background"), "solid");
}
