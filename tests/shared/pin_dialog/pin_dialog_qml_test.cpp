/*
 * Drives the PIN dialog in a window with real key events. PinDialog::show() runs as a started
 * task: the test waits for the title to appear, sends keys to the window, then waits for the
 * task's result. One test follows the digits to the validator, the other checks where the focus
 * goes when the dialog ends without a right PIN.
 */
#include "shared/widgets/pin_dialog.h"

#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// Makes the statically linked Korvalune QML module available to the engine in this test.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

// The dialog opens over the window, takes the keyboard's digits and closes with the validator's answer.
TEST(PinDialogQml, KeyboardDigitsReachTheValidator) {
    QmlScene scene;
    auto* root = scene.load("import QtQuick\nItem {}");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QStringList seen;
    const auto shown = startTask(PinDialog::show(
        root, nullptr,
        [&](QString pin) -> QCoro::Task<bool> {
            seen << pin;
            co_return pin == "2468";
        },
        "Sous-titre", "Titre"));
    const auto& result = shown->value;
    // Waits for either outcome, the title on screen or an early result, so that a dialog that
    // fails to open ends the wait at once instead of running into the timeout.
    ASSERT_TRUE(
        spinUntil([&] { return QmlScene::findVisual(scene.window->contentItem(), "pinTitle") != nullptr || result; }));
    ASSERT_FALSE(result.has_value()) << "the dialog could not be shown";
    for (int k : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8}) {
        // The event also carries the typed text, worked out from the key code: Key_2 minus Key_0
        // gives "2".
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString::number(k - Qt::Key_0));
        QCoreApplication::sendEvent(scene.window.get(), &press);
    }
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(seen, QStringList({"2468"}));
    EXPECT_TRUE(*result);
}

// However the dialog ends (Escape, or a wrong PIN after which the caller gives up), the focus goes back
// to the control that opened it, not to the page's first control.
TEST(PinDialogQml, FocusReturnsToTheOpener) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import QtQuick.Controls
        Column {
            Button { objectName: "first"; text: "first" }
            Button { objectName: "opener"; text: "opener" }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* opener = scene.find("opener");
    ASSERT_TRUE(opener);
    // Both endings run in one scene, so the second round also opens a dialog after an earlier one
    // has closed.
    for (const char* ending : {"escape", "wrong"}) {
        SCOPED_TRACE(ending);
        opener->forceActiveFocus();
        ASSERT_TRUE(opener->hasActiveFocus());
        const auto shown = startTask(PinDialog::show(
            root, nullptr, [](QString pin) -> QCoro::Task<bool> { co_return pin == "2468"; }, "Sous-titre", "Titre"));
        const auto& result = shown->value;
        ASSERT_TRUE(spinUntil(
            [&] { return QmlScene::findVisual(scene.window->contentItem(), "pinTitle") != nullptr || result; }));
        // The dialog must have taken the focus, or finding it on the opener afterwards would prove
        // nothing.
        ASSERT_FALSE(opener->hasActiveFocus());
        // Four wrong digits do not close the dialog, so Escape has to follow them; both rounds end
        // with false.
        const QList<int> keys = QByteArray(ending) == "escape"
                                    ? QList<int>{Qt::Key_Escape}
                                    : QList<int>{Qt::Key_1, Qt::Key_1, Qt::Key_1, Qt::Key_1, Qt::Key_Escape};
        for (int k : keys) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier,
                            k == Qt::Key_Escape ? QString() : QString::number(k - Qt::Key_0));
            QCoreApplication::sendEvent(scene.window.get(), &press);
        }
        ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(*result);
        // The focus may come back slightly after the result, so it is awaited rather than read
        // once.
        EXPECT_TRUE(spinUntil([&] { return opener->hasActiveFocus(); }));
        EXPECT_FALSE(scene.find("first")->hasActiveFocus());
    }
}
