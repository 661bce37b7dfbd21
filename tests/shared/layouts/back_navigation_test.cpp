/*
 * Checks who gets a back request. An enabled quit guard takes it and asks for its dialog;
 * otherwise it goes to the fallback, which here is a counter. The second test installs the
 * navigation on a real window, sends keys and a mouse button to it, and reads the counter after
 * each group of events. BackNavigation is a single shared instance, so whatever a test registers
 * there must be removed again.
 */
#include "shared/layouts/back_navigation.h"
#include "shared/layouts/quit_guard.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include "support/run_task.h"
#include "support/signal_recorder.h"

namespace {

// Counts the requests that reach the fallback. The registered function holds a pointer to this
// object, so the destructor takes it out again, also when an ASSERT leaves the test early.
struct Pops {
    int count = 0;
    Pops() {
        BackNavigation::instance().setFallback([this] { ++count; });
    }
    ~Pops() { BackNavigation::instance().setFallback(nullptr); }
};

} // namespace

TEST(QuitGuard, BackOnTopLevelOpensTheDialogOnceElsewhereRouterPops) {
    Pops pops;
    QuitGuard guard;
    // The QML engine normally makes this call; the guard is built in plain C++ here, so the test
    // does it.
    guard.componentComplete();
    SignalRecorder requested(&guard, &QuitGuard::dialogRequested);

    guard.setEnabled(false); // "/vod/42"
    // The result says whether a handler took the request. False still means that the fallback ran,
    // as the counter shows.
    EXPECT_FALSE(BackNavigation::instance().requestBack());
    EXPECT_EQ(pops.count, 1);
    EXPECT_EQ(requested.count(), 0);

    guard.setEnabled(true); // "/vod"
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    EXPECT_TRUE(guard.dialogOpen());
    EXPECT_EQ(requested.count(), 1);
    // A second request while it is open changes nothing.
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    // The second request was answered with true, so it is used up: it neither asks for the dialog
    // again nor goes to the fallback.
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(pops.count, 1);

    // The guard has to be told that its dialog was closed before it will ask for another one.
    guard.dialogClosed();
    EXPECT_FALSE(guard.dialogOpen());
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    EXPECT_EQ(requested.count(), 2);
}

TEST(BackNavigation, DesktopKeysAndMouseBackBecomeBackRequests) {
    Pops pops;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 400; height: 300
            property alias field: field
            property alias popup: popup
            property alias player: player
            property alias plain: plain
            Item { id: plain; focus: true; width: 10; height: 10 }
            TextField { id: field; y: 20 }
            Item { id: player; property bool ownsEscape: true
                   Item { id: playerChild; objectName: "playerChild" } }
            Popup { id: popup; closePolicy: Popup.NoAutoClose; width: 50; height: 50 }
            property alias tipped: tipped
            Button { id: tipped; y: 60; text: "Trier"; ToolTip.text: text; ToolTip.visible: activeFocus }
        })",
                      QUrl());
    // Declared after the engine and the counter, so the window is destroyed before both.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window);
    window->show();
    BackNavigation::instance().install(window);
    auto plain = root->property("plain").value<QQuickItem*>();
    auto field = root->property("field").value<QQuickItem*>();
    auto player = root->property("player").value<QQuickItem*>();
    auto* popup = root->property("popup").value<QObject*>();

    // Sends presses without releases, so the counts below show that a back request is made on the
    // press.
    auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(window, &event);
    };

    plain->forceActiveFocus();
    press(Qt::Key_Escape);
    press(Qt::Key_Left, Qt::AltModifier);
    press(Qt::Key_Back);
    press(Qt::Key_Escape, Qt::NoModifier, true); // a held Escape asks once
    press(Qt::Key_Left);                         // plain Left is focus traversal
    QMouseEvent back(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::BackButton,
                     Qt::BackButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &back);
    // Escape, Alt+Left, the Back key and the mouse button make four; the repeated Escape and the
    // plain Left add nothing.
    EXPECT_EQ(pops.count, 4);

    field->forceActiveFocus();
    // Escape is no back request while a text field has the focus, but Alt+Left still is.
    press(Qt::Key_Escape);
    EXPECT_EQ(pops.count, 4);
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pops.count, 5);

    player->forceActiveFocus();
    // The focused item sets ownsEscape, so Escape is left to it.
    press(Qt::Key_Escape);
    EXPECT_EQ(pops.count, 5);

    plain->forceActiveFocus();
    QMetaObject::invokeMethod(popup, "open");
    QCoreApplication::processEvents();
    // The popup does not close on Escape by itself, so the unchanged count comes from the
    // navigation holding back while a popup is open.
    press(Qt::Key_Escape);
    EXPECT_EQ(pops.count, 5);
    QMetaObject::invokeMethod(popup, "close");
    QCoreApplication::processEvents();

    // A tooltip beside the focused button is no popup the user opened: Escape still goes back.
    root->property("tipped").value<QQuickItem*>()->forceActiveFocus();
    // Looks for the window's popup overlay by its class name and answers whether anything in it is
    // visible.
    const auto overlayShows = [window] {
        for (QQuickItem* child : window->contentItem()->childItems()) {
            if (!child->inherits("QQuickOverlay")) continue;
            for (QQuickItem* popupItem : child->childItems())
                if (popupItem->isVisible()) return true;
        }
        return false;
    };
    // Waits until the tooltip is really on screen. Without this, Escape could arrive before it and
    // the check would prove nothing.
    ASSERT_TRUE(spinUntil(overlayShows, std::chrono::seconds(10)));
    press(Qt::Key_Escape);
    EXPECT_EQ(pops.count, 6);
}
