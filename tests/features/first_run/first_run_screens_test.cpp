/*
 * Loads the splash, introduction and changelog screens in a QML window and checks their texts,
 * sizes and routes. The screens find the preferences and the clock in the service locator, so both
 * are registered before loading. Time moves only when a test advances the fake clock, whereas page
 * changes need the event loop and are waited for with spinUntil(). The route is read from the
 * frame's router.
 */
#include "support/qml_harness.h"
#include "l10n/s.h"
#include "core/gamification/achievements_catalog.h"
#include "app/frame_qml.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/changelog/domain/changelog.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

#include <QQmlEngineExtensionPlugin>
#include <QTemporaryDir>

// Pulls the statically linked QML module into the test binary; the imports in the QML snippets
// below depend on it.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

namespace {

class FirstRunScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty locator, so nothing registered by an earlier test is picked up.
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(prefs);
        serviceLocator().registerSingleton<Clock>(clock);
    }
    void TearDown() override { serviceLocator().reset(); }

    QString location() const { return frameRouter()->location(); }

    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    // The clock starts within the minute 03:33, which puts the splash into its late mode.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(3, 33, 20)));
    QmlScene scene;
};

} // namespace

// The steps add up to the late timetable: the message is visible at 1400 ms, gone at 3900 ms, and
// the splash leaves at 4300 ms. The preferences are empty, so it goes to the introduction and not
// to the login.
TEST_F(FirstRunScreens, LateSplashShowsItsMessageThenOpensTheIntroduction) {
    auto* splash = scene.load("import Korvalune\nSplashScreen {}", 1280, 800);
    ASSERT_TRUE(splash) << scene.errors.toStdString();
    auto* message = scene.find("splashLateMessage");
    ASSERT_TRUE(message);
    clock->advance(1400ms);
    EXPECT_TRUE(message->isVisible());
    clock->advance(2500ms);
    EXPECT_FALSE(message->isVisible());
    clock->advance(400ms);
    drainEvents();
    EXPECT_EQ(location(), "/onboarding");
}

// Walks through all three pages with the controller's next(), then leaves through the skip button,
// which must both store the flag and open the login.
TEST_F(FirstRunScreens, OnboardingPagesButtonAndSkip) {
    auto* screen = scene.load("import Korvalune\nOnboardingScreen {}", 1280, 800);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* next = scene.find("onboardingNext");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->property("text").toString(), "Suivant");
    EXPECT_DOUBLE_EQ(scene.find("onboardingBadge")->width(), 110);

    auto* controller = screen->property("controller").value<QObject*>();
    QMetaObject::invokeMethod(controller, "next");
    // next() only asks for a page. The number changes once the page view has followed, hence the
    // wait.
    EXPECT_TRUE(spinUntil([&] { return controller->property("currentPage").toInt() == 1; }));
    EXPECT_EQ(next->property("text").toString(), "Suivant");
    QMetaObject::invokeMethod(controller, "next");
    EXPECT_TRUE(spinUntil([&] { return controller->property("currentPage").toInt() == 2; }));
    // The button's label changes only on the last page; pages 0 and 1 share the same one.
    EXPECT_EQ(next->property("text").toString(), QString::fromUtf8("Commencer 🚀"));
    // The third page promises as many trophies as the game holds.
    const int trophies = int(AchievementsCatalog::achievements().size());
    QStringList shown;
    // Walks the item tree and keeps the text of visible items, so a text on a hidden page does not
    // count. It is a std::function because the lambda has to call itself.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->isVisible() && item->property("text").isValid()) shown << item->property("text").toString();
        for (QQuickItem* child : item->childItems()) collect(child);
    };
    collect(scene.window->contentItem());
    // The number of trophies comes from the catalogue, so adding an achievement needs no change
    // here.
    EXPECT_TRUE(shown.contains(S::of()->onboardingFeature3a(trophies))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(S::of()->onboardingSubtitle3(trophies)));

    // Fires the button's signal directly, without a mouse click at its position.
    QMetaObject::invokeMethod(scene.find("onboardingSkip"), "clicked");
    EXPECT_TRUE(spinUntil([&] { return location() == "/login"; }));
    EXPECT_EQ(prefs->getBool("onboarding_seen"), true);
}

// 600 is the first height that is not compact. Resizing the loaded screen from 599 to 600 also
// shows that the badge follows at once, from 80 to 110, without a reload.
TEST_F(FirstRunScreens, OnboardingIsCompactUnder600Pixels) {
    auto* screen = scene.load("import Korvalune\nOnboardingScreen {}", 800, 599);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    EXPECT_TRUE(screen->property("compact").toBool());
    EXPECT_DOUBLE_EQ(scene.find("onboardingBadge")->width(), 80);
    screen->setHeight(600);
    EXPECT_FALSE(screen->property("compact").toBool());
    EXPECT_DOUBLE_EQ(scene.find("onboardingBadge")->width(), 110);
}

TEST_F(FirstRunScreens, ChangelogPageAndDialogMarkOnlyTheNewestRelease) {
    // Puts the page and the dialog into one scene; the dialog opens as soon as the root item is
    // complete.
    auto* page = scene.load(R"(
        import QtQuick
        import Korvalune
        Item {
            ChangelogScreen { objectName: "page"; anchors.fill: parent }
            ChangelogDialog { id: dialog; objectName: "dialog" }
            Component.onCompleted: dialog.show(this)
        })",
                            1280, 2000);
    ASSERT_TRUE(page) << scene.errors.toStdString();
    drainEvents();
    auto* cards = scene.find("changelogCards");
    ASSERT_TRUE(cards);
    // A fixed number: it has to be changed here when the list gets more or fewer cards.
    EXPECT_EQ(cards->property("count").toInt(), 7);
    int currentBadges = 0;
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        // Visibility is part of the test, since a card may carry the badge and keep it hidden.
        if (item->objectName() == "currentBadge" && item->isVisible()) ++currentBadges;
        for (auto* child : item->childItems()) count(child);
    };
    count(cards);
    EXPECT_EQ(currentBadges, 1);
    EXPECT_TRUE(scene.find("latestBadge"));
    // The notes' fields reach the cards: the newest release's header and its first line.
    QStringList texts;
    std::function<void(QQuickItem*)> read = [&](QQuickItem* item) {
        // Items without a text property add an empty string, which does no harm to the lookups
        // below.
        texts << item->property("text").toString();
        for (auto* child : item->childItems()) read(child);
    };
    read(cards);
    // Relies on the entries being listed newest first and on that entry having at least one line.
    const ChangelogEntry& newest = Changelog::entries().first();
    EXPECT_TRUE(texts.contains("v" + newest.version + " — " + newest.title)) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(newest.items.first().text));
}
