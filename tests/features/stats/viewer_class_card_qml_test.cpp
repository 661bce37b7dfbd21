/*
 * Loads the viewer class card and the streak banner into a real QML window and compares what they
 * show with hand-worked values, in French. A card test builds an RpgClassResult, sets it on the
 * card, drains the events, then finds items by object name and reads their properties. The banner
 * is handed nothing: it takes its day count from the PreferencesStore in the service locator while
 * it is built, so the value has to be stored before the scene loads. Qt warnings gather in a
 * global list, so a broken binding fails a card test even when its texts are right.
 */
#include "../../core/gamification/game_fixture.h"

#include "core/gamification/achievement_tracker.h"
#include "core/gamification/rpg_class_registry.h"
#include "core/gamification/rpg_class_result.h"
#include "core/theme/theme_manager.h"
#include "features/stats/presentation/rpg_class_texts.h"
#include "l10n/s.h"
#include "support/gallery_seeder.h"
#include "support/qml_harness.h"

#include <QDir>
#include <QPointer>
#include <QQmlEngineExtensionPlugin>

// The QML module is a static plugin: without this import nothing refers to it, and "import
// Korvalune" in the scenes would not resolve.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry the fixture
// with it.
QStringList qmlWarnings;

// Takes the place of Qt's own output, hence the print to stderr. Debug and info messages are
// printed but not kept, so they cannot fail a test.
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    fprintf(stderr, "%s\n", qPrintable(message));
    if (type != QtDebugMsg && type != QtInfoMsg) qmlWarnings << message;
}

// Starts the classes of kAllRpgClasses at 0, so a test names just the shares it cares about.
// Nothing makes them add up to 1; the case with the warrior alone at 0.01 relies on that.
QMap<RpgClass, double> shares(std::initializer_list<std::pair<RpgClass, double>> given) {
    QMap<RpgClass, double> all;
    for (RpgClass c : kAllRpgClasses) all.insert(c, 0);
    for (const auto& [c, share] : given) all[c] = share;
    return all;
}

// The rank comes from the registry's own rule, so a case cannot pair hours with a rank they do not
// give. The total is set equal to the class hours.
RpgClassResult resultOf(RpgClass primary, double classHours, QMap<RpgClass, double> distribution = shares({}),
                        std::optional<RpgClass> secondary = std::nullopt) {
    RpgClassResult r;
    r.primaryClass = primary;
    r.secondaryClass = secondary;
    r.classHours = classHours;
    r.totalHours = classHours;
    r.rank = RpgClassRegistry::rankForHours(classHours);
    r.distribution = std::move(distribution);
    return r;
}

// A missing item gives a text that no case expects, so the comparison fails with a readable
// message instead of a crash on a null pointer.
QString text(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<missing>"); }

const QByteArray kCardScene = R"(
    import QtQuick
    import Korvalune
    Rectangle {
        color: AppColors.background
        RpgClassCard { objectName: "card"; x: 16; y: 16; width: parent.width - 32 }
    })";

// The card loaded alone in a window, in French, over the frame's singletons.
class ViewerClassCard : public ::testing::Test {
protected:
    void SetUp() override {
        previous = qInstallMessageHandler(keepWarnings);
        qmlWarnings.clear();
    }
    void TearDown() override {
        qInstallMessageHandler(previous);
        serviceLocator().reset();
    }

    // The result is set once the scene is loaded, so the card's bindings have to follow the
    // change; the events are drained before a test reads them. Returns null when the QML does not
    // load, with the reason left in scene.errors.
    QQuickItem* show(const RpgClassResult& result, int width = 720) {
        QQuickItem* root = scene.load(kCardScene, width, 600);
        if (!root) return nullptr;
        QQuickItem* card = scene.find("card");
        card->setProperty("result", QVariant::fromValue(result));
        drainEvents();
        return card;
    }
    QStringList distributionLabels() {
        QStringList labels;
        QList<QQuickItem*> found;
        collect(scene.window->contentItem(), "rpgDistributionLabel", found);
        for (auto* item : found) labels << text(item);
        return labels;
    }
    // Walks the visual tree depth first, siblings in childItems order, so the delegates of a
    // repeated element come out in the order the card holds them. The label lists are compared in
    // that order.
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
        if (item->objectName() == name) out << item;
        for (auto* child : item->childItems()) collect(child, name, out);
    }

    QmlScene scene;
    QtMessageHandler previous = nullptr;
};

