#include "gallery_view.h"
#include "core/database/app_database.h"
#include "core/database/viewer_queries.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/domain/sub_profile_repository.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The viewer pages in the theme of this run, at the three sizes: the who-is-watching page with one,
// five and six viewers (a child among them), its tile menu and delete dialog, the editor of a new and
// of an existing viewer, the genre picker over the editor, and the family dashboard.
TEST(SubProfilesGallery, ViewerPagesAtEverySize) {
    GalleryApp app;

    // Provider profile 1 has no viewer yet (the page makes "Principal"); 2 has five, 3 has six.
    auto repo = serviceLocator().get<SubProfileRepository>();
    const QList<std::tuple<QString, QString, bool, std::optional<quint32>, QStringList>> family = {
        {"Papa", "gaming_controller", false, std::nullopt, {"action", "sport"}},
        {"Maman", "animal_owl", false, 0xFFEC4899u, {"drama", "romance"}},
        {"Léa", "animal_fox", true, 0xFF10B981u, {"kids", "animation"}},
        {"Un prénom vraiment beaucoup trop long", "space_astronaut", false, 0xFFF59E0Bu, {}},
        {"Salon", "food_popcorn", false, std::nullopt, {"music"}},
        {"Mamie", "nature_flower", false, 0xFF06B6D4u, {"cooking", "history"}},
    };
    QList<SubProfile> five;
    for (qint64 profileId : {2, 3}) {
        const int count = profileId == 2 ? 5 : 6;
        for (int i = 0; i < count; ++i) {
            const auto& [name, avatar, child, color, genres] = family[i];
            const auto made = runTask(repo->createSubProfile(profileId, name, avatar, child, color, genres));
            if (profileId == 2) five << made;
        }
    }
    runTask(repo->switchSubProfile(2, five[1].id));
    // The dashboard's family: history of three of the five viewers, one with nothing watched.
    auto db = serviceLocator().get<AppDatabase>();
    const struct {
        int who;
        const char* id;
        const char* type;
        qint64 seconds;
        const char* name;
    } rows[] = {{0, "101", "live", 3725, "TF1 HD"},
                {1, "m-7", "vod", 6120, "Le Grand Bleu"},
                {2, "s-3", "series", 1500, "Les Mystérieuses Cités d'or"},
                {2, "k-9", "live", 45, ""},
                {0, "x-1", "radio", 0, "Radio Nova"},
                {1, "m-8", "vod", 600, "Amélie"}};
    for (const auto& r : rows)
        runTask(
            db->viewers().upsertSubProfileHistory(five[r.who].id, r.id, r.type, r.seconds, std::nullopt, r.name, 0));
    SubProfile active = five[1];
    active.isActive = true;
    serviceLocator().get<SubProfileService>()->setActive(active);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* window = view.window;
    QObject* routed = view.routed;
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto page = [&] { return qobject_cast<QQuickItem*>(routed->property("currentPage").value<QObject*>()); };

    GalleryShots shots{view, {}, QStringLiteral("viewers-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        const auto shoot = [&](const QString& name) { shots.shoot(name); };
        const auto openPicker = [&](int profileId) -> QObject* {
            app.auth->setState(AuthStatus::authenticated, profileId);
            router->go("/home");
            EXPECT_TRUE(settle(window));
            router->go("/sub-profiles");
            auto* controller = page() ? page()->property("controller").value<QObject*>() : nullptr;
            EXPECT_TRUE(controller);
            if (!controller) return nullptr;
            EXPECT_TRUE(spinUntil([&] {
                return controller->property("status").value<SubProfilePickerController::Status>() ==
                       SubProfilePickerController::Loaded;
            }));
            return controller;
        };
        capturedWarnings.clear();

        ASSERT_TRUE(openPicker(1));
        shoot("picker-one");
        auto* picker = openPicker(3);
        ASSERT_TRUE(picker);
        shoot("picker-six");
        picker = openPicker(2);
        ASSERT_TRUE(picker);
        shoot("picker-five");

        // The tile menu and the delete dialog of the child.
        auto* screen = page();
        const auto tile =
            qobject_cast<GadgetListModel*>(picker->property("profiles").value<QObject*>())->at<SubProfileTile>(2);
        const QVariant child = QVariantMap{{"id", tile.subProfileId},
                                           {"name", tile.name},
                                           {"accent", tile.accent},
                                           {"avatar", QVariant::fromValue(tile.avatar)}};
        QObject* menu = screen->findChild<QObject*>("pickerTileMenu");
        ASSERT_TRUE(menu);
        QMetaObject::invokeMethod(menu, "openFor", Q_ARG(QVariant, child));
        shoot("picker-menu");
        QMetaObject::invokeMethod(menu, "close");
        QObject* dialog = screen->findChild<QObject*>("pickerDeleteDialog");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(popupGone(menu));
        QMetaObject::invokeMethod(dialog, "openFor", Q_ARG(QVariant, child));
        shoot("picker-delete");
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(popupGone(dialog));

        // The editor: a new viewer, then the child with its colour and genres, then its genres.
        QMetaObject::invokeMethod(screen, "addViewer");
        shoot("editor-new");
        auto* stack = screen->property("pages").value<QObject*>();
        // Back is a page of the stack leaving: done once the stack is one page deep and still.
        const auto backTo = [&](int depth) {
            QMetaObject::invokeMethod(stack->property("currentItem").value<QObject*>(), "back");
            ASSERT_TRUE(spinUntil(
                [&] { return stack->property("depth").toInt() == depth && !stack->property("busy").toBool(); }));
        };
        backTo(1);
        QMetaObject::invokeMethod(screen, "editViewer", Q_ARG(QVariant, child.toMap()["id"]));
        shoot("editor-child");
        QMetaObject::invokeMethod(stack->property("currentItem").value<QObject*>(), "openGenres");
        shoot("genre-picker");
        backTo(2);
        backTo(1);

        // The family dashboard, for everybody and for one viewer; then the genre picker's own route.
        // Choosing a viewer on the pages above changed who is watching: back to "Maman" of profile 2.
        serviceLocator().get<SubProfileService>()->setActive(active);
        app.auth->setState(AuthStatus::authenticated, 2);
        router->go("/family-dashboard");
        auto* dashboard = page() ? page()->property("controller").value<QObject*>() : nullptr;
        ASSERT_TRUE(dashboard);
        ASSERT_TRUE(spinUntil([&] { return !dashboard->property("loading").toBool(); }));
        shoot("dashboard");
        dashboard->setProperty("filter", five[3].id);
        shoot("dashboard-empty-filter");
        router->go("/genre-picker");
        shoot("genre-picker-route");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
