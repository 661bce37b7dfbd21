/*
 * Loads the real LoginScreen in a window and works it by key presses and signals, with the
 * in-memory repository behind a real bloc. The bloc is registered in the service locator before
 * the screen is loaded, and load() then picks up the controller the screen made. Tests act on
 * items found by object name, let the bloc and the event loop finish through settle(), and compare
 * item properties with the repository's records. QML warnings are gathered along the way, and the
 * fixture's tests end by expecting none. The last test needs no bloc and checks the tab bar alone.
 */
#include "support/qml_harness.h"
#include "fake_profile_repository.h"
#include "signal_counter.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/auth/presentation/login_controller.h"
#include "features/auth/presentation/provider_session.h"
#include "platform/deployment_config.h"
#include "shared/layouts/back_navigation.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QKeyEvent>

#include <cmath>
#include "l10n/s.h"

#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// Keeps the statically linked QML module in the test binary, so that "import Korvalune" resolves.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using K = AuthState::Kind;

// The bloc wants a provider session; there is none to end in these tests.
class NoProviderSession final : public ProviderSession {
public:
    void invalidate() override {}
};

// Works an item as a remote or keyboard would. The window passes the key to whichever item has the
// focus, so the focus is set first, and the release is sent as well because a control may act on
// either half.
void pressSelect(QQuickWindow* window, QQuickItem* item) {
    item->forceActiveFocus();
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
}

class LoginScreenQml : public ::testing::Test {
protected:
    void SetUp() override {
        // The locator is shared by the whole process, so whatever an earlier test registered is
        // dropped before this bloc goes in.
        serviceLocator().reset();
        DeploymentConfig::setCurrent(DeploymentConfig{});
        repo = std::make_shared<FakeProfileRepository>();
        bloc = std::make_shared<AuthBloc>(
            std::make_shared<GetProfilesUseCase>(repo), std::make_shared<AddProfileUseCase>(repo),
            std::make_shared<DeleteProfileUseCase>(repo), std::make_shared<ValidateProfileUseCase>(repo),
            std::make_shared<NoProviderSession>());
        serviceLocator().registerSingleton<AuthBloc>(bloc);
        // A broken binding or a missing property only logs a warning and lets the page go on;
        // collecting them lets a test fail on it.
        QObject::connect(&scene.engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const auto& e : errors) warnings << e.toString();
        });
    }
    void TearDown() override { serviceLocator().reset(); }

    QQuickItem* load(int width = 800, int height = 900) {
        auto* screen = scene.load("import QtQuick\nimport Korvalune\nLoginScreen {}", width, height);
        drainEvents();
        // controller stays null when the screen did not load, so tests check the returned item
        // before using it.
        if (screen) controller = qobject_cast<LoginController*>(screen->property("controller").value<QObject*>());
        return screen;
    }
    // The bloc being idle is not enough: the page's pending events are run as well before a test
    // looks at its items.
    void settle() {
        ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
        drainEvents();
    }
    QQuickItem* find(const char* name) { return scene.find(name); }
    // Replaces the text outright, without focus or key events. A missing field ends this helper
    // but not the test that called it.
    void setField(const char* name, const QString& text) {
        auto* field = find(name);
        ASSERT_TRUE(field) << name;
        field->setProperty("text", text);
    }
    // Emits the signal directly, which works on a disabled button too; whether a button can be
    // pressed has to be checked through isEnabled.
    void click(const char* name) {
        auto* button = find(name);
        ASSERT_TRUE(button) << name;
        QMetaObject::invokeMethod(button, "clicked");
        drainEvents();
    }

    QmlScene scene;
    QStringList warnings;
    std::shared_ptr<FakeProfileRepository> repo;
    std::shared_ptr<AuthBloc> bloc;
    LoginController* controller = nullptr;
};

