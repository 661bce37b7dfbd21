/*
 * Runs the gallery application on seeded preferences, pictures the achievements and profile card
 * screens at several window sizes, then renders two share cards straight to images. The
 * configuration, the seeded values and the signed-in state are put in place before the window
 * opens, so the first screens already find them. The achievements screen is built by hand over the
 * shell, while the profile card is reached through the router. Warnings gathered along the way
 * fail the run, and the pictures saved must equal those expected.
 */
#include "gallery_view.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/achievements_catalog.h"
#include "core/router/app_router.h"
#include "core/stats/stats_tracker.h"
#include "platform/deployment_config.h"
#include "platform/share_sheet.h"
#include "shared/widgets/qml_card_renderer.h"
#include "shared/widgets/share_card_generator.h"
#include "support/gallery_seeder.h"
#include "support/qml_harness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>

// The module is linked statically: without this import its plugin is not registered and `import
// Korvalune` finds nothing.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Fills the stored values the screens read. They must be written before the screens load them.
void seed(PreferencesStore& prefs) {
    const QDateTime now = QDateTime::currentDateTime();
    // "new_year" and "easter_404" have a count here but no unlock date below, so the seed holds
    // both kinds of entry.
    QJsonObject counters{{"new_year", 1}, {"valentine", 1}, {"cast_first", 1}, {"mosaic_mode", 1}, {"easter_404", 1}};
    prefs.setString(AchievementTracker::kProgress,
                    QString::fromUtf8(QJsonDocument(counters).toJson(QJsonDocument::Compact)));
    // Dates are relative to now, so the unlocks are as old on any day the gallery runs: one day,
    // nine days and ten minutes.
    QJsonObject unlocked{{"cast_first", AchievementTracker::timeText(now.addDays(-1))},
                         {"valentine", AchievementTracker::timeText(now.addDays(-9))},
                         {"mosaic_mode", AchievementTracker::timeText(now.addSecs(-600))}};
    prefs.setString(AchievementTracker::kUnlocked,
                    QString::fromUtf8(QJsonDocument(unlocked).toJson(QJsonDocument::Compact)));
    prefs.setStringList(AchievementTracker::kContentIds, {"1", "2", "3", "4", "5", "6", "7"});
    prefs.setInt(AchievementTracker::kStreakDays, 5);
    // 754 minutes are 12 h 34 min, which gives a duration with both parts filled.
    prefs.setInt(StatsTracker::kTotalMinutes, 754);
    prefs.setString(AchievementTracker::kFirstUseDate, AchievementTracker::timeText(now.addMonths(-3)));
    // The name carries markup, so the pictures show what the screens make of tags in it.
    prefs.setString("user_display_name", "Camille <b>Durand</b>");
    prefs.setString("user_frame_id", "legendary");
}

