/*
 * Checks the sign-in page's logic without loading any QML. The first tests cover the plain parts:
 * the field rules, the tap guard and the icon names. The fixture then puts a LoginController over
 * a real AuthBloc whose use cases run on the in-memory repository. A call on the controller
 * becomes an event for the bloc, settle() spins until the bloc has nothing left to do, and the
 * test then reads the controller, the repository and the recorded state kinds. The deployment
 * configuration is global, so the fixture sets it before each test and puts the default back
 * afterwards.
 */
#include "features/auth/presentation/login_controller.h"

#include "fake_profile_repository.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_form_rules.h"
#include "features/auth/presentation/login_profile_model.h"
#include "features/auth/presentation/profile_tap_guard.h"
#include "features/auth/presentation/provider_session.h"
#include "platform/deployment_config.h"
#include "platform/preferences_store.h"
#include "core/errors/failure_text.h"
#include "support/fake_clock.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using FieldError = LoginFormRules::FieldError;
using K = AuthState::Kind;

TEST(LoginFormRules, FieldRules) {
    struct Case {
        const char* text;
        FieldError server;
        FieldError playlist;
    };
    const Case cases[] = {
        {"", FieldError::required, FieldError::required},
        {"   ", FieldError::required, FieldError::required},
        {"host.example/list", FieldError::none, FieldError::invalidUrl}, // the form adds the scheme
        {"  https://host.example  ", FieldError::none, FieldError::none},
        {"HTTP://host.example", FieldError::none, FieldError::none},
        {"ftp://host.example", FieldError::httpOnly, FieldError::none},
        {"rtmp://host.example/list", FieldError::httpOnly, FieldError::none},
        {"http://exa mple.com", FieldError::httpOnly, FieldError::invalidUrl}, // does not parse
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginFormRules::serverAddress(c.text), c.server) << c.text;
        EXPECT_EQ(LoginFormRules::playlistAddress(c.text), c.playlist) << c.text;
    }
    EXPECT_EQ(LoginFormRules::required(" \t "), FieldError::required);
    EXPECT_EQ(LoginFormRules::required(" a "), FieldError::none);
}

// The prefix depends on the form: a bare "host.example:8080" becomes an http address for Xtream
// and an https one for FastOGT, after trimming. An address that already starts with http or https
// passes unchanged, capitals included.
TEST(LoginFormRules, PreparedValues) {
    struct Case {
        const char* typed;
        const char* xtream;
        const char* fastOgt;
    };
    const Case cases[] = {
        {"  host.example:8080 ", "http://host.example:8080", "https://host.example:8080"},
        {"http://host.example", "http://host.example", "http://host.example"},
        {"https://host.example", "https://host.example", "https://host.example"},
        // The FastOGT form has no scheme rule: the typed text is kept whole behind its prefix.
        {"ftp://host.example", "http://ftp://host.example", "https://ftp://host.example"},
        // A scheme typed in capitals is still a scheme.
        {"HTTPS://Host.example", "HTTPS://Host.example", "HTTPS://Host.example"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginFormRules::xtream("n", c.typed, "u", "p").url, c.xtream) << c.typed;
        EXPECT_EQ(LoginFormRules::fastOgt("n", c.typed, "u", "p").url, c.fastOgt) << c.typed;
    }

    const auto x = LoginFormRules::xtream("  Salon  ", "h", "  jean ", "  mot de passe ");
    EXPECT_EQ(x.name, "Salon");
    EXPECT_EQ(x.username, "jean");
    EXPECT_EQ(x.password, "  mot de passe ") << "passwords are sent as typed";
    const auto f = LoginFormRules::fastOgt(" F ", "h", " u ", " p\t");
    EXPECT_EQ(f.name, "F");
    EXPECT_EQ(f.username, "u");
    EXPECT_EQ(f.password, " p\t");
    const auto m = LoginFormRules::m3u("  Liste ", "  rtmp://host.example/list.m3u ");
    EXPECT_EQ(m.name, "Liste");
    EXPECT_EQ(m.url, "rtmp://host.example/list.m3u") << "no scheme is added or changed";
}

// The steps add up on one clock. Taps at 0, 500 and 799 ms give one acceptance; the tap at 800
// passes because the interval runs from the last accepted tap, and a refused one does not restart
// it. The next accepted tap is at 1600, so the one at 1700 is refused.
TEST(ProfileTapGuard, AcceptsTapsAtLeast800msApart) {
    auto clock = std::make_shared<FakeClock>();
    ProfileTapGuard guard(clock);
    struct Step {
        int advanceMs;
        bool accepted;
    };
    const Step steps[] = {
        {0, true},    // the first tap always counts
        {500, false}, // 500 ms after it
        {299, false}, // 799 ms after the accepted one
        {1, true},    // 800 ms
        {800, true},    {100, false},
        {-60000, true}, // the clock was set back: the strip is not locked until it catches up
    };
    for (const auto& s : steps) {
        // Setting the time outright also allows the negative step, which moves the clock back by a
        // minute.
        clock->setNow(clock->now().addMSecs(s.advanceMs));
        EXPECT_EQ(guard.accept(), s.accepted) << "after " << s.advanceMs << " ms";
    }
}

