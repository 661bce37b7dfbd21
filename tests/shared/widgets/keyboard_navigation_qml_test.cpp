#include "support/qml_harness.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

void key(QQuickWindow* window, QEvent::Type type, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         bool repeat = false) {
    QKeyEvent event(type, k, modifiers, k == Qt::Key_Space ? QStringLiteral(" ") : QString(), repeat);
    QCoreApplication::sendEvent(window, &event);
}

// Every kind of control the app builds with answers the select keys as it answers Space: down while the
// key is down, activated once when it comes up, however long it is held; a text field keeps Enter.
TEST(SelectKeys, PressEveryControlAsSpaceDoes) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Templates as T
        Column {
            id: root
            property int clicks: 0
            property int accepted: 0
            Button { objectName: "button"; text: "Suivant"; onClicked: root.clicks++ }
            Switch { objectName: "switch" }
            CheckBox { objectName: "checkBox" }
            TabBar { objectName: "tabs"; TabButton { text: "A" } TabButton { objectName: "secondTab"; text: "B"; onClicked: root.clicks++ } }
            MenuItem { objectName: "menuItem"; text: "Lancer"; onTriggered: root.clicks++ }
            ItemDelegate { objectName: "delegate"; focusPolicy: Qt.StrongFocus; onClicked: root.clicks++ }
            T.AbstractButton { objectName: "chip"; width: 60; height: 30; focusPolicy: Qt.StrongFocus; onClicked: root.clicks++ }
            TextField { objectName: "field"; onAccepted: root.accepted++ }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* window = scene.window.get();
    const auto clicks = [&] { return root->property("clicks").toInt(); };

    const struct {
        const char* control;
        // What one activation changes.
        std::function<QVariant()> state;
    } controls[] = {
        {"button", clicks},
        {"switch", [&] { return scene.find("switch")->property("checked"); }},
        {"checkBox", [&] { return scene.find("checkBox")->property("checked"); }},
        {"secondTab", clicks},
        {"menuItem", clicks},
        {"delegate", clicks},
        {"chip", clicks},
    };
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                {"Select", Qt::Key_Select, Qt::NoModifier}};
    for (const auto& c : controls) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(c.control) + " / " + k.name);
            auto* control = scene.find(c.control);
            ASSERT_TRUE(control);
            control->forceActiveFocus(Qt::TabFocusReason);
            const QVariant before = c.state();
            key(window, QEvent::KeyPress, k.key, k.modifiers);
            EXPECT_TRUE(control->property("down").toBool()) << "pressed, as Space shows it";
            // Held: X11 repeats as release+press pairs marked auto-repeat.
            for (int i = 0; i < 3; ++i) {
                key(window, QEvent::KeyRelease, k.key, k.modifiers, true);
                key(window, QEvent::KeyPress, k.key, k.modifiers, true);
            }
            EXPECT_EQ(c.state(), before) << "nothing before the key comes up";
            key(window, QEvent::KeyRelease, k.key, k.modifiers);
            EXPECT_FALSE(control->property("down").toBool());
            const QVariant after = c.state();
            EXPECT_NE(after, before);
            if (after.typeId() == QMetaType::Int && before.typeId() == QMetaType::Int) {
                EXPECT_EQ(after.toInt(), before.toInt() + 1) << "once";
            }
        }
    }

    EXPECT_EQ(scene.find("tabs")->property("currentIndex").toInt(), 1);

    // A release whose press went to another control activates nothing.
    scene.find("button")->forceActiveFocus(Qt::TabFocusReason);
    key(window, QEvent::KeyPress, Qt::Key_Return);
    scene.find("chip")->forceActiveFocus(Qt::TabFocusReason);
    const int before = clicks();
    key(window, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(clicks(), before);

    // A text field keeps Enter for itself and never gets a space typed.
    auto* field = scene.find("field");
    field->forceActiveFocus();
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) key(window, type, Qt::Key_Return);
    EXPECT_EQ(root->property("accepted").toInt(), 1);
    EXPECT_EQ(field->property("text").toString(), "");
}