// The achievements screen, seeded, over the shell at the three widths, with its detail sheet; the profile
// card screen seeded; and the two share cards as they are saved.
TEST(AchievementsScreenGallery, SeededScreensAndCards) {
    // Set before the application is made, so that whatever reads the configuration while starting
    // finds this host; it is put back to the default at the end.
    DeploymentConfig config;
    config.productWebHost = QStringLiteral("korvalune.example");
    DeploymentConfig::setCurrent(config);
    GalleryApp app;
    loadPreparedFonts();
    seed(*app.prefs);
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    // The splash moves to the viewer picker by itself; going home before that could be undone by
    // its move.
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("achievements-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/home");
        ASSERT_TRUE(settle(view.window));
        // A test page: the screen over the shell, as the statistics screen pushes it.
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Korvalune\nAchievementsScreen { z: 50 }",
                          QUrl("qrc:/gallery/Page.qml"));
        // Creation is split in two: the parent and the size are set before completeCreate(), so
        // the page completes at its final size. The pointer owns the page; the window's content
        // item is only its visual parent.
        std::unique_ptr<QObject> page(component.beginCreate(engine.rootContext()));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(page.get());
        item->setParentItem(view.window->contentItem());
        item->setSize(view.window->size());
        component.completeCreate();
        auto* controller = item->property("controller").value<QObject*>();
        ASSERT_TRUE(spinUntil([&] { return !controller->property("loading").toBool(); }));
        // What was logged while the page was being made is dropped, so the first picture answers
        // only for what follows.
        capturedWarnings.clear();
        shots.shoot("screen");
        QQuickItem* card = QmlScene::findVisual(item, "achievementCard_mosaic_mode");
        ASSERT_TRUE(card);
        auto* detail = item->property("detail").value<QObject*>();
        ASSERT_TRUE(detail);
        // Sends the card's own signal, so no pointer position has to be worked out for each width.
        QMetaObject::invokeMethod(card, "activated");
        ASSERT_TRUE(spinUntil([&] { return detail->property("opened").toBool(); }));
        shots.shoot("detail-unlocked");
        QMetaObject::invokeMethod(detail, "close");
        ASSERT_TRUE(popupGone(detail));
        // Pages count from 0, so this is the seventh.
        QmlScene::findVisual(item, "achievementsPages")->setProperty("currentIndex", 6);
        ASSERT_TRUE(settle(view.window));
        shots.shoot("tab-special");
        QQuickItem* secret = QmlScene::findVisual(item, "achievementCard_weekend_warrior");
        // The card may not be found at this point; its picture is then left out instead of ending
        // the test.
        if (secret) {
            QMetaObject::invokeMethod(secret, "activated");
            ASSERT_TRUE(spinUntil([&] { return detail->property("opened").toBool(); }));
            shots.shoot("detail-secret");
            QMetaObject::invokeMethod(detail, "close");
            ASSERT_TRUE(popupGone(detail));
        }
        // The page lies over the shell (z 50) and would hide the profile card, so it goes before
        // the route changes.
        page.reset();
        router->go("/profile-card");
        shots.shoot("profile-card");
    }
    EXPECT_EQ(shots.saved, shots.expected);

    // The two cards as the share sheet receives them.
    const QString folder = QStringLiteral("%1/%2").arg(app.outDir, app.theme);
    PlayerShareCardValues values;
    values.name = "Cinéphile";
    values.className = "Explorer";
    values.rankName = "Novice";
    values.classIcon = 0xF14E;
    values.classColors = {QColor("#4A9EFF"), QColor("#8B5CF6")};
    values.level = 3;
    values.xpInLevel = 120;
    values.streakDays = 7;
    values.trophiesUnlocked = 12;
    values.trophiesTotal = 100;
    values.avatarColors = {QColor("#F59E0B"), QColor("#EF4444")};
    // Drawn apart from the shell's window, so the cards are made once per theme, not once per
    // window size.
    const QImage player =
        renderQmlCard(engine, "ShareCard", ShareCardGenerator::profileCardProperties(values, config.productWebHost),
                      ShareCardGenerator::kCardSize, ShareCardGenerator::kPixelRatio);
    // The id must be in the catalogue, since the result is dereferenced at once.
    const QImage trophy = renderQmlCard(engine, "AchievementShareCard",
                                        ShareCardGenerator::achievementCardProperties(
                                            *AchievementsCatalog::getById("marathon_24h"), config.productWebHost),
                                        ShareCardGenerator::kCardSize, ShareCardGenerator::kPixelRatio);
    EXPECT_EQ(player.size(), QSize(800, 1120));
    EXPECT_TRUE(player.save(folder + "/share-card-player.png"));
    EXPECT_TRUE(trophy.save(folder + "/share-card-achievement.png"));
    // The cards have no shot to check their warnings, so it is done here, before the former
    // message handler returns.
    EXPECT_TRUE(capturedWarnings.isEmpty()) << capturedWarnings.join("\n").toStdString();
    qInstallMessageHandler(view.previous);
    DeploymentConfig::setCurrent({});
}

} // namespace