// Card and menu do not share one mapping: FastOGT and Stalker profiles show "tv" on the card but
// "playlist_play" in the menu.
TEST(LoginProfileModel, IconsOfEachKind) {
    EXPECT_EQ(LoginProfileModel::cardIcon(ProviderType::xtream), "cast");
    EXPECT_EQ(LoginProfileModel::cardIcon(ProviderType::m3u), "playlist_play");
    EXPECT_EQ(LoginProfileModel::cardIcon(ProviderType::fastogt), "tv");
    EXPECT_EQ(LoginProfileModel::cardIcon(ProviderType::stalker), "tv");
    EXPECT_EQ(LoginProfileModel::menuIcon(ProviderType::xtream), "cast");
    EXPECT_EQ(LoginProfileModel::menuIcon(ProviderType::fastogt), "playlist_play");
    EXPECT_EQ(LoginProfileModel::menuIcon(ProviderType::stalker), "playlist_play");
}

// Fills the bloc's last dependency; the tests here have no provider session to drop, so invalidate
// does nothing.
class NoProviderSession final : public ProviderSession {
public:
    void invalidate() override {}
};

class LoginControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DeploymentConfig config;
        // quickConnect() takes its profile from these values, and the queue test below expects
        // this name and address back.
        config.quickConnectName = "Serveur rapide";
        config.quickConnectServer = "http://127.0.0.1:9";
        config.quickConnectUsername = "quickuser";
        config.quickConnectPassword = "quickpass";
        DeploymentConfig::setCurrent(config);
        repo = std::make_shared<FakeProfileRepository>();
        bloc = std::make_shared<AuthBloc>(
            std::make_shared<GetProfilesUseCase>(repo), std::make_shared<AddProfileUseCase>(repo),
            std::make_shared<DeleteProfileUseCase>(repo), std::make_shared<ValidateProfileUseCase>(repo),
            std::make_shared<NoProviderSession>());
        // Connected before any event is sent, so kinds holds the whole sequence of states from the
        // first change on.
        QObject::connect(bloc.get(), &AuthBloc::stateChanged,
                         [this](const AuthState& s) { kinds.push_back(s.kind()); });
        // A file in a new temporary directory, so each test starts like a fresh installation with
        // the guide still showing.
        preferences = std::make_shared<PreferencesStore>(dir.filePath("prefs.json"));
        clock = std::make_shared<FakeClock>();
        controller.setDependencies({bloc, preferences, clock});
    }
    // The configuration outlives the fixture, and a later test would otherwise find the
    // quick-connect server of this one.
    void TearDown() override { DeploymentConfig::setCurrent(DeploymentConfig{}); }

    // Idle means that queued events are done too, so one call covers several submits in a row. A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    void settle() {
        ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
    }

    // Members are destroyed in reverse order, so the controller goes before the bloc and the
    // preferences it was given, and the directory goes last.
    QTemporaryDir dir;
    std::shared_ptr<FakeProfileRepository> repo;
    std::shared_ptr<AuthBloc> bloc;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<FakeClock> clock;
    LoginController controller;
    std::vector<K> kinds;
};

// While a validation runs, the three forms refuse a submit and return false, but quick connect and
// demo are accepted and wait their turn. The gate keeps the first validation open long enough to
// press all five.
TEST_F(LoginControllerTest, FormsWaitWhileValidatingButQuickConnectAndDemoQueueInOrder) {
    Gate gate;
    repo->gate = &gate;
    EXPECT_TRUE(controller.submitXtream(" Salon ", "host.example", " jean ", " secret "));
    // The forms refuse once the state says validating, so the test has to see that state before
    // trying them.
    ASSERT_TRUE(spinUntil([&] { return controller.validating(); }));

    EXPECT_FALSE(controller.submitXtream("Autre", "http://other.example", "u", "p"));
    EXPECT_FALSE(controller.submitFastOgt("Autre", "other.example", "u", "p"));
    EXPECT_FALSE(controller.submitM3u("Autre", "http://other.example/list.m3u"));
    controller.quickConnect();
    controller.activateDemo();

    // The gate does not remember being opened, so the quick connect's validation would wait on it
    // for good if it were still set.
    repo->gate = nullptr; // only the first validation is held
    gate.open();
    settle();
    QStringList added;
    // The repository lists the newest first; walking it backwards gives the order of insertion.
    for (auto it = repo->profiles.crbegin(); it != repo->profiles.crend(); ++it) added << it->name;
    EXPECT_EQ(added, QStringList({"Salon", "Serveur rapide", "🎬 Mode Démo"})) << "the presses are handled in order";
    // Three profiles but two checked addresses: the demo is added without validating Xtream
    // credentials.
    EXPECT_EQ(repo->validatedUrls, QStringList({"http://host.example", "http://127.0.0.1:9"}));
    const Profile& first = repo->profiles.last();
    EXPECT_EQ(first.username, "jean");
    EXPECT_EQ(first.password, " secret ");
    // Three full runs one after the other; an overlap would show as two validating states without
    // a profileAdded between them.
    EXPECT_EQ(kinds, std::vector<K>({K::validating, K::profileAdded, K::authenticated, K::validating, K::profileAdded,
                                     K::authenticated, K::validating, K::profileAdded, K::authenticated}));
    EXPECT_EQ(controller.status(), LoginController::Authenticated);
}