// The fallback stands for leaving the page, and pops counts how often it runs. Each back request
// has to be taken by the quit dialog, including those that arrive while it is already open.
TEST_F(LoginScreenQml, BackNeverLeavesThePage) {
    auto* screen = load();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    int pops = 0;
    BackNavigation::instance().setFallback([&] { ++pops; });
    QObject* dialog = screen->findChild<QObject*>("loginQuitDialog");
    ASSERT_TRUE(dialog);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(BackNavigation::instance().requestBack());
        ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    }
    // Its title is drawn on its own rounded box, with no band of another colour behind it.
    auto* title = dialog->property("header").value<QQuickItem*>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), S::of()->quitApp());
    auto* band = title->property("background").value<QQuickItem*>();
    auto* box = dialog->property("background").value<QQuickItem*>();
    // Three ways to pass: the title has no background, a hidden one, or one in the box's own
    // colour.
    EXPECT_TRUE(!band || !band->isVisible() || band->property("color") == box->property("color"));
    QMetaObject::invokeMethod(dialog, "close");
    // The dialog has to be gone first, or the next request would only meet the one still closing.
    ASSERT_TRUE(popupGone(dialog));
    EXPECT_TRUE(BackNavigation::instance().requestBack()) << "it asks again";
    EXPECT_EQ(pops, 0);
    // The navigation object outlives this test and the fallback refers to a local counter, so it
    // has to be taken out here.
    BackNavigation::instance().setFallback(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(LoginScreenQml, FormSendsPreparedValuesAndWaitsWhileValidatingThenTheBannerCloses) {
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    EXPECT_EQ(find("xtreamName")->property("text").toString(), "Mon streaming") << "the default name";
    // An example provider fills the address and is drawn as selected while the text is its address.
    pressSelect(scene.window.get(), find("presetB"));
    // presetB is the second entry, at index 1.
    const QString presetUrl = controller->presets().at(1).toMap().value("url").toString();
    EXPECT_EQ(find("xtreamUrl")->property("text").toString(), presetUrl);
    EXPECT_TRUE(find("presetB")->property("selected").toBool());
    EXPECT_FALSE(find("presetA")->property("selected").toBool());
    setField("xtreamUrl", "  provider.example:8080 ");
    setField("xtreamUser", " jean ");
    setField("xtreamPassword", " secret ");
    repo->failingUrls["http://provider.example:8080"] =
        "⚠️ Connexion impossible.\nVérifiez votre VPN et l'URL du serveur.";
    Gate gate;
    repo->gate = &gate;
    // Selection follows the text, so typing another address is enough to deselect the preset.
    EXPECT_FALSE(find("presetB")->property("selected").toBool());
    click("xtreamSubmit");
    ASSERT_TRUE(spinUntil([&] { return controller->validating(); }));
    drainEvents();
    // The press is sent although the chip should ignore it; the address typed before has to
    // survive.
    pressSelect(scene.window.get(), find("presetA"));
    EXPECT_EQ(find("xtreamUrl")->property("text").toString(), "  provider.example:8080 ") << "chips do not react";
    EXPECT_FALSE(find("xtreamSubmit")->isEnabled());
    EXPECT_TRUE(find("submitSpinner")->isVisible());
    EXPECT_FALSE(find("xtreamUrl")->property("input").value<QQuickItem*>()->property("enabled").toBool());
    EXPECT_FALSE(find("presetA")->property("interactive").toBool());
    // The demo button stays usable during a validation, because the bloc queues its request.
    EXPECT_TRUE(find("demoButton")->isEnabled());
    // The address is recorded before the gate holds the check, so it can be read while the page is
    // still waiting.
    EXPECT_EQ(repo->validatedUrls, QStringList({"http://provider.example:8080"}));

    repo->gate = nullptr;
    gate.open();
    settle();
    auto* banner = find("loginErrorBanner");
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(find("loginErrorText")->property("text").toString(),
              "⚠️ Connexion impossible.\nVérifiez votre VPN et l'URL du serveur.");
    EXPECT_TRUE(find("xtreamSubmit")->isEnabled());

    pressSelect(scene.window.get(), find("loginErrorClose"));
    settle();
    // Nothing is stored in this test, so the cleared error leads to the unauthenticated state and
    // not to a list.
    EXPECT_EQ(bloc->state(), AuthState::unauthenticated()) << "closing the banner sends AuthErrorCleared";
    EXPECT_FALSE(banner->isVisible());

    // A blank required field stops the submit and shows its error.
    setField("xtreamUser", "  ");
    // Two fields are wrong at once, and a single submit has to mark both, not just the first.
    setField("xtreamUrl", "ftp://provider.example");
    click("xtreamSubmit");
    settle();
    EXPECT_EQ(find("xtreamUser")->property("errorText").toString(), "Champ requis");
    EXPECT_EQ(find("xtreamUrl")->property("errorText").toString(), "Seuls HTTP et HTTPS sont autorisés");
    // Still the one address from the first submit, so the refused form sent nothing.
    EXPECT_EQ(repo->validatedUrls.size(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(LoginScreenQml, TwoTapsHalfASecondApartOpenOneMenuAndCancelledDeleteSendsNothing) {
    repo->insert("Salon", "http://salon.example", "u", "p", ProviderType::xtream);
    repo->insert("Cuisine", "https://fast.example", "u", "p", ProviderType::fastogt);
    bloc->add(AuthStarted{});
    settle();
    auto* screen = load();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto clock = std::make_shared<FakeClock>();
    // The screen's controller is given the fake clock before the first tap, keeping the same bloc
    // and preferences, so the 500 ms and 800 ms below need no real waiting.
    controller->setDependencies({bloc, serviceLocator().get<PreferencesStore>(), clock});
    drainEvents();
    ASSERT_TRUE(find("loginProfileList")->isVisible());
    auto* card = find("profileCard0");
    ASSERT_TRUE(card);
    EXPECT_EQ(scene.QmlScene::findVisual(card, "profileCardIcon")->property("name").toString(), "tv");

    SignalCounter menus;
    // The signal is declared in QML and has no C++ member to point to, hence the connection by
    // text. A wrong signature would show up only at run time, so the result is checked.
    ASSERT_TRUE(QObject::connect(find("loginProfileList"), SIGNAL(menuRequested(QVariant, QString, QString)), &menus,
                                 SLOT(hit())));
    QMetaObject::invokeMethod(card, "activated");
    clock->advance(std::chrono::milliseconds(500));
    // This second tap comes 500 ms after the accepted one, within the 800 ms of the tap guard, and
    // must not request another menu.
    QMetaObject::invokeMethod(card, "activated");
    EXPECT_EQ(menus.count, 1);
    QObject* sheet = screen->findChild<QObject*>("profileMenuSheet");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    // The same FastOGT profile that shows "tv" on its card has "playlist_play" in the menu.
    EXPECT_EQ(scene.find("profileMenuIcon")->property("name").toString(), "playlist_play");
    EXPECT_TRUE(scene.find("profileMenuLaunch")->hasActiveFocus());

    click("profileMenuDelete");
    QObject* confirm = screen->findChild<QObject*>("deleteProfileDialog");
    ASSERT_TRUE(spinUntil([&] { return confirm->property("opened").toBool(); }));
    click("deleteProfileCancel");
    settle();
    EXPECT_EQ(repo->profiles.size(), 2) << "cancelling sends nothing";

    // Now 1300 ms after the accepted tap, so the guard lets the next one through.
    clock->advance(std::chrono::milliseconds(800));
    QMetaObject::invokeMethod(card, "activated");
    EXPECT_EQ(menus.count, 2);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    click("profileMenuDelete");
    ASSERT_TRUE(spinUntil([&] { return confirm->property("opened").toBool(); }));
    click("deleteProfileConfirm");
    settle();
    ASSERT_EQ(repo->profiles.size(), 1);
    // Card 0 is the newest profile, Cuisine, so that is the one deleted and Salon is left.
    EXPECT_EQ(repo->profiles[0].name, "Salon");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The divider and the guide take turns: one is hidden while the other shows. The M3U tab is chosen
// first because an unknown answer that fell back to another tab would then be noticed.
TEST_F(LoginScreenQml, GuideUnknownHidesTheGuideAndKeepsTheTab) {
    ASSERT_TRUE(load()) << scene.errors.toStdString();
    auto* guide = find("providerGuide");
    ASSERT_TRUE(guide && guide->isVisible()) << "fresh installation";
    EXPECT_FALSE(find("loginDivider")->isVisible());
    controller->setCurrentTab(LoginController::M3uTab);
    drainEvents();
    EXPECT_EQ(find("loginForm")->property("currentForm").value<QQuickItem*>()->objectName(), "m3uForm");

    pressSelect(scene.window.get(), find("guideUnknown"));
    drainEvents();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(find("loginDivider")->isVisible());
    EXPECT_EQ(controller->currentTab(), LoginController::M3uTab);
    EXPECT_EQ(find("loginForm")->property("currentForm").value<QQuickItem*>()->objectName(), "m3uForm");
    EXPECT_TRUE(find("loginScreen")->property("adviceShown").toBool());

    // The help link's sheet: the portal option leads to the FastOGT form.
    QObject* sheet = find("loginScreen")->findChild<QObject*>("providerGuideSheet");
    // The page's function is called directly in place of pressing the help link.
    QMetaObject::invokeMethod(find("loginScreen"), "showProviderGuideSheet");
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    pressSelect(scene.window.get(), find("sheetPortal"));
    drainEvents();
    EXPECT_EQ(controller->currentTab(), LoginController::FastOgtTab);
    EXPECT_EQ(find("loginForm")->property("currentForm").value<QQuickItem*>()->objectName(), "fastOgtForm");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The chosen tab's indicator lies under that tab, in a left-to-right language and in a right-to-left one.
TEST(LoginTabBarQml, TheIndicatorLiesUnderTheChosenTabInEitherDirection) {
    QmlScene scene;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "right to left" : "left to right");
        const QByteArray qml = QByteArray("import QtQuick\nimport Korvalune\nItem {\nLayoutMirroring.enabled: ") +
                               (mirrored ? "true" : "false") +
                               "\nLayoutMirroring.childrenInherit: true\n"
                               "LoginTabBar { objectName: 'bar'; width: 480 }\n}";
        auto* root = scene.load(qml, 480, 60);
        ASSERT_TRUE(root) << scene.errors.toStdString();
        auto* bar = scene.find("bar");
        // Going 0, 2, 1 moves the indicator both ways, across two tabs and then back by one.
        for (int index : {0, 2, 1}) {
            bar->setProperty("currentIndex", index);
            auto* indicator = scene.find("loginTabIndicator");
            auto* tab = scene.find(QStringLiteral("loginTab%1").arg(index).toUtf8().constData());
            // The position is polled because the indicator may still be moving. Left edges are
            // compared in scene coordinates, which holds in either direction, and half a pixel is
            // allowed for rounding.
            ASSERT_TRUE(spinUntil([&] {
                return std::abs(indicator->mapToScene({}).x() - tab->mapToScene({}).x()) < 0.5;
            })) << "tab "
                << index << " at " << tab->mapToScene({}).x() << ", indicator at " << indicator->mapToScene({}).x();
        }
    }
}

} // namespace
