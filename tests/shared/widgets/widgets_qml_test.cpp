/*
 * Loads small QML snippets into a test window and checks the logo, the focusable card and the text
 * field from C++ through their geometry and properties. Each test builds a scene of its own, so
 * focus and counters do not leak from one to the next. Items are found by name, then driven by
 * focus requests, clicks or key events sent to the window. Effects that take time, such as the
 * zoom and the scroll, are waited for with spinUntil, while the others are read straight after the
 * event.
 */
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

// Links the QML module's plugin into the test binary when it is built statically, so that "import
// Korvalune" resolves in the snippets below.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// Sends one key event synchronously, so its effect can be checked on the next line. With `repeat`
// set the event reports itself as auto-repeat, which is how a held key is told from a new press.
// The text is empty, so these events type nothing.
void key(QQuickWindow* window, QEvent::Type type, int k, bool repeat = false) {
    QKeyEvent event(type, k, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

TEST(KrvLogo, StandardGeometry) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Korvalune
        Item { KrvLogo { objectName: "logo"; animate: false } KrvLogo { objectName: "tileOnly"; showText: false } })"))
        << scene.errors.toStdString();
    auto* logo = scene.find("logo");
    auto* tile = scene.find("logoTile");
    // Stops the test here if a name is not found, since both pointers are dereferenced below.
    ASSERT_TRUE(logo && tile);
    EXPECT_DOUBLE_EQ(tile->width(), 72);
    EXPECT_DOUBLE_EQ(tile->height(), 72);
    EXPECT_DOUBLE_EQ(scene.find("logoTileShape")->property("radius").toDouble(), 18);
    EXPECT_EQ(scene.find("logoInitial")->property("text").toString(), "K");
    EXPECT_EQ(scene.find("logoInitial")->property("font").value<QFont>().pixelSize(), 36);
    auto* play = scene.find("logoPlay");
    // The sizes follow the 72-pixel tile: 14.4 is 0.2 of it and the 8.64 margin is 0.12. The
    // tolerance is there because these products are not exact in binary.
    EXPECT_NEAR(play->width(), 14.4, 1e-9);
    EXPECT_NEAR(tile->width() - (play->x() + play->width()), 8.64, 1e-9);
    EXPECT_NEAR(tile->height() - (play->y() + play->height()), 8.64, 1e-9);
    // Not animated: fixed shadow opacities.
    EXPECT_DOUBLE_EQ(logo->property("primaryShadowOpacity").toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(logo->property("secondaryShadowOpacity").toDouble(), 0.25);
    // The height stacks the tile, a gap of 16 and the wordmark, whose height depends on the font
    // and so is read rather than written as a number.
    EXPECT_NEAR(logo->implicitHeight(), 72 + 16 + scene.find("logoWordmark")->height(), 1e-9);

    auto* tileOnly = scene.find("tileOnly");
    // Without the text the gap goes too: the height is 72, not 72 + 16. This logo leaves `animate`
    // unset, so the check after it covers the default.
    EXPECT_DOUBLE_EQ(tileOnly->implicitHeight(), 72);
    EXPECT_TRUE(tileOnly->property("_animated").toBool());
}

TEST(KrvLogo, DrawnTheSameInsideAMirroredLayout) {
    QmlScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Korvalune
        Item { width: 400; height: 300
               LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true
               KrvLogo { animate: false } })"))
        << scene.errors.toStdString();
    auto* first = scene.find("logoFirstRun");
    auto* rest = scene.find("logoRestRun");
    ASSERT_TRUE(first && rest);
    // Mirroring inherited from the parent would swap the two runs and break the word, so their
    // order is checked by position.
    EXPECT_LT(first->x(), rest->x()); // "Kor" then "valune"
    auto* tile = scene.find("logoTile");
    auto* play = scene.find("logoPlay");
    EXPECT_NEAR(tile->width() - (play->x() + play->width()), 8.64, 1e-9); // the triangle stays at the right
}

