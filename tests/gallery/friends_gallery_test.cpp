#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/state/friend_activity_state.h"
#include "features/friends/domain/friend_repository.h"
#include "features/friends/presentation/friends_bloc.h"
#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// "/friends" in each tab (the rankings signed out, so generated and marked) and "/friends/add" with and
// without an error, in this run's theme at the gallery's three sizes. The viewer has the demo friends, a
// request sent, and two requests received (one with a very long name).
TEST(FriendsGallery, FriendsAndAddFriend) {
    GalleryApp app;
    loadPreparedFonts();
    // The friends screen's controller as the interface library registers it (the gallery keeps its own
    // sign-in state, so not the whole set).
    serviceLocator().registerFactory<FriendsBloc>([] {
        return std::make_shared<FriendsBloc>(serviceLocator().get<FriendRepository>(),
                                             serviceLocator().get<FriendActivityState>());
    });
    app.prefs->setInt("stats_daily_" + QDate::currentDate().toString("yyyy-MM-dd"), 95);
    auto db = serviceLocator().get<AppDatabase>();
    runTask(db->insertRow(FriendsCompanion::insert(-1, "KRV-ZZZZ-2345", "Zoé", {}, "pending_sent", {}, false)));
    runTask(db->insertRow(FriendsCompanion::insert(-1, "KRV-RRRR-2345", "Lina", {}, "pending_received", {}, false)));
    runTask(db->insertRow(
        FriendsCompanion::insert(-1, "KRV-WWWW-2345", QString(200, QChar('W')), {}, "pending_received", {}, false)));
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    // Long enough for the rankings to finish sliding to the chosen one.
    GalleryShots shots{view, {}, QStringLiteral("friends-")};
    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    for (const QSize size : sizes) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/friends");
        QQuickItem* screen = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            screen = findShown(view.window, "friendsScreen");
            auto* c = screen ? screen->property("controller").value<QObject*>() : nullptr;
            return c && c->property("status").value<LoadStatus::Value>() == LoadStatus::Success;
        })) << router->current().pattern.toStdString()
            << " " << (screen ? "screen" : "none") << " "
            << (screen ? screen->property("controller")
                             .value<QObject*>()
                             ->property("errorMessage")
                             .toString()
                             .toStdString()
                       : "");
        auto* tabs = screen->property("tabs").value<QQuickItem*>();
        chooseTab(tabs, 0);
        shots.shoot("friends");
        chooseTab(tabs, 1);
        shots.shoot("requests");
        chooseTab(tabs, 2);
        ASSERT_TRUE(spinUntil([&] {
            auto* tab = findShown(view.window, "leaderboardTab");
            auto* c = tab ? tab->property("controller").value<QObject*>() : nullptr;
            return c && !c->property("loading").toBool();
        }));
        auto* boards = findShown(view.window, "boardTabs");
        chooseTab(boards, 0);
        shots.shoot("ranking-friends");
        chooseTab(boards, 1);
        shots.shoot("ranking-regional");
        chooseTab(boards, 2);
        shots.shoot("ranking-world");

        router->push("/friends/add");
        QQuickItem* add = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            add = findShown(view.window, "addFriendScreen");
            auto* page = add ? add->property("page").value<QObject*>() : nullptr;
            return page && !page->property("loading").toBool();
        }));
        shots.shoot("add");
        auto* page = add->property("page").value<QObject*>();
        QMetaObject::invokeMethod(page, "submit", Q_ARG(QString, "krv-abcd-efgh"), Q_ARG(QString, "   "));
        EXPECT_FALSE(page->property("errorText").toString().isEmpty());
        shots.shoot("add-error");
        // Back to the friends screen, which keeps its tabs: each size starts again from the first ones.
        router->pop();
        ASSERT_TRUE(settle(view.window));
        // Pages left are deleted later, which a pumped loop never reaches: delete them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
