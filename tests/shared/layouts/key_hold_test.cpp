/*
 * Checks that a select key acts when it is let go, not when it goes down, so that holding it acts
 * once. Events are sent straight to a bare item with a KeyActivation attached, and a recorder
 * counts the activations.
 */
#include "shared/widgets/key_hold.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickItem>
#include "support/signal_recorder.h"

namespace {

// Delivers the event to the item itself, so no window and no focus are needed.
void send(QQuickItem& item, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&item, &event);
}

} // namespace

TEST(KeyHold, SelectKeys) {
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Select)})
        EXPECT_TRUE(KeyHold::isSelectKey(key));
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Escape), int(Qt::Key_Right), int(Qt::Key_A)})
        EXPECT_FALSE(KeyHold::isSelectKey(key));
}

TEST(KeyActivation, HeldEnterActsOnceOnRelease) {
    QQuickItem item;
    KeyActivation activation(&item);
    SignalRecorder activated(&activation, &KeyActivation::activated);

    // X11 auto-repeat: press, then release+press pairs marked as repeats, then the real release.
    send(item, QEvent::KeyPress, Qt::Key_Return);
    // The repeated releases in these pairs must not count as letting go; otherwise a held key
    // would act five times here.
    for (int i = 0; i < 5; ++i) {
        send(item, QEvent::KeyRelease, Qt::Key_Return, true);
        send(item, QEvent::KeyPress, Qt::Key_Return, true);
    }
    EXPECT_EQ(activated.count(), 0);
    send(item, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    for (int key : {int(Qt::Key_Enter), int(Qt::Key_Select)}) {
        send(item, QEvent::KeyPress, key);
        send(item, QEvent::KeyRelease, key);
    }
    // One activation from Return, then one each from Enter and Select.
    EXPECT_EQ(activated.count(), 3);
}

TEST(KeyActivation, SpaceAndForeignReleasesDoNothing) {
    QQuickItem item;
    KeyActivation activation(&item);
    SignalRecorder activated(&activation, &KeyActivation::activated);

    // Built by hand because the test needs the event afterwards, to see whether it was accepted.
    QKeyEvent spacePress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &spacePress);
    send(item, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(spacePress.isAccepted()); // left to the screen and focus traversal
    // Enter pressed elsewhere and released here (focus moved meanwhile).
    send(item, QEvent::KeyRelease, Qt::Key_Return);
    // A release counts just when its press was seen here too, so Enter let go after a focus change
    // does nothing.
    EXPECT_EQ(activated.count(), 0);

    // While disabled, even a complete press and release is ignored.
    activation.setEnabled(false);
    send(item, QEvent::KeyPress, Qt::Key_Return);
    send(item, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
}