TEST(FocusableCard, HeldEnterOrSpaceActsOnceOnRelease) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Item {
            property int runs: 0
            FocusableCard { objectName: "card"; width: 100; height: 60; onActivated: parent.runs++
                            Rectangle { width: 100; height: 60; color: "grey" } }
            FocusableCard { objectName: "flat"; y: 100; width: 100; height: 60; enlargeOnFocus: false }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* card = scene.find("card");
    card->forceActiveFocus();
    ASSERT_TRUE(card->hasActiveFocus());

    key(scene.window.get(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(card->property("focused").toBool()) << "the ring shows while the keyboard is in use";
    // A held key arrives here as pairs of release and press, both marked as auto-repeat. Acting on
    // any release would count four runs in this loop; the counter must stay at 0 until the release
    // without the mark.
    for (int i = 0; i < 4; ++i) {
        key(scene.window.get(), QEvent::KeyRelease, Qt::Key_Return, true);
        key(scene.window.get(), QEvent::KeyPress, Qt::Key_Return, true);
    }
    EXPECT_EQ(root->property("runs").toInt(), 0);
    key(scene.window.get(), QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(root->property("runs").toInt(), 1);

    // Space, as a button answers it: once, on release, held or not.
    key(scene.window.get(), QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(root->property("runs").toInt(), 1);
    key(scene.window.get(), QEvent::KeyRelease, Qt::Key_Space, true);
    key(scene.window.get(), QEvent::KeyPress, Qt::Key_Space, true);
    key(scene.window.get(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(root->property("runs").toInt(), 2);
    // Key_Enter is the keypad's key, distinct from the Key_Return used above, and must activate
    // the card as well.
    key(scene.window.get(), QEvent::KeyPress, Qt::Key_Enter);
    key(scene.window.get(), QEvent::KeyRelease, Qt::Key_Enter);
    EXPECT_EQ(root->property("runs").toInt(), 3);

    // Focus look: the enlarge flag decides the zoom only.
    auto* flat = scene.find("flat");
    flat->forceActiveFocus();
    // Waits until the first card has shrunk back to 1.0 after losing the focus. The second card's
    // own scale is read after that wait, so a zoom on it would have had time to start.
    EXPECT_TRUE(spinUntil([&] { return card->scale() == 1.0 && flat->childItems().size() > 0; }));
    EXPECT_DOUBLE_EQ(flat->scale(), 1.0);
    card->forceActiveFocus();
    // An exact comparison works because the animation ends on its target value; the steps before
    // it do not match and the wait goes on.
    EXPECT_TRUE(spinUntil([&] { return card->scale() == 1.04; }));

    // A tap gives the card the focus, as a click does a button, so a page shown again from the keyboard
    // returns there; the pointer in use, no ring shows.
    click(flat);
    EXPECT_TRUE(flat->hasActiveFocus());
    EXPECT_FALSE(flat->property("focused").toBool());
    // Still 3: only the first card's handler raises the counter, and the tap went to the other
    // one.
    EXPECT_EQ(root->property("runs").toInt(), 3);
}

TEST(FocusableCard, FocusCentresTheCardInItsRow) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        ListView {
            objectName: "row"
            width: 500; height: 120
            orientation: ListView.Horizontal
            model: 20
            delegate: FocusableCard { objectName: "card" + index; width: 100; height: 100 }
        })",
                            500, 120);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    // Lets the view finish creating delegates. Card 6 starts at 600, outside the 500-pixel
    // viewport, so it exists only once the view has built items ahead of the visible ones.
    drainEvents();
    auto* card = scene.find("card6");
    ASSERT_TRUE(card);
    card->forceActiveFocus();
    // Card 6 spans 600..700: centred means contentX = 650 - 250.
    EXPECT_TRUE(spinUntil([&] { return root->property("contentX").toDouble() == 400; }))
        << root->property("contentX").toDouble();
    // Looked up again because a ListView may recreate its delegates while scrolling. Asking for
    // the focus a second time must leave the centred row where it is. With 2000 pixels of cards
    // the row can scroll from 0 to 1500, so 400 is not a value forced by either end.
    auto* centred = scene.find("card6");
    centred->forceActiveFocus();
    drainEvents();
    EXPECT_DOUBLE_EQ(root->property("contentX").toDouble(), 400);
}

TEST(TvTextField, ValidatorErrorsAndObscuredText) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Column {
            TvTextField { objectName: "checked"; width: 200; autovalidateMode: "onUserInteraction"
                          validator: (t) => t.length < 3 ? "Trop court" : "" }
            TvTextField { objectName: "plain"; width: 200 }
            TvTextField { objectName: "secret"; width: 200; obscureText: true; text: "abcd" }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* checked = scene.find("checked");
    EXPECT_EQ(checked->property("errorText").toString(), ""); // before any interaction
    checked->forceActiveFocus();
    // Built by hand rather than with key(), because the field needs the event's text to insert a
    // character. One letter is shorter than the 3 the validator asks for, so the error appears
    // with the first key.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(scene.window.get(), &a);
    EXPECT_EQ(checked->property("errorText").toString(), "Trop court");
    EXPECT_EQ(checked->property("text").toString(), "a");

    auto* plain = scene.find("plain");
    // Without a validator, a change of text leaves the error empty.
    plain->setProperty("text", "x");
    EXPECT_EQ(plain->property("errorText").toString(), "");

    auto* secret = scene.find("secret");
    // The inner input is reached through the `field` property, as its displayText holds what is
    // drawn: four bullets for the four letters of "abcd".
    auto* field = secret->property("field").value<QObject*>();
    EXPECT_EQ(field->property("displayText").toString(), QString::fromUtf8("••••"));
}
