#include "support/qml_harness.h"
#include "app/frame_qml.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "shared/layouts/back_navigation.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>
#include <QQmlIncubationController>
#include <QTemporaryDir>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

class ShellQml : public ::testing::Test {
protected:
    void SetUp() override { serviceLocator().reset(); }
    void TearDown() override { serviceLocator().reset(); }

    QQuickItem* loadShell(int width, const QString& location, const QString& address = {}) {
        const QByteArray qml = QStringLiteral(R"(
            import QtQuick
            import Korvalune
            ShellLayout { location: "%1"; signedInAddress: "%2"
                          Rectangle { parent: pageHost; anchors.fill: parent; objectName: "page"; color: "grey" } })")
                                   .arg(location, address)
                                   .toUtf8();
        auto* shell = scene.load(qml, width, 800);
        drainEvents();
        return shell;
    }

    QmlScene scene;
};

} // namespace

TEST_F(ShellQml, LayoutFollowsTheWidthAndHostsThePage) {
    struct Case {
        int width;
        const char* layout;
    };
    for (const Case& c : {Case{1200, "desktopLayout"}, Case{1199, "tabletLayout"}, Case{600, "tabletLayout"},
                          Case{599, "phoneLayout"}}) {
        scene.root.reset();
        auto* shell = loadShell(c.width, "/home");
        ASSERT_TRUE(shell) << scene.errors.toStdString();
        EXPECT_TRUE(scene.find(c.layout)) << c.width;
        auto* page = scene.find("page");
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->isVisible());
        EXPECT_GT(page->width(), 0);
    }
}

TEST_F(ShellQml, ResizingMovesThePageIntoTheNewLayout) {
    auto* shell = loadShell(1280, "/vod/42");
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    auto* page = scene.find("page");
    EXPECT_DOUBLE_EQ(page->width(), 1280 - 221);
    shell->setWidth(500);
    drainEvents();
    EXPECT_TRUE(scene.find("phoneLayout"));
    EXPECT_DOUBLE_EQ(page->width(), 500);
    EXPECT_EQ(shell->property("controller").value<QObject*>()->property("selectedIndex").toInt(), 2);
}

// Crossing the desktop width refills the sidebar's entries for the narrower layout while the desktop
// layout, on its way out, still reads them: it must not be caught making an entry that is gone.
TEST_F(ShellQml, NarrowingWhileTheSidebarIsBuiltLeavesNoWarning) {
    const QtWarningCapture capture;
    // Tall enough for the desktop list to show more entries than the tablet has, not all twelve.
    auto* shell = scene.load(QByteArrayLiteral("import Korvalune\nShellLayout { location: \"/home\" }"), 1280, 800);
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    // What a view makes ahead of what it shows is made in the background, as in the app's window; here
    // the background never gets its turn, as on a machine too busy to give it one.
    QQmlIncubationController stalled;
    scene.engine.setIncubationController(&stalled);
    drainEvents();
    // Keyboard travel reaches every entry: all twelve are made, though only some are in view.
    auto* list = scene.find("sidebarMainItems");
    ASSERT_TRUE(list);
    EXPECT_LT(list->height(), 12 * 44);
    int entries = 0;
    for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
        entries += child->property("iconName").isValid();
    EXPECT_EQ(entries, 12);
    shell->setWidth(800);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drainEvents();
    scene.engine.setIncubationController(nullptr);
    EXPECT_TRUE(scene.find("tabletLayout"));
    EXPECT_TRUE(capture.warnings().isEmpty()) << capture.text();
}

TEST_F(ShellQml, BackOnTopLevelAsksToQuitOnce) {
    auto* shell = loadShell(1280, "/vod");
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    int pops = 0;
    BackNavigation::instance().setFallback([&] { ++pops; });
    auto* dialog = shell->findChild<QObject*>("quitDialog");
    ASSERT_TRUE(dialog);

    EXPECT_TRUE(BackNavigation::instance().requestBack());
    EXPECT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    // Further requests while it is open change nothing.
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    drainEvents();
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(pops, 0);
    // "Annuler" holds the focus, and Escape answers it: the dialog closes and nothing is popped.
    auto* cancel = scene.find("quitCancel");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(cancel->hasActiveFocus());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(scene.window.get(), &escape);
    EXPECT_TRUE(popupGone(dialog));
    EXPECT_EQ(pops, 0);
    EXPECT_FALSE(shell->property("quitGuard").value<QObject*>()->property("dialogOpen").toBool());

    shell->setProperty("location", "/vod/42");
    EXPECT_FALSE(BackNavigation::instance().requestBack());
    EXPECT_EQ(pops, 1);
    BackNavigation::instance().setFallback(nullptr);
}

// A root page pushed over another (add a friend from the friends list) goes back instead of asking to quit.
TEST_F(ShellQml, BackOnAPushedRootPageGoesBack) {
    auto* shell = loadShell(1280, "/friends");
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    auto auth = std::dynamic_pointer_cast<ManualAuthStateSource>(serviceLocator().get<AuthStateSource>());
    ASSERT_TRUE(auth);
    auth->setState(AuthStatus::authenticated, 1);
    auto* router = serviceLocator().get<AppRouter>()->router();
    router->go("/friends");
    router->push("/friends/add");
    shell->setProperty("location", "/friends/add");
    drainEvents();
    int pops = 0;
    BackNavigation::instance().setFallback([&] {
        ++pops;
        router->pop();
    });
    auto* dialog = shell->findChild<QObject*>("quitDialog");
    ASSERT_TRUE(dialog);

    EXPECT_FALSE(BackNavigation::instance().requestBack());
    drainEvents();
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(router->location(), "/friends");
    // Back on the friends list, nothing is under it: now back asks to quit.
    shell->setProperty("location", "/friends");
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    EXPECT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(popupGone(dialog));
    BackNavigation::instance().setFallback(nullptr);
}

TEST_F(ShellQml, DemoBannerOnlyForTheDemoProfile) {
    auto* shell = loadShell(800, "/home", "demo://localhost");
    ASSERT_TRUE(shell) << scene.errors.toStdString();
    EXPECT_TRUE(scene.find("demoBanner")->isVisible());
    shell->setProperty("signedInAddress", "http://provider.example");
    EXPECT_FALSE(scene.find("demoBanner")->isVisible());
}