// One bad field is enough for a submit to return false, and an empty list of kinds shows that the
// bloc changed no state for any of the five calls.
TEST_F(LoginControllerTest, InvalidFieldsSendNothing) {
    EXPECT_FALSE(controller.submitXtream("", "host.example", "u", "p"));
    EXPECT_FALSE(controller.submitXtream("n", "ftp://host.example", "u", "p"));
    EXPECT_FALSE(controller.submitXtream("n", "host.example", "u", ""));
    EXPECT_FALSE(controller.submitFastOgt("n", "  ", "u", "p"));
    EXPECT_FALSE(controller.submitM3u("n", "list.m3u"));
    settle();
    EXPECT_TRUE(kinds.empty());
    EXPECT_TRUE(controller.submitFastOgt("n", "ftp://host.example", "u", "p"));
    settle();
    ASSERT_EQ(repo->profiles.size(), 1);
    EXPECT_EQ(repo->profiles[0].url, "https://ftp://host.example");
}

TEST_F(LoginControllerTest, StripKeepsTheStoredProfilesThroughAFailedSignInAndClosingTheErrorHidesTheBanner) {
    repo->insert("Salon", "http://salon.example", "u", "p", ProviderType::xtream);
    repo->insert("Cuisine", "https://fast.example", "u", "p", ProviderType::fastogt);
    // insert made the newest profile active; without an activeId, getActiveProfile finds none when
    // the bloc starts.
    repo->activeId.reset();
    bloc->add(AuthStarted{});
    settle();
    ASSERT_TRUE(controller.showsProfiles());
    auto* model = qobject_cast<LoginProfileModel*>(controller.profiles());
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0), LoginProfileModel::NameRole), "Cuisine") << "newest first";
    EXPECT_EQ(model->data(model->index(0), LoginProfileModel::CardIconRole), "tv");
    EXPECT_EQ(model->data(model->index(0), LoginProfileModel::MenuIconRole), "playlist_play");

    // A switch that fails its check: validating (strip hidden), then the error's banner above the list.
    repo->failingUrls["http://salon.example"] = "Serveur injoignable";
    Gate gate;
    repo->gate = &gate;
    // The last profile in the list is the oldest one, Salon, whose address has just been made to
    // fail.
    controller.switchProfile(repo->profiles.last().id);
    ASSERT_TRUE(spinUntil([&] { return controller.validating(); }));
    // Neither list nor banner may show during the check; both come back together once it has
    // failed.
    EXPECT_FALSE(controller.showsProfiles());
    EXPECT_FALSE(controller.showsError());
    // Cleared before opening so that the later sign-in in this test does not wait on a gate that
    // is already spent.
    repo->gate = nullptr;
    gate.open();
    settle();
    EXPECT_EQ(kinds.back(), K::error);
    EXPECT_TRUE(controller.showsError());
    EXPECT_TRUE(controller.showsProfiles());

    // A failed sign-in (the quick-connect button's, a server that does not answer): the banner shows the whole
    // message above the stored profiles, its close button sends AuthErrorCleared and leaves the list.
    controller.clearError();
    settle();
    // The same failing address now comes from a form, so the error belongs to a new sign-in and
    // not to a stored profile.
    controller.submitXtream("X", "http://salon.example", "u", "p");
    settle();
    EXPECT_TRUE(controller.showsError());
    EXPECT_TRUE(controller.showsProfiles());
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(controller.errorMessage(), "Serveur injoignable");
    controller.clearError();
    settle();
    // With profiles still stored, clearing the error leads back to the list and not to the
    // unauthenticated state.
    EXPECT_EQ(controller.status(), LoginController::ProfilesLoaded);
    EXPECT_FALSE(controller.showsError());
    EXPECT_EQ(controller.errorMessage(), "");
    EXPECT_TRUE(controller.showsProfiles());
    EXPECT_EQ(model->rowCount(), 2);

    // Deleting the only profile left leaves nothing to list.
    bloc->add(AuthStarted{});
    settle();
    // Both ids are read before the first deletion, because removing a profile moves the others up
    // in the list.
    const qint64 first = repo->profiles[0].id, second = repo->profiles[1].id;
    controller.deleteProfile(first);
    controller.deleteProfile(second);
    settle();
    EXPECT_EQ(controller.status(), LoginController::Unauthenticated);
    EXPECT_FALSE(controller.showsProfiles());
}

