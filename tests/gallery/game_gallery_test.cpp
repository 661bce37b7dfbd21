/*
 * Drives the challenges and season pages through two stages and saves a picture of each page at
 * every size. The factories go into the locator and the sign-in is set before the engine loads the
 * root view, then navigation starts once the router rests on "/sub-profiles". All stages share one
 * database, so the fresh pictures must be taken before `progress` writes to it; nothing puts the
 * data back afterwards.
 */
#include "gallery_view.h"
#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "core/router/app_router.h"
#include "features/challenges/presentation/challenges_bloc.h"
#include "features/season/presentation/season_bloc.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// "/challenges" and "/season" fresh, then with progress: a challenge completed, one claimed, others on
// their way; 2600 XP with tiers 1, 2 and 5 claimed. In this run's theme at the gallery's three sizes.
TEST(GameGallery, ChallengesAndSeason) {
    // Comes first because its constructor resets the locator, which would drop factories
    // registered earlier. Declared before the engine, it is also destroyed after it, so the
    // temporary root outlives the view.
    GalleryApp app;
    loadPreparedFonts();
    auto& locator = serviceLocator();
    // The two controllers as the interface library registers them.
    locator.registerFactory<ChallengesBloc>([&locator] {
        return std::make_shared<ChallengesBloc>(locator.get<ChallengeService>(), locator.get<SeasonService>());
    });
    locator.registerFactory<SeasonBloc>(
        [&locator] { return std::make_shared<SeasonBloc>(locator.get<SeasonService>()); });
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = locator.get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    // The screen is looked up again on each pass, as it may not exist right after `go`.
    // ASSERT_TRUE leaves only this lambda: after a timeout the failure is recorded and the run
    // still goes on to the picture.
    auto open = [&](const char* route, const char* screenName) {
        router->go(route);
        ASSERT_TRUE(spinUntil([&] {
            auto* screen = findShown(view.window, screenName);
            auto* c = screen ? screen->property("controller").value<QObject*>() : nullptr;
            return c && c->property("status").value<LoadStatus::Value>() == LoadStatus::Success;
        })) << route;
    };
    auto progress = [&] {
        auto challenges = locator.get<ChallengeService>();
        auto season = locator.get<SeasonService>();
        // Every active challenge moves; the first daily completes and the first weekly is claimed.
        runTask(challenges->onSessionRecorded(3, "live", 2, 23, true, 20));
        auto db = locator.get<AppDatabase>();
        const auto dailies = runTask(challenges->watchDailyChallenges().first());
        const auto weeklies = runTask(challenges->watchWeeklyChallenges().first());
        // Written straight to the table to reach a state past the goal: a target of 20 would
        // become 35. The weekly is marked completed here so that it can be claimed just below.
        runTask(db->customStatement(QStringLiteral("UPDATE challenges SET current_value = target_value + 15, "
                                                   "is_completed = 1 WHERE id IN (%1, %2)")
                                        .arg(dailies.first().id)
                                        .arg(weeklies.first().id)
                                        .toUtf8()));
        runTask(challenges->claimReward(weeklies.first().id));
        runTask(season->addXp(2600));
        for (const int tier : {1, 2, 5}) runTask(season->claimTier(tier));
    };

    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    for (const char* stage : {"fresh", "progress"}) {
        // Runs once, ahead of the first size. QByteArray compares the characters, where two `const
        // char*` would compare addresses.
        if (QByteArray(stage) == "progress") progress();
        for (const QSize size : sizes) {
            view.window->resize(size);
            // A new object for each size starts both counts at zero, so the check at the end of
            // the loop compares 2 with 2.
            GalleryShots shots{
                view, QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height()),
                QStringLiteral("game-")};
            QDir().mkpath(shots.folder);
            open("/challenges", "challengesScreen");
            shots.shoot(QStringLiteral("challenges-%1").arg(QLatin1String(stage)));
            open("/season", "seasonScreen");
            shots.shoot(QStringLiteral("season-%1").arg(QLatin1String(stage)));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(shots.saved, shots.expected);
        }
    }
    qInstallMessageHandler(view.previous);
}

} // namespace
