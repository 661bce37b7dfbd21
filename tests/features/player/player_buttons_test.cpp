/*
 * Sends key events to the player's buttons in a small QML scene, to check which keys activate a
 * focused button and which travel on. The scene counts clicks in one property and collects the
 * keys that reach the root item in another, and the test reads both back.
 */
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// Pulls in the static plugin, so that the scene's import of Korvalune resolves.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Sends a key to the focused item; true when something in the scene took it.
bool send(QQuickWindow* window, QEvent::Type type, int k) {
    // Delivery is synchronous, so an event on the stack will do and its accepted flag is final on
    // return.
    QKeyEvent event(type, k, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

} // namespace

TEST(PlayerButtons, SelectKeysActAndOtherKeysPassOn) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Item {
            property int runs: 0
            property var passed: []
            Keys.onPressed: (event) => { passed.push(event.key); passed = passed; }
            Row {
                PlayerControlButton { objectName: "round"; iconName: "play_arrow"; onClicked: runs++ }
                TvFocusIconButton { objectName: "small"; iconName: "subtitles"; tooltip: "Sous-titres"; onClicked: runs++ }
                TvFocusIconButton { objectName: "bare"; iconName: "speed" }
            }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    int expectedRuns = 0;
    for (const char* name : {"round", "small"}) {
        SCOPED_TRACE(name);
        auto* button = scene.find(name);
        button->forceActiveFocus();
        ASSERT_TRUE(button->hasActiveFocus());
        // One click per press and release pair: three for each button, six in the end.
        for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select}) {
            send(scene.window.get(), QEvent::KeyPress, k);
            send(scene.window.get(), QEvent::KeyRelease, k);
            EXPECT_EQ(root->property("runs").toInt(), ++expectedRuns);
        }
        // Emptied so that the list holds this button's four keys alone, in the order sent.
        root->setProperty("passed", QVariantList{});
        for (int k : {Qt::Key_M, Qt::Key_S, Qt::Key_Escape, Qt::Key_F}) send(scene.window.get(), QEvent::KeyPress, k);
        EXPECT_EQ(root->property("passed").toList(), (QVariantList{Qt::Key_M, Qt::Key_S, Qt::Key_Escape, Qt::Key_F}));
        EXPECT_EQ(root->property("runs").toInt(), expectedRuns);
    }
    EXPECT_EQ(scene.find("small")->property("tooltipText").toString(), "Sous-titres");
    EXPECT_EQ(scene.find("bare")->property("tooltipText").toString(), "");
    // The round button: icon size + 18 across.
    EXPECT_EQ(scene.find("round")->width(), 50);
}