TEST_F(LoginControllerTest, ProfileTapsUseTheInjectedClock) {
    EXPECT_TRUE(controller.tapProfile());
    clock->advance(std::chrono::milliseconds(500));
    EXPECT_FALSE(controller.tapProfile()) << "two taps 500 ms apart open one menu";
    // This tap comes 500 + 300 = 800 ms after the accepted one, which is just enough.
    clock->advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(controller.tapProfile());
}

TEST_F(LoginControllerTest, GuideChoicesAndTheirPreferenceSurviveARestart) {
    EXPECT_TRUE(controller.guideVisible()) << "fresh installation";
    controller.setCurrentTab(LoginController::M3uTab);
    controller.applySheetChoice(-1);
    EXPECT_EQ(controller.currentTab(), LoginController::M3uTab) << "a cancelled sheet keeps the tab";
    controller.applySheetChoice(LoginController::FastOgtTab);
    EXPECT_EQ(controller.currentTab(), LoginController::FastOgtTab) << "the sheet's portal option";
    EXPECT_FALSE(preferences->contains("provider_guide_dismissed")) << "the sheet leaves the guide alone";

    controller.chooseFromGuide(-1); // "I don't know"
    EXPECT_FALSE(controller.guideVisible());
    EXPECT_EQ(controller.currentTab(), LoginController::FastOgtTab);

    // A restart: a new store over the same file and a new page.
    auto reopened = std::make_shared<PreferencesStore>(dir.filePath("prefs.json"));
    LoginController next;
    next.setDependencies({bloc, reopened, clock});
    EXPECT_FALSE(next.guideVisible());

    // The portal card leads to the FastOGT tab; skipping keeps the tab.
    QTemporaryDir other;
    for (int tab : {1, 2, 0, -2}) { // FastOGT (portal), M3U, Xtream, skip
        // One file for each choice, so that every page starts with the guide showing and no
        // dismissal is carried over.
        auto fresh = std::make_shared<PreferencesStore>(other.filePath(QString::number(tab) + ".json"));
        LoginController page;
        page.setDependencies({bloc, fresh, clock});
        page.setCurrentTab(LoginController::M3uTab);
        ASSERT_TRUE(page.guideVisible());
        // -2 is a mark of this loop alone and is not passed to the controller; it selects
        // skipGuide().
        if (tab == -2) page.skipGuide();
        else page.chooseFromGuide(tab);
        EXPECT_FALSE(page.guideVisible());
        EXPECT_EQ(page.currentTab(), tab == -2 ? int(LoginController::M3uTab) : tab);
        EXPECT_EQ(fresh->getBool("provider_guide_dismissed"), std::optional<bool>(true));
    }
}

// The skip the disk refuses: the guide goes for this run as asked, the page says the choice was not kept,
// and the next start shows the guide again from the file left as it was.
TEST_F(LoginControllerTest, ASkipTheDiskRefusesIsSaidAndLastsTheRun) {
    // Something has to be in the file already, so that the test can tell a file left whole from
    // one that was emptied by the refused write.
    ASSERT_TRUE(preferences->setString("theme_mode", "dark"));
    ASSERT_TRUE(controller.guideVisible());
    ASSERT_TRUE(controller.storageNotice().isEmpty());
    {
        // The limit's object lives for this block, so the skip is the one call made under it.
        const FileSizeLimit full(0);
        controller.skipGuide();
    }
    EXPECT_FALSE(controller.guideVisible());
    // The write fails on a size limit and not for lack of room, so the notice is the general
    // failure text and not the one about a full disk.
    EXPECT_EQ(controller.storageNotice(), failureText(FailureKind::unknown)) << "the disk here still has room";

    auto reopened = std::make_shared<PreferencesStore>(dir.filePath("prefs.json"));
    EXPECT_EQ(reopened->getString("theme_mode"), QString("dark"));
    LoginController next;
    next.setDependencies({bloc, reopened, clock});
    // The refused choice never reached the file, so a new page shows the guide again, and it
    // starts without the old page's notice.
    EXPECT_TRUE(next.guideVisible());
    EXPECT_TRUE(next.storageNotice().isEmpty());
}

} // namespace
