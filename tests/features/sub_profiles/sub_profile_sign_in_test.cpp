#include "core/parental/parental_control.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/auth/presentation/auth_bloc.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"
#include "support/configured_container.h"
#include "support/quick_whole_app.h"

#include <QMouseEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QQuickItem* findVisual(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = findVisual(child, name)) return found;
    return nullptr;
}

// The whole application: the demo button of the sign-in page leads to the who-is-watching page, whose
// first viewer ("Principal", made for the new profile) opens the home screen once chosen.
TEST(SubProfileSignIn, DemoSignInShowsThePickerAndAChoiceOpensHome) {
    WholeApp app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openLogin());
    auto* window = app.window;
    auto* router = app.router;
    const auto page = [&] { return app.page(); };
    QMetaObject::invokeMethod(page()->findChild<QQuickItem*>("demoButton"), "clicked");

    ASSERT_TRUE(
        spinUntil([&] { return page() && page()->objectName() == "subProfilePickerScreen"; }, std::chrono::seconds(10)))
        << router->current().location.toStdString();
    auto* picker = page()->property("controller").value<QObject*>();
    ASSERT_TRUE(spinUntil([&] {
        return picker->property("status").value<SubProfilePickerController::Status>() ==
               SubProfilePickerController::Loaded;
    }));
    const GadgetListModel* tiles = qobject_cast<GadgetListModel*>(picker->property("profiles").value<QObject*>());
    ASSERT_EQ(tiles->count(), 1);
    EXPECT_EQ(tiles->at<SubProfileTile>(0).name, "Principal");
    EXPECT_EQ(picker->property("profileId").toLongLong(), serviceLocator().get<AuthBloc>()->state().profile()->id);

    // A tap on the avatar, as the viewer would.
    auto* tile = findVisual(page(), QStringLiteral("pickerTile_%1").arg(tiles->at<SubProfileTile>(0).subProfileId));
    ASSERT_TRUE(tile);
    auto* avatar = findVisual(tile, "tileAvatar");
    ASSERT_TRUE(avatar);
    window->grabWindow(); // lays the tiles out
    const QPointF p = avatar->mapToScene(QPointF(avatar->width() / 2, avatar->height() / 2));
    QMouseEvent press(QEvent::MouseButtonPress, p, window->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, window->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/home"; }));
    const auto& active = serviceLocator().get<SubProfileService>()->activeSubProfile();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->name, "Principal");
}

// The container holds the one parental lock of the process: the one start-up reads the stored PIN into,
// and the one a child viewer forces.
TEST(SubProfileSignIn, StartUpAndViewersShareTheContainersParentalLock) {
    ConfiguredContainer app;
    auto& locator = app.locator();
    auto store = std::make_shared<KeepingSecureStore>();
    locator.replaceLazySingleton<SecureStorage>([store] { return std::make_shared<SecureStorage>(store); });
    {
        // An earlier run chose the PIN.
        ParentalControl earlier(store, locator.get<PreferencesStore>());
        earlier.setIterationsForNewPins(1);
        runTask(earlier.setPIN("1234"));
    }
    ASSERT_TRUE(app.hooks.loadParentalControl);
    runTask(app.hooks.loadParentalControl());
    const auto parental = locator.get<ParentalControl>();
    EXPECT_FALSE(parental->pinUnavailable()) << "the stored PIN was read at start-up";
    ASSERT_TRUE(runTask(parental->verifyPIN("1234")));
    ASSERT_FALSE(parental->isLocked());

    SubProfile child;
    child.id = 2;
    child.isChild = true;
    locator.get<SubProfileService>()->setActive(child);
    EXPECT_TRUE(parental->isLocked());
}

} // namespace
