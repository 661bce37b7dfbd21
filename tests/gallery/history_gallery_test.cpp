/*
 * Fills the watch history, pictures the history tabs and the activity log at each size, then
 * clears the history and pictures them again. The filled pass has to come first, since it seeds
 * the database that the empty pass clears. Within a size, the log is pushed over the history page
 * and popped again before the next resize. One `GalleryShots` serves the whole run, with only its
 * folder changing, so its counts are checked once at the end.
 */
#include "gallery_view.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/preferences_store.h"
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

// Builds the rows in a `SampleCatalogue` and writes them to the database only with the closing
// `storeIn`. Times are counted back from the real clock.
void seed(AppDatabase& db) {
    const QDateTime now = QDateTime::currentDateTime();
    SampleCatalogue rows;
    const QStringList names{"TF1 HD", QString("Chaîne au nom très long ").repeated(4), "Arte", "France 24"};
    // The gaps grow with the square of the index: 30, 5030, 20030 and 45030 seconds ago, the last
    // about twelve and a half hours. Depending on the hour of the run, the older ones may fall on
    // the day before.
    for (int i = 0; i < names.size(); ++i)
        rows.channel(names[i]).lastWatched = std::optional<QDateTime>(now.addSecs(-(i * i * 5000 + 30)));
    // Position and duration in seconds, one film per case: halfway through (1800 of 3600), no
    // known duration, and a position beyond the end (6000 of 5400).
    const std::tuple<const char*, qint64, std::optional<qint64>> films[] = {
        {"Le Grand Voyage", 1800, 3600}, {"Un film sans durée connue", 125, std::nullopt}, {"Fini", 6000, 5400}};
    for (const auto& [name, position, duration] : films) {
        auto& row = rows.movie(QString::fromUtf8(name));
        row.lastPosition = position;
        row.durationSecs = duration;
    }
    const std::pair<const char*, int> shows[] = {{"Les Enquêtes", 1}, {"Une série d'hier", 3}, {"Ancienne", 20}};
    for (const auto& [name, days] : shows)
        rows.show(QString::fromUtf8(name)).lastWatched = std::optional<QDateTime>(now.addDays(-days));
    rows.storeIn(db);
}

// "/history" in each tab, filled and empty, and "/activity-log" filled, filtered and empty, in this
// run's theme at the gallery's three sizes.
TEST(HistoryGallery, HistoryAndActivityLog) {
    GalleryApp app;
    loadPreparedFonts();
    app.prefs->setInt("stats_total_minutes", 125);
    auto db = serviceLocator().get<AppDatabase>();
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("history-")};
    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    for (const bool filled : {true, false}) {
        if (filled) seed(*db);
        else {
            runTask(db->live().clearChannelHistory());
            runTask(db->catalogue().clearVodHistory());
            runTask(db->catalogue().clearSeriesHistory());
        }
        // Both passes write to the same folders, so the prefix keeps the empty pictures from
        // replacing the filled ones: history-channels.png beside history-empty-channels.png.
        const QString state = filled ? QStringLiteral("") : QStringLiteral("empty-");
        for (const QSize size : sizes) {
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            router->go("/history");
            QQuickItem* screen = nullptr;
            ASSERT_TRUE(spinUntil([&] { return (screen = findShown(view.window, "historyScreen")) != nullptr; }));
            auto* tabs = screen->property("tabs").value<QQuickItem*>();
            const char* names[] = {"channels", "movies", "series"};
            for (int tab = 0; tab < 3; ++tab) {
                chooseTab(tabs, tab);
                // The item's name tells both the tab and the state, such as "channelsList" or
                // "moviesEmpty". Waiting for it ensures that the chosen tab is the one shown
                // before the picture.
                const QString list = QString::fromLatin1(names[tab]) + (filled ? "List" : "Empty");
                ASSERT_TRUE(spinUntil([&] { return findShown(view.window, qPrintable(list)) != nullptr; }))
                    << list.toStdString();
                shots.shoot(state + names[tab]);
            }
            router->push("/activity-log");
            QQuickItem* log = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                log = findShown(view.window, "activityLogScreen");
                auto* c = log ? log->property("controller").value<QObject*>() : nullptr;
                return c && c->property("status").value<LoadStatus::Value>() == LoadStatus::Success;
            }));
            shots.shoot(state + "activity-log");
            // Filtering is pictured only with rows to filter, so these names need no state prefix.
            // `shoot` waits for the window to settle after each change of filter.
            if (filled) {
                auto* c = log->property("controller").value<QObject*>();
                c->setProperty("filter", "vod");
                shots.shoot("activity-log-movies");
                c->setProperty("filter", "series");
                shots.shoot("activity-log-series");
            }
            router->pop();
            // Lets the return to the history page finish before the deferred deletions are
            // delivered and the window is resized.
            ASSERT_TRUE(settle(view.window));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Six pictures per size when filled and four when empty, over three sizes: 30 in all.
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