// The expected values put the rank starts at 10, 50 and 200 hours. The fill is the part of the
// current rank already covered: at 125 h it is (125 - 50) / (200 - 50) = 0.5, with 75 h to go.
// Hours are rounded, not cut: 0.5 h reads "1h" and the 9.5 h left read "10h". Legendary has no
// next rank, so its bar is full and the hours to go are hidden.
TEST_F(ViewerClassCard, ShowsTheClassRankProgressAndHybridOfEachResult) {
    struct Case {
        const char* what;
        RpgClassResult result;
        QString name, hours, rank, rankGlyph, progressLabel, toNext;
        double fill;
        QString secondary; // empty: no hybrid chip
    };
    const QList<Case> cases{
        {"no viewing", resultOf(RpgClass::warrior, 0), "Guerrier", "0h", "Novice", QString(QChar(0xF4D8)),
         "Prochain rang: Apprenti", "10h", 0, ""},
        {"half an hour", resultOf(RpgClass::bard, 0.5), "Barde", "1h", "Novice", QString(QChar(0xF4D8)),
         "Prochain rang: Apprenti", "10h", 0.05, ""},
        {"ten and a half hours", resultOf(RpgClass::druid, 10.5), "Druide", "11h", "Apprenti", QString(QChar(0xF518)),
         "Prochain rang: Maître", "40h", 0.5 / 40, ""},
        {"master", resultOf(RpgClass::mage, 125), "Mage", "125h", "Maître", QString(QChar(0xF521)),
         "Prochain rang: Légendaire", "75h", 0.5, ""},
        {"legendary", resultOf(RpgClass::gladiator, 250), "Gladiateur", "250h", "Légendaire", QString(QChar(0xF6D5)),
         "Rang maximum atteint", "", 1, ""},
        {"hybrid", resultOf(RpgClass::necromancer, 4, shares({}), RpgClass::assassin), "Nécromancien", "4h", "Novice",
         QString(QChar(0xF4D8)), "Prochain rang: Apprenti", "6h", 0.4, "Assassin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* card = show(c.result);
        ASSERT_TRUE(card) << scene.errors.toStdString();
        EXPECT_EQ(text(scene.find("rpgClassName")), c.name);
        EXPECT_EQ(text(scene.find("rpgClassHours")), c.hours);
        EXPECT_EQ(text(scene.find("rpgRankName")), c.rank);
        EXPECT_EQ(text(scene.find("rpgRankGlyph")), c.rankGlyph);
        EXPECT_EQ(text(scene.find("rpgProgressLabel")), c.progressLabel);
        EXPECT_EQ(scene.find("rpgHoursToNext")->isVisible(), !c.toNext.isEmpty());
        if (!c.toNext.isEmpty()) { EXPECT_EQ(text(scene.find("rpgHoursToNext")), c.toNext); }
        const double track = scene.find("rpgRankProgressBar")->width();
        // The fill is compared as a share of the track, whatever the card's width; a track of 0
        // would make that division meaningless.
        ASSERT_GT(track, 0);
        EXPECT_NEAR(scene.find("rpgRankProgressFill")->width() / track, c.fill, 1e-6);
        EXPECT_EQ(scene.find("rpgHybridIndicator")->isVisible(), !c.secondary.isEmpty());
        if (!c.secondary.isEmpty()) { EXPECT_EQ(text(scene.find("rpgSecondaryName")), c.secondary); }
        EXPECT_EQ(scene.find("rpgClassDistribution")->isVisible(), false);
    }
    // The loop ended on the hybrid, so the warrior is loaded again for its description. The
    // warnings checked below include those of the earlier cases, as nothing clears the list
    // between them.
    ASSERT_TRUE(show(resultOf(RpgClass::warrior, 0)));
    EXPECT_EQ(text(scene.find("rpgClassDescription")), "Forgé dans le feu de l'action et du combat");
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join("\n").toStdString();
}

// Shares are sorted from the largest, cut to five and printed as rounded percents. With six
// classes the paladin's 4% is left out although it is above the limit. The limit itself is
// excluded: 0.01 gives no label while 0.011 gives "Barde 1%", and 0.975 rounds to "Guerrier 98%".
// With no label left the whole distribution is hidden.
TEST_F(ViewerClassCard, TheDistributionShowsTheFirstFiveSharesAboveOnePercent) {
    using C = RpgClass;
    struct Case {
        const char* what;
        QMap<RpgClass, double> distribution;
        QStringList labels;
    };
    const QList<Case> cases{
        {"six classes",
         shares({{C::mage, 0.25},
                 {C::warrior, 0.40},
                 {C::bard, 0.15},
                 {C::druid, 0.10},
                 {C::rogue, 0.06},
                 {C::paladin, 0.04}}),
         {"Guerrier 40%", "Mage 25%", "Barde 15%", "Druide 10%", "Voleur 6%"}},
        {"small shares",
         shares({{C::warrior, 0.975}, {C::mage, 0.004}, {C::bard, 0.011}, {C::druid, 0.01}}),
         {"Guerrier 98%", "Barde 1%"}},
        {"nothing above one percent", shares({{C::warrior, 0.01}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(show(resultOf(C::warrior, 20, c.distribution))) << scene.errors.toStdString();
        EXPECT_EQ(distributionLabels(), c.labels);
        EXPECT_EQ(scene.find("rpgClassDistribution")->isVisible(), !c.labels.isEmpty());
    }
    // Segments are as wide as their whole percent among those shown.
    ASSERT_TRUE(show(resultOf(C::warrior, 20, cases[1].distribution)));
    QList<QQuickItem*> segments;
    collect(scene.window->contentItem(), "rpgDistributionSegment", segments);
    ASSERT_EQ(segments.size(), 2);
    // Rounded percents set the widths: 98 to 1, where the raw shares would give 0.975 / 0.011,
    // about 88.6.
    EXPECT_NEAR(segments[0]->width() / segments[1]->width(), 98.0, 1e-6);
    EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join("\n").toStdString();
}

TEST_F(ViewerClassCard, TheGlowBreathesWhileTheCardLivesAndGoesWithIt) {
    QQuickItem* card = show(resultOf(RpgClass::warrior, 0));
    ASSERT_TRUE(card) << scene.errors.toStdString();
    // A QPointer turns null when its object is destroyed, so the controller can still be asked
    // about once the card is gone.
    QPointer<QObject> glow = card->findChild<QObject*>("rpgGlowController");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->property("running").toBool());
    // The animation is caught at an unknown moment, so the level can only be held to its bounds.
    const double level = card->property("glow").toDouble();
    EXPECT_GE(level, 0.3);
    EXPECT_LE(level, 0.8);
    scene.root.reset();
    // Objects released with deleteLater stay alive until their deferred delete is delivered; it is
    // sent by type here, since the test runs no event loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(glow.isNull());
}

// A key without a text comes back unchanged, the empty key included. "rpgDescWarrior" is a good
// key for descriptions, so getting it back from the name resolver shows that the resolvers do not
// share their keys. The English lookup at the end shows that the language comes from the S passed
// in.
TEST(ViewerClassTexts, KnownKeysGiveTheirTextsAndOthersTheKeyItself) {
    const auto s = lookupS("fr");
    EXPECT_EQ(resolveRpgClassName(*s, "rpgClassNecromancer"), "Nécromancien");
    EXPECT_EQ(resolveRpgDescription(*s, "rpgDescWarrior"), "Forgé dans le feu de l'action et du combat");
    EXPECT_EQ(resolveRpgText(*s, "rpgHybridClass"), "Classe hybride :");
    EXPECT_EQ(resolveRpgText(*s, "rpgYourClass"), "Ta classe");
    EXPECT_EQ(resolveRpgRankName(*s, RpgRank::master), "Maître");
    // Each resolver knows only its own keys.
    EXPECT_EQ(resolveRpgClassName(*s, "rpgClassUnknown"), "rpgClassUnknown");
    EXPECT_EQ(resolveRpgClassName(*s, "rpgDescWarrior"), "rpgDescWarrior");
    EXPECT_EQ(resolveRpgDescription(*s, "rpgClassWarrior"), "rpgClassWarrior");
    EXPECT_EQ(resolveRpgText(*s, "rpgRankNovice"), "rpgRankNovice");
    EXPECT_EQ(resolveRpgText(*s, ""), "");
    EXPECT_EQ(resolveRpgClassName(*lookupS("en"), "rpgClassWarrior"), "Warrior");
}

// The card of each rank and the streak banner in each theme, under build/gallery/, for a look by eye.
TEST_F(ViewerClassCard, PicturesOfEachRankInEveryTheme) {
    // Without KRV_GALLERY_DIR the pictures go to a "gallery" folder in the system's temporary
    // directory.
    const QString outDir = qEnvironmentVariable("KRV_GALLERY_DIR", QDir::temp().filePath("gallery"));
    loadPreparedFonts();
    using C = RpgClass;
    const QList<QPair<QString, RpgClassResult>> results{
        {"novice", resultOf(C::warrior, 0)},
        {"apprentice",
         resultOf(C::summoner, 23.4, shares({{C::summoner, 0.55}, {C::bard, 0.30}, {C::druid, 0.15}}), C::bard)},
        {"master", resultOf(C::necromancer, 120,
                            shares({{C::necromancer, 0.40},
                                    {C::assassin, 0.25},
                                    {C::mage, 0.15},
                                    {C::druid, 0.10},
                                    {C::rogue, 0.06},
                                    {C::paladin, 0.04}}))},
        {"legendary", resultOf(C::gladiator, 412, shares({{C::gladiator, 0.92}, {C::warrior, 0.08}}))},
    };
    int saved = 0;
    for (const auto mode : {AppThemeMode::dark, AppThemeMode::light, AppThemeMode::grey}) {
        for (const int width : {900, 600, 360}) {
            for (const auto& [rank, result] : results) {
                SCOPED_TRACE((appThemeModeName(mode) + " " + rank + " " + QString::number(width)).toStdString());
                ASSERT_TRUE(show(result, width)) << scene.errors.toStdString();
                runTask(serviceLocator().get<ThemeManager>()->setThemeMode(mode));
                drainEvents();
                // The card sits 16 below the top; 32 leaves the same margin under it. The height
                // is read after the theme change and the drain, so it belongs to the layout being
                // saved.
                const int height = int(scene.find("card")->height()) + 32;
                const QString folder =
                    QStringLiteral("%1/%2/%3").arg(outDir, appThemeModeName(mode), QStringLiteral("viewer-class"));
                QDir().mkpath(folder);
                const qreal ratio = scene.window->devicePixelRatio();
                // The grabbed image is in device pixels while the sizes are logical: at a ratio of
                // 2, a width of 360 means copying 720 pixels.
                const QImage image = scene.window->grabWindow().copy(0, 0, int(width * ratio), int(height * ratio));
                if (image.save(QStringLiteral("%1/card-%2-%3.png").arg(folder, rank).arg(width))) ++saved;
                EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join("\n").toStdString();
                // Cleared for each picture, so a warning is reported under the rank, theme and
                // width that caused it and not again under the next ones.
                qmlWarnings.clear();
            }
        }
    }
    // The streak banner beside them, as the home page will draw it.
    serviceLocator().get<PreferencesStore>()->setInt(AchievementTracker::kStreakDays, 12);
    // The 12 days are stored before the loads because the banner reads them as it is built. The
    // images go into the folders made by the loop above; no folder is created here.
    for (const auto mode : {AppThemeMode::dark, AppThemeMode::light, AppThemeMode::grey}) {
        ASSERT_TRUE(scene.load(R"(
            import QtQuick
            import Korvalune
            Rectangle { color: AppColors.background; StreakBanner { x: 16; y: 16; width: parent.width - 32 } })",
                               420, 100));
        runTask(serviceLocator().get<ThemeManager>()->setThemeMode(mode));
        drainEvents();
        if (scene.window->grabWindow().save(
                QStringLiteral("%1/%2/viewer-class/streak-banner.png").arg(outDir, appThemeModeName(mode))))
            ++saved;
        EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join("\n").toStdString();
    }
    // Three themes, three widths and four ranks give 36 cards, plus one banner per theme: 39. A
    // failed save is noticed here, as the loops merely skip the count.
    EXPECT_EQ(saved, 3 * 3 * 4 + 3);
}

// The banner over the streak the achievement recording keeps.
class StreakBannerTest : public GameTest {
protected:
    // The locator is emptied and then given the fixture's own preferences, so the banner reads the
    // very store the tests write to.
    void SetUp() override {
        GameTest::SetUp();
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(prefs);
    }
    void TearDown() override {
        // The scene goes first, while the preferences its banner uses are still registered.
        scene.reset();
        serviceLocator().reset();
        GameTest::TearDown();
    }
    // Loads a new banner on each call, which is how a test makes it read the store again. The
    // window is created once and reused. The check is an EXPECT because gtest's ASSERT needs a
    // function returning void; callers assert on the pointer.
    QQuickItem* build() {
        if (!scene) scene = std::make_unique<QmlScene>();
        QQuickItem* root = scene->load(R"(
            import QtQuick
            import Korvalune
            Item { StreakBanner { objectName: "banner"; width: 400 } })",
                                       420, 120);
        EXPECT_TRUE(root) << scene->errors.toStdString();
        return root ? scene->find("banner") : nullptr;
    }
    QString title() { return text(scene->find("streakBannerTitle")); }

    std::unique_ptr<QmlScene> scene;
};

// The banner starts at 2 days; absent, 0 and 1 show nothing. The type counts as well: the string
// "5" and the real 4.5 are ignored, although both could be read as streaks long enough to show.
TEST_F(StreakBannerTest, ShowsTheStoredStreakFromTwoDays) {
    struct Case {
        const char* what;
        std::function<void(PreferencesStore&)> store;
        QString title; // empty: nothing shown
    };
    const QList<Case> cases{
        {"absent", [](PreferencesStore&) {}, ""},
        {"0", [](PreferencesStore& p) { p.setInt(AchievementTracker::kStreakDays, 0); }, ""},
        {"1", [](PreferencesStore& p) { p.setInt(AchievementTracker::kStreakDays, 1); }, ""},
        {"2", [](PreferencesStore& p) { p.setInt(AchievementTracker::kStreakDays, 2); }, "2 jours de suite !"},
        {"text", [](PreferencesStore& p) { p.setString(AchievementTracker::kStreakDays, "5"); }, ""},
        {"real", [](PreferencesStore& p) { p.setDouble(AchievementTracker::kStreakDays, 4.5); }, ""},
        // Not compared with today: an ended streak shows until the next playback restarts it.
        {"ended three days ago",
         [this](PreferencesStore& p) {
             p.setInt(AchievementTracker::kStreakDays, 7);
             p.setString(AchievementTracker::kLastWatchDate, clock->now().date().addDays(-3).toString(Qt::ISODate));
         },
         "7 jours de suite !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the previous streak is removed first; otherwise "absent"
        // would depend on its place in the list.
        prefs->remove(AchievementTracker::kStreakDays);
        c.store(*prefs);
        QQuickItem* banner = build();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->isVisible(), !c.title.isEmpty());
        if (c.title.isEmpty()) {
            // Hidden is not enough: the height must be 0 too, or the banner would leave a gap in a
            // layout that uses its implicit height.
            EXPECT_EQ(banner->implicitHeight(), 0);
            continue;
        }
        EXPECT_GT(banner->implicitHeight(), 0);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(text(scene->find("streakBannerSubtitle")), "Continue ta série de visionnage");
    }
}

// The last playback is dated yesterday, so recording one today continues the streak from 2 to 3.
// The banner already built keeps its old title, and the one built afterwards shows the new value.
TEST_F(StreakBannerTest, ARecordedPlaybackShowsAtTheNextBuild) {
    AchievementTracker tracker(prefs, db, stats, clock);
    prefs->setInt(AchievementTracker::kStreakDays, 2);
    prefs->setString(AchievementTracker::kLastWatchDate, clock->now().date().addDays(-1).toString(Qt::ISODate));
    ASSERT_TRUE(build());
    EXPECT_EQ(title(), "2 jours de suite !");

    runTask(tracker.recordAndCheck("ch1", "Films", std::nullopt, 30, true));
    ASSERT_EQ(prefs->getInt(AchievementTracker::kStreakDays), 3);
    EXPECT_EQ(title(), "2 jours de suite !"); // the banner on screen does not follow the value
    ASSERT_TRUE(build());
    EXPECT_EQ(title(), "3 jours de suite !");
    drainEvents();
}

} // namespace
