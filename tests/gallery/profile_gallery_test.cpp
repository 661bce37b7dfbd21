/*
 * Drives the real router and QML pages through two passes, one before and one after cosmetics and
 * preferences are written, and takes pictures at every stop. A single lambda does the walk for
 * both passes, so they differ only in stored data and in the prefix of the picture names. Each
 * stop waits for its page to report itself ready before the picture is taken. The data for the
 * second pass must be written between the two calls.
 */
#include "gallery_view.h"
#include "core/database/app_database.h"
#include "core/database/game_queries.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Polls until the named item is shown, has a page object, and that page's `busy` property reads
// false. An empty `busy` names no property, so it reads as false and adds no wait. On a time-out
// the failure is recorded but the last item found is still returned, possibly null, so callers
// check it.
QQuickItem* waitForScreen(QQuickWindow* window, const char* name, const char* busy) {
    QQuickItem* screen = nullptr;
    EXPECT_TRUE(spinUntil([&] {
        screen = findShown(window, name);
        auto* page = screen ? screen->property("page").value<QObject*>() : nullptr;
        // The placeholder hidden too: a page on its way out may still answer.
        return page && !page->property(busy).toBool() && !findShown(screen, QStringLiteral("cosmeticsLoading"));
    })) << name;
    return screen;
}

// The profile and cosmetics screens of a new user, then of one who owns and wears cosmetics, in this
// run's theme at the gallery's three sizes.
TEST(ProfileGallery, ProfileAndCosmetics) {
    GalleryApp app;
    loadPreparedFonts();
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("profile-")};
    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    // An ASSERT in here leaves only the lambda: the remaining sizes of that pass are skipped, yet
    // the test goes on after the call.
    auto visit = [&](const QString& state) {
        for (const QSize size : sizes) {
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            router->go("/profile");
            auto* profile = waitForScreen(view.window, "profileScreen", "");
            ASSERT_TRUE(profile);
            auto* page = profile->property("page").value<QObject*>();
            // The wait above was given no busy property for this screen, so its figures need their
            // own wait.
            ASSERT_TRUE(spinUntil([&] { return page->property("figuresLoaded").toBool(); }));
            shots.shoot(state + "profile");
            // The pickers, further down the column.
            if (auto* flick = profile->findChild<QQuickItem*>("avatarGrid")) {
                // Climbs from the grid to the nearest ancestor with both properties, which marks a
                // Flickable, and scrolls it to its end. A content height of 1400 in a height of
                // 800 gives 600; shorter content gives 0.
                for (QQuickItem* p = flick->parentItem(); p; p = p->parentItem()) {
                    if (p->property("contentHeight").isValid() && p->property("flickableDirection").isValid()) {
                        p->setProperty("contentY",
                                       std::max(0.0, p->property("contentHeight").toDouble() - p->height()));
                        break;
                    }
                }
            }
            shots.shoot(state + "profile-pickers");

            router->go("/cosmetics");
            auto* cosmetics = waitForScreen(view.window, "cosmeticsScreen", "loading");
            ASSERT_TRUE(cosmetics);
            shots.shoot(state + "cosmetics");
            // The result of the call is not looked at, so the tab index is checked before the
            // picture.
            QMetaObject::invokeMethod(cosmetics, "showTab", Q_ARG(QVariant, 2));
            EXPECT_EQ(cosmetics->property("tabIndex").toInt(), 2);
            shots.shoot(state + "cosmetics-frames");
            // Deletes the pages left behind now, so the next size does not find them by name.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    visit(QStringLiteral("new-"));

    auto db = serviceLocator().get<AppDatabase>();
    // The frame, pet and effect chosen in the preferences below are all among these rows; the rest
    // are owned but not worn.
    for (const auto& [type, id] :
         std::initializer_list<std::pair<const char*, const char*>>{{"pet", "pet_cosmic_dragon"},
                                                                    {"pet", "pet_cat"},
                                                                    {"pet", "pet_unicorn"},
                                                                    {"effect", "effect_fire"},
                                                                    {"effect", "effect_inferno"},
                                                                    {"frame", "frame_cosmic"},
                                                                    {"frame", "frame_fire"},
                                                                    {"frame", "frame_sapphire"}})
        runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert(type, id, "season")));
    app.prefs->setString("user_display_name", QString::fromUtf8("Maximilien-Alexandre 🎬"));
    app.prefs->setString("user_avatar_id", "space_alien");
    app.prefs->setString("user_frame_id", "frame_cosmic");
    app.prefs->setString("user_pet_id", "pet_cosmic_dragon");
    app.prefs->setString("user_effect_id", "effect_fire");
    app.prefs->setString("achievements_first_use_date", "2025-02-14T10:00:00");
    app.prefs->setStringList("achievements_content_ids", {"1", "2", "3"});
    app.prefs->setInt("stats_total_minutes", 754);
    visit(QStringLiteral("owned-"));

    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
