/*
 * Checks the profile card on two levels: its static text helpers with plain values, and the whole
 * QML screen over the preferences, database and trackers of the achievement fixture. A screen test
 * writes its preferences first and calls open() after that, because the controller gathers its
 * figures as the screen loads. The tests then read the texts back from named QML items. Services
 * reach the screen through the global service locator, which SetUp fills and TearDown empties, so
 * registrations do not carry over to the next test.
 */
#include "../../core/gamification/achievement_fixture.h"

#include "core/gamification/avatar_catalog.h"
#include "core/profile/profile_manager.h"
#include "features/profile/data/favorite_count_repository_impl.h"
#include "features/profile/presentation/profile_card_controller.h"
#include "platform/deployment_config.h"
#include "support/qml_harness.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQmlEngineExtensionPlugin>
#include "support/signal_recorder.h"

// Qt needs a statically linked QML plugin to be named in the program; without this the `import
// Korvalune` in the scene may find no types.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

TEST(ProfileCardFigures, HoursAndMemberSince) {
    // Minutes are cut down to whole hours, not rounded: 59 gives 0 and 119 gives 1, so the values
    // sit on both sides of a boundary.
    for (const auto& [minutes, text] :
         QList<std::pair<qint64, QString>>{{0, "0h"}, {59, "0h"}, {60, "1h"}, {119, "1h"}, {6000, "100h"}}) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(ProfileCardController::hoursText(minutes), text);
    }
    struct Case {
        QString stored, locale;
        // No value means that the stored text held no readable date, which is not the same as an
        // empty text.
        std::optional<QString> text;
    };
    // The month name follows the locale passed in, and the day and time are dropped. A date alone
    // reads as well as one with milliseconds.
    const QList<Case> cases{
        {"2026-03-05T21:07:44.512", "fr", "mars 2026"},
        {"2026-03-05T21:07:44.512", "en", "March 2026"},
        {"2025-12-01", "de", "Dezember 2025"},
        {"hier", "fr", std::nullopt},
        {"", "fr", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored + " " + c.locale).toStdString());
        EXPECT_EQ(ProfileCardController::memberSince(c.stored, c.locale), c.text);
    }
}

const QByteArray kScreenScene = R"(
    import QtQuick
    import Korvalune
    ProfileCardScreen {})";

