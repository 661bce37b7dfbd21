/*
 * Renders the stats screen as a set of pictures, first against empty preferences and then against
 * invented viewing data written straight into them. The seeding helper fills the keys of the stats
 * and achievement trackers, and a small predicate tells the test when a tab has loaded, so a shot
 * is taken only after its data is in. The empty pass has to come first, because both passes share
 * one store and nothing clears it. At each size the screen is left and entered again, so it opens
 * anew on the preferences of that pass.
 */
#include "gallery_view.h"
#include "core/gamification/achievement_tracker.h"
#include "core/router/app_router.h"
#include "core/stats/stats_tracker.h"
#include "features/stats/presentation/stats_screen_controller.h"
#include "support/gallery_seeder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QString json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A few weeks of viewing: daily minutes over the last weeks, an evening peak, named channels (one with
// markup in its name, drawn as text), categories in two languages, genres and a handful of trophies.
void seed(PreferencesStore& prefs) {
    const QDate today = QDate::currentDate();
    qint64 total = 0;
    // One day in five is left out: n runs 0, 1, 2, 3, 5, 6, 7, 8, 10, so the days 4, 9 and 14 back
    // have no entry. The unbroken run ending today is therefore four days, which agrees with the
    // streak of 4 written further down.
    for (int n = 0; n < 120; n += (n % 5 == 3 ? 2 : 1)) {
        // Between 15 and 174 minutes, spread without randomness so that runs are comparable: 15
        // for today, 52 for yesterday, 40 for five days ago.
        const int minutes = 15 + (n * 37) % 160;
        prefs.setInt(StatsTracker::dailyKey(today.addDays(-n)), minutes);
        total += minutes;
    }
    prefs.setInt(StatsTracker::kTotalMinutes, total);
    QJsonObject hourly;
    // An hour before seven gets nothing except midnight with 40; from 19 on 120 is added, so 18 h
    // gives 54, 19 h gives 187 and 20 h the peak of 200.
    for (int h = 0; h < 24; ++h)
        hourly.insert(QString::number(h), h < 7 ? (h == 0 ? 40 : 0) : (h * 13) % 90 + (h >= 19 ? 120 : 0));
    prefs.setString(StatsTracker::kHourlyMinutes, json(hourly));
    // c4 and c5 sit at 59 and 60 minutes, either side of a full hour, and their order by minutes
    // is the reverse of their order by id.
    prefs.setString(StatsTracker::kChannelsWatched,
                    json({{"c1", 930}, {"c2", 610}, {"c3", 240}, {"c4", 59}, {"c5", 60}, {"c6", 12}}));
    prefs.setString(StatsTracker::kChannelNames, json({{"c1", "TF1 HD"},
                                                       {"c2", "Canal+ Cinéma <b>Premier</b>"},
                                                       {"c3", "Arte"},
                                                       {"c4", "France 24 — édition internationale du soir"},
                                                       {"c5", "BBC One"},
                                                       {"c6", "M6"}}));
    prefs.setString(StatsTracker::kCategoryMinutes, json({{"FR | FILMS", 1240},
                                                          {"FR | SERIES", 610},
                                                          {"EN | SERIES", 380},
                                                          {"FR | SPORT", 300},
                                                          {"EN | DOCUMENTAIRES", 140},
                                                          {"DE | KIDS", 45}}));
    prefs.setInt(StatsTracker::kLongestStreak, 12);
    prefs.setString(AchievementTracker::kGenreMinutes, json({{"action", 420},
                                                             {"comedy", 310},
                                                             {"drama", 260},
                                                             {"horror", 90},
                                                             {"western", 60},
                                                             {"animation", 30},
                                                             {"documentary", 15}}));
    prefs.setStringList(AchievementTracker::kContentIds, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    prefs.setStringList(AchievementTracker::kLiveChannels, {"c1", "c2", "c3", "c4", "c5", "c6"});
    prefs.setStringList(AchievementTracker::kCategories, {"FR | FILMS", "FR | SERIES", "EN | SERIES", "FR | SPORT"});
    prefs.setInt(AchievementTracker::kNightCount, 3);
    prefs.setInt(AchievementTracker::kStreakDays, 4);
    const QDateTime now = QDateTime::currentDateTime();
    // watch_10 and watch_50 stand at 9, the number of content ids above, and stay locked; the
    // other six also appear in the unlocked list below, which must agree with these counts.
    prefs.setString(AchievementTracker::kProgress, json({{"first_watch", 1},
                                                         {"watch_10", 9},
                                                         {"watch_50", 9},
                                                         {"cast_first", 1},
                                                         {"mosaic_mode", 1},
                                                         {"valentine", 1},
                                                         {"new_year", 1},
                                                         {"easter_404", 1}}));
    prefs.setString(AchievementTracker::kUnlocked,
                    json({{"first_watch", AchievementTracker::timeText(now.addDays(-20))},
                          {"cast_first", AchievementTracker::timeText(now.addDays(-4))},
                          {"mosaic_mode", AchievementTracker::timeText(now.addDays(-2))},
                          {"valentine", AchievementTracker::timeText(now.addDays(-1))},
                          {"new_year", AchievementTracker::timeText(now.addDays(-1))},
                          {"easter_404", AchievementTracker::timeText(now.addSecs(-600))}}));
    // Four months back is at least 120 days, so it comes before the oldest seeded day, 118 days
    // ago.
    prefs.setString(AchievementTracker::kFirstUseDate, AchievementTracker::timeText(now.addMonths(-4)));
}

// A missing screen or a controller of another type gives false, so this can be polled while the
// page is still being built.
bool tabLoaded(QQuickItem* screen, int tab) {
    auto* controller = screen ? screen->property("controller").value<StatsScreenController*>() : nullptr;
    return controller && controller->isLoaded(tab);
}

// "/stats" in each tab, first with nothing recorded and then seeded, in this run's theme at the
// gallery's three sizes; the summary also scrolled to its end.
TEST(StatsGallery, EachTabEmptyAndSeeded) {
    GalleryApp app;
    loadPreparedFonts();
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("stats-")};
    const char* names[] = {"summary", "activity", "content", "trophies"};
    for (const bool seeded : {false, true}) {
        if (seeded) {
            seed(*app.prefs);
            // The achievement tracker serves the score it worked out for a while: the seeded one shows once
            // that while is over, which no event marks.
            pump(AchievementTracker::kReuseMs + 500);
        }
        const QString state = seeded ? QStringLiteral("seeded-") : QStringLiteral("empty-");
        for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            router->go("/home");
            ASSERT_TRUE(settle(view.window));
            // Objects given to deleteLater are destroyed now instead of at some later turn of the
            // event loop, so the previous visit's screen does not linger beside the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            router->go("/stats");
            QQuickItem* screen = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                screen = findShown(view.window, "statsScreen");
                return tabLoaded(screen, 0);
            }));
            for (int tab = 0; tab < 4; ++tab) {
                chooseTab(findShown(view.window, "statsTabs"), tab);
                ASSERT_TRUE(spinUntil([&] { return tabLoaded(screen, tab); })) << names[tab];
                shots.shoot(state + names[tab]);
                if (tab == 0) {
                    auto* summary = findShown(view.window, "statsSummary");
                    ASSERT_TRUE(summary);
                    // Scrolls to the end: content 1500 high in a view of 700 gives 800, and
                    // content shorter than the view is held at 0.
                    summary->setProperty(
                        "contentY", std::max(0.0, summary->property("contentHeight").toDouble() - summary->height()));
                    shots.shoot(state + "summary-end");
                }
            }
        }
    }
    // Five pictures, four tabs and the summary's end, at three sizes in two states make 30 calls
    // to shoot.
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