// The frame follows the keyboard focus onto controls (their background), stays off text fields and off
// cards that draw their own focus, and goes away once the pointer is used. A modal popup holds the
// focus on its first control and hands it back when it closes.
TEST(KeyboardFocus, FrameAndPopupFocus) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import QtQuick.Controls
        import Korvalune
        Column {
            spacing: 10
            Button { objectName: "opener"; text: "Ouvrir"; onClicked: dialog.open() }
            TextField { objectName: "field" }
            FocusableCard { objectName: "card"; width: 100; height: 60 }
            Popup {
                id: dialog
                objectName: "dialog"
                modal: true
                Row { Button { objectName: "first"; text: "Annuler"; onClicked: dialog.close() } Button { text: "OK" } }
            }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* window = scene.window.get();
    auto& focus = KeyboardFocus::instance();
    auto* opener = scene.find("opener");

    const auto click = [&](QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    };
    const QPointF empty(400, 500);
    click(empty);
    opener->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(focus.frameItem(), nullptr) << "no frame while the pointer is in use";
    key(window, QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_FALSE(focus.keyboardMode()) << "a modifier alone is not keyboard use";
    key(window, QEvent::KeyPress, Qt::Key_Down);
    key(window, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(window->activeFocusItem(), scene.find("field")) << "Down from the button: the field under it";
    opener->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focus.keyboardMode());
    EXPECT_EQ(focus.frameItem(), opener);
    auto* background = opener->property("background").value<QQuickItem*>();
    EXPECT_EQ(focus.frameRect(), background->mapRectToScene(QRectF(0, 0, background->width(), background->height())))
        << "around what is drawn, not the button's touch area";
    scene.find("field")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(focus.frameItem(), nullptr);
    scene.find("card")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(focus.frameItem(), nullptr);

    // The select key opens the popup: its first control takes the focus; closing gives it back.
    opener->forceActiveFocus(Qt::TabFocusReason);
    key(window, QEvent::KeyPress, Qt::Key_Return);
    key(window, QEvent::KeyRelease, Qt::Key_Return);
    auto* popup = root->findChild<QObject*>("dialog");
    ASSERT_TRUE(spinUntil([&] { return window->activeFocusItem() == scene.find("first"); }, std::chrono::seconds(3)));
    EXPECT_EQ(focus.frameItem(), scene.find("first"));
    key(window, QEvent::KeyPress, Qt::Key_Return);
    key(window, QEvent::KeyRelease, Qt::Key_Return);
    ASSERT_TRUE(popupGone(popup, std::chrono::seconds(3)));
    EXPECT_TRUE(spinUntil([&] { return window->activeFocusItem() == opener; }, std::chrono::seconds(3)));

    click(empty);
    EXPECT_FALSE(focus.keyboardMode());
    EXPECT_EQ(focus.frameItem(), nullptr);
}

// A page shown again gives the focus back to the control that had it (one the page focused as it was made, before
// it was shown, included), unless the page chose another one while it was hidden (a series page whose player moved
// on to a later episode); that choice stands over the control Qt's focus scopes hand the focus to on the way.
TEST(KeyboardFocus, APageShownAgainFocusesItsOwnChoice) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import QtQuick.Controls
        Item {
            width: 400; height: 300
            Column {
                objectName: "list"
                Button { objectName: "first"; text: "1" }
                Button { objectName: "second"; text: "2" }
                Button { objectName: "third"; text: "3" }
            }
            Column {
                objectName: "made"
                y: 150
                Button { objectName: "madeFirst"; text: "Nul" }
                Button { objectName: "madeMain"; text: "Regarder" }
            }
            Button { objectName: "over"; x: 200; text: "Lecteur" }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* window = scene.window.get();
    auto& focus = KeyboardFocus::instance();
    auto* over = scene.find("over");
    key(window, QEvent::KeyPress, Qt::Key_Down); // the keyboard is in use
    key(window, QEvent::KeyRelease, Qt::Key_Down);

    const struct {
        const char* name;
        const char* page;
        const char* atMaking; // focused before the page is first shown
        const char* picked;   // focused on the page
        const char* chosen;   // the page's own choice while hidden
        const char* restored; // where Qt's scopes put the focus as the page shows again
        const char* expected;
    } cases[] = {
        {"the control it had", "list", nullptr, "first", nullptr, nullptr, "first"},
        {"its choice while hidden", "list", nullptr, "first", "third", nullptr, "third"},
        {"its choice over what Qt restored", "list", nullptr, "second", "third", "second", "third"},
        {"the button focused as it was made", "made", "madeMain", nullptr, nullptr, nullptr, "madeMain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = scene.find(c.page);
        if (c.atMaking) scene.find(c.atMaking)->forceActiveFocus(Qt::OtherFocusReason);
        focus.pageShown(page);
        if (c.picked) scene.find(c.picked)->forceActiveFocus(Qt::MouseFocusReason);
        focus.pageShown(over);
        over->forceActiveFocus(Qt::TabFocusReason);
        if (c.chosen) focus.returnTo(scene.find(c.chosen));
        if (c.restored) scene.find(c.restored)->forceActiveFocus(Qt::OtherFocusReason);
        focus.pageShown(page);
        EXPECT_TRUE(spinUntil([&] { return window->activeFocusItem() == scene.find(c.expected); }))
            << (window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : "none");
    }
}

} // namespace