class ProfileCardScreenTest : public AchievementTest {
protected:
    void SetUp() override {
        AchievementTest::SetUp();
        DeploymentConfig config;
        // A fixed host gives the footer a known text for the cases where it has no date to show.
        config.productWebHost = QStringLiteral("korvalune.example");
        DeploymentConfig::setCurrent(config);
        profiles = std::make_shared<ProfileManager>(prefs);
        auto& locator = serviceLocator();
        locator.registerSingleton<PreferencesStore>(prefs);
        locator.registerSingleton<AchievementTracker>(tracker);
        locator.registerSingleton<StatsTracker>(stats);
        locator.registerSingleton<AppDatabase>(db);
        locator.registerSingleton<FavoriteCountRepository>(
            std::make_shared<FavoriteCountRepositoryImpl>(db, prefs, nullptr));
        locator.registerSingleton<ProfileManager>(profiles);
    }
    void TearDown() override {
        // The screen goes before the locator is emptied, so its items do not outlive the
        // registrations they were loaded with. The deployment config is process-wide and is put
        // back to its default for the next test.
        scene.root.reset();
        serviceLocator().reset();
        DeploymentConfig::setCurrent({});
        AchievementTest::TearDown();
    }
    ProfileCardController* open(bool waitForLoad = true) {
        QQuickItem* root = scene.load(kScreenScene, 900, 900);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and null returned; callers assert on the pointer.
        EXPECT_TRUE(root) << scene.errors.toStdString();
        if (!root) return nullptr;
        auto* controller = root->property("controller").value<ProfileCardController*>();
        // Passing false hands the controller back while it may still be loading, for tests that
        // look at that state.
        if (waitForLoad) {
            EXPECT_TRUE(spinUntil([&] { return !controller->loading(); }));
            drainEvents();
        }
        return controller;
    }
    QString text(const char* name) {
        QQuickItem* item = scene.find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    QString statValue(const char* box) {
        QQuickItem* item = scene.find(box);
        // The value item has the same object name in each box, so the search starts from the box
        // and not from the scene.
        auto* value = item ? item->findChild<QQuickItem*>("statValue") : nullptr;
        return value ? value->property("text").toString() : QStringLiteral("<missing>");
    }
    void seedFigures() {
        // 119 minutes show as "1h"; the three ids give the contents figure and the 4 gives the
        // streak.
        prefs->setInt(StatsTracker::kTotalMinutes, 119);
        prefs->setStringList(AchievementTracker::kContentIds, {"a", "b", "c"});
        prefs->setInt(AchievementTracker::kStreakDays, 4);
        setCounter("new_year", 1);
    }

    std::shared_ptr<ProfileManager> profiles;
    QmlScene scene;
};

TEST_F(ProfileCardScreenTest, ShowsTheGatheredFiguresAndTheProfileAsPlainText) {
    seedFigures();
    prefs->setString(ProfileManager::kDisplayNameKey, "<b>x</b>");
    prefs->setString(ProfileManager::kAvatarKey, "no_such_avatar");
    prefs->setString(ProfileManager::kFrameKey, "no_such_frame");
    ProfileCardController* controller = open();
    ASSERT_TRUE(controller);
    EXPECT_EQ(statValue("statWatched"), "1h");
    // The tracker's own figures for what was seeded (a few unlocks).
    const int unlocked = runTask(tracker->getUnlockedCount());
    // Without some unlocks the trophies and score checks would compare zero with zero, which a
    // card that read nothing would also pass.
    ASSERT_GT(unlocked, 1);
    EXPECT_EQ(statValue("statTrophies"), QString::number(unlocked));
    EXPECT_EQ(statValue("statLevel"), "Niv. " + QString::number(runTask(tracker->getLevel())));
    EXPECT_EQ(statValue("statScore"), QString::number(unlocked * 100));
    EXPECT_EQ(statValue("statContents"), "3");
    EXPECT_EQ(statValue("statSeries"), "0");
    EXPECT_EQ(statValue("statStreak"), "4");
    EXPECT_EQ(statValue("statChannels"), "0");
    EXPECT_EQ(text("recapTitle"), runTask(tracker->getTitle()));
    // The name's tags are shown as they were typed.
    EXPECT_EQ(text("recapName"), "<b>x</b>");
    // The text property holds the tags whichever way they are drawn, so the format is checked
    // separately: automatic detection would turn the name bold.
    EXPECT_EQ(scene.find("recapName")->property("textFormat").toInt(), 0 /* Text.PlainText */);
    // Unknown ids: the controller avatar and no frame (no ring colour, no glow).
    EXPECT_EQ(text("avatarEmoji"), "🎮");
    for (const QColor& c : controller->property("frameColors").value<QList<QColor>>()) EXPECT_EQ(c.alpha(), 0);
    EXPECT_FALSE(scene.find("avatarFrameGlow")->isVisible());
    // No first-use date: the footer gives the web host.
    EXPECT_EQ(text("recapFooter"), "korvalune.example");
}

TEST_F(ProfileCardScreenTest, MemberSinceAndAGlowingFrame) {
    prefs->setString(AchievementTracker::kFirstUseDate, "2026-01-10T08:00:00.000");
    prefs->setString(ProfileManager::kFrameKey, "legendary");
    ProfileCardController* controller = open();
    ASSERT_TRUE(controller);
    EXPECT_EQ(text("recapFooter"), "Membre depuis janvier 2026");
    EXPECT_DOUBLE_EQ(controller->property("frameGlowAlpha").toDouble(), 0.5);
    EXPECT_TRUE(scene.find("avatarFrameGlow")->isVisible());
}

TEST_F(ProfileCardScreenTest, AFailedFavouritesReadKeepsEveryFigureAtItsStart) {
    seedFigures();
    prefs->setString(AchievementTracker::kFirstUseDate, "not a date");
    // With this table gone the favourites read fails, while the seeded preferences stay readable.
    // The card must then show none of them, not a mix of real and starting figures.
    runTask(db->customStatement("DROP TABLE series_items"));
    ProfileCardController* controller = open();
    ASSERT_TRUE(controller);
    // Loading has to end after a failure too, since the capture button stays disabled while it
    // lasts.
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(statValue("statWatched"), "0h");
    EXPECT_EQ(statValue("statTrophies"), "0");
    EXPECT_EQ(statValue("statContents"), "0");
    EXPECT_EQ(statValue("statStreak"), "0");
    EXPECT_EQ(text("recapTitle"), "Novice");
    EXPECT_EQ(text("recapFooter"), "korvalune.example");
}

TEST_F(ProfileCardScreenTest, TheCaptureWaitsForTheFiguresAndSavesThePictureAtThreeTimesItsWidth) {
    ProfileCardController* controller = open(false);
    ASSERT_TRUE(controller);
    QQuickItem* button = scene.find("profileCardCapture");
    QQuickItem* ring = scene.find("profileCardCapturing");
    ASSERT_TRUE(button && ring);
    EXPECT_TRUE(controller->loading());
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !controller->loading(); }));
    drainEvents();
    EXPECT_TRUE(button->isEnabled());

    // Connected before the click, so that the signal cannot be missed.
    SignalRecorder saved(controller, &ProfileCardController::saved);
    click(button);
    // Checked without running the event loop again: the click itself starts the capture, and the
    // ring stands in for the button until the picture is saved.
    EXPECT_TRUE(controller->capturing());
    EXPECT_TRUE(ring->isVisible());
    EXPECT_FALSE(button->isVisible());
    ASSERT_TRUE(spinUntil([&] { return saved.count() == 1; }));
    EXPECT_FALSE(controller->capturing());
    EXPECT_TRUE(button->isVisible());
    const QString path = saved.at(0).at(0).toString();
    // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
    // compares equal.
    EXPECT_EQ(QFileInfo(path).canonicalPath(), QDir(Folders::privateShare()).canonicalPath());
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // 1092 is three times a card width of 364; the height check says that the picture is taller
    // than it is wide.
    EXPECT_EQ(image.width(), 1092);
    EXPECT_GT(image.height(), 1092);
}

} // namespace
