/*
 * Runs the QML effect overlays and the glitch page in a window on a fake clock, so that lifetimes
 * of several seconds pass at once and to the millisecond. The fixture registers the clock before
 * it loads the page. A test then shows an effect, moves the clock or sends input to the window,
 * and compares the entries left in the layer, the number of running timers and the item that holds
 * the focus. Closed items are deleted through posted events, so a check that an item is gone has
 * to come after those events were delivered.
 */
#include "support/qml_harness.h"
#include "core/di/service_locator.h"
#include "shared/effects/effect_overlay.h"
#include "shared/effects/effect_state.h"
#include "shared/effects/static_noise_item.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

namespace {

// A page with a focused button, the effects shown over it from QML, all on a fake clock.
class Overlays : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock has to be registered before the page is loaded: the QML passes no clock to the
        // effects, so the locator is the one route by which this fixture offers it.
        serviceLocator().reset();
        serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
        page = scene.load(R"(
            import QtQuick
            import QtQuick.Controls
            import Korvalune
            Item {
                id: page
                property int pageClicks: 0
                function showEffect(name) {
                    switch (name) {
                    case "RainbowOverlay": return RainbowOverlay.show(page)
                    case "TvStaticOverlay": return TvStaticOverlay.show(page)
                    case "VhsOverlay": return VhsOverlay.show(page)
                    case "LogoSpinOverlay": return LogoSpinOverlay.show(page)
                    case "MatrixRainOverlay": return MatrixRainOverlay.show(page)
                    }
                    return null
                }
                Button { objectName: "pageButton"; anchors.fill: parent; onClicked: parent.pageClicks++ }
            })",
                          1280, 800);
        ASSERT_TRUE(page) << scene.errors.toStdString();
        // The button starts with the focus so that a test can see an overlay take it and give it
        // back. It also fills the page, so a tap that slipped past an overlay would raise
        // pageClicks.
        scene.find("pageButton")->forceActiveFocus();
        drainEvents();
    }
    void TearDown() override {
        // The scene goes first and the locator last, so whatever runs while the items are
        // destroyed still finds the clock registered.
        scene.root.reset();
        scene.window.reset();
        serviceLocator().reset();
    }

    // Calls the page's QML function by name and unpacks the item from a QVariant. An effect that
    // was not shown, or a name the switch does not list, comes back as nullptr.
    QQuickItem* show(const char* overlay) {
        QVariant entry;
        QMetaObject::invokeMethod(page, "showEffect", Q_RETURN_ARG(QVariant, entry),
                                  Q_ARG(QVariant, QString::fromLatin1(overlay)));
        return qvariant_cast<QQuickItem*>(entry);
    }
    // The entries on screen, bottom first (a closed one is deleted first).
    QList<QQuickItem*> entries() {
        // A null receiver delivers the pending deletions of all objects. Without this a closed
        // entry would still be a child of the layer and would be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem*> out;
        for (QQuickItem* child : EffectOverlay::layerOf(page)->childItems()) {
            if (child->property("effect").isValid()) out << child;
        }
        return out;
    }
    // Both events go to the window and not to an item, so Qt Quick's own hit testing decides who
    // is tapped. The release reports no button, since that argument is the state after the event.
    void tapAt(QPointF p) {
        auto* window = scene.window.get();
        QMouseEvent press(QEvent::MouseButtonPress, p, window->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, window->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    }
    // The window hands keys to the item with active focus, so this reaches an overlay just when
    // the overlay holds the focus.
    void key(int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &release);
    }

    // Declared before the scene, so it is destroyed after it.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QmlScene scene;
    QQuickItem* page = nullptr;
};

} // namespace

// All five effects run one after another over the same page, so each pass also relies on the one
// before having left no entry and no timer. An empty lifetime stands for an effect that stays
// until it is tapped.
TEST_F(Overlays, EachEntryGoesAfterItsOwnTimeAndTakesItsTimersAlong) {
    struct Case {
        const char* overlay;
        const char* objectName;
        std::optional<std::chrono::milliseconds> lifetime;
    };
    for (const Case c :
         {Case{"RainbowOverlay", "rainbowEffect", 6000ms}, Case{"TvStaticOverlay", "tvStaticEffect", 5000ms},
          Case{"VhsOverlay", "vhsEffect", 4000ms}, Case{"LogoSpinOverlay", "logoSpinEffect", 2500ms},
          Case{"MatrixRainOverlay", "matrixRain", std::nullopt}}) {
        SCOPED_TRACE(c.overlay);
        // The QPointer turns null when the item is destroyed, which tells a deleted entry from one
        // that is merely hidden.
        QPointer<QQuickItem> entry = show(c.overlay);
        ASSERT_TRUE(entry) << scene.errors.toStdString();
        EXPECT_EQ(entry->objectName(), c.objectName);
        EXPECT_EQ(entry->size(), QSizeF(1280, 800));
        EXPECT_TRUE(entry->hasActiveFocus());
        scene.window->grabWindow(); // one frame drawn, painters and all
        if (!c.lifetime) {
            // Five minutes is far beyond the longest timed lifetime here, 6 seconds, so it is the
            // tap below that ends this entry.
            clock->advance(5min);
            ASSERT_EQ(entries().size(), 1);
            tapAt(QPointF(640, 400));
        } else {
            // Both sides of the limit are tested: the VHS entry is still there at 3999 ms and gone
            // at 4000 ms.
            clock->advance(*c.lifetime - 1ms);
            ASSERT_EQ(entries().size(), 1);
            clock->advance(1ms);
        }
        EXPECT_TRUE(entries().isEmpty());
        // This holds because entries() on the line before delivered the pending deletion, so the
        // order of the two checks matters.
        EXPECT_FALSE(entry);
        EXPECT_EQ(clock->activeTimers(), 0);
        EXPECT_TRUE(scene.find("pageButton")->hasActiveFocus()); // the keyboard comes back to the page
    }
    EXPECT_EQ(page->property("pageClicks").toInt(), 0); // no tap went through
}

TEST_F(Overlays, ATapDuringTheFadeInClosesAtOnce) {
    for (const char* overlay : {"VhsOverlay", "LogoSpinOverlay"}) {
        SCOPED_TRACE(overlay);
        ASSERT_TRUE(show(overlay));
        clock->advance(100ms);
        tapAt(QPointF(10, 10));
        // The clock does not move between the tap and this check, so closing may not wait for a
        // fade or any other timer.
        EXPECT_TRUE(entries().isEmpty());
        EXPECT_EQ(clock->activeTimers(), 0);
    }
}

TEST_F(Overlays, TwoStackedATapRemovesTheTopOneOnly) {
    QPointer<QQuickItem> rain = show("MatrixRainOverlay");
    QPointer<QQuickItem> snow = show("TvStaticOverlay");
    ASSERT_TRUE(rain && snow);
    EXPECT_EQ(entries(), (QList<QQuickItem*>{rain, snow}));
    tapAt(QPointF(640, 400));
    // The snow was added last and lies on top, so it takes the tap; the rain under it stays and
    // gets the focus back.
    EXPECT_EQ(entries(), QList<QQuickItem*>{rain});
    EXPECT_TRUE(rain->hasActiveFocus());
    // The rain's timer alone is left, and its time never runs out.
    EXPECT_EQ(clock->activeTimers(), 1);
    clock->advance(1min);
    EXPECT_EQ(entries(), QList<QQuickItem*>{rain});

    // A timed close removes its own entry, even from under another.
    QPointer<QQuickItem> vhs = show("VhsOverlay");
    QPointer<QQuickItem> rainbow = show("RainbowOverlay");
    // VHS lasts 4 s and the rainbow 6 s, so VHS leaves from the middle of the stack while the
    // rainbow above it has 2 s to go.
    clock->advance(4s);
    EXPECT_EQ(entries(), (QList<QQuickItem*>{rain, rainbow}));
    // The first Escape closes the rainbow. The second can close the rain because the focus has
    // passed down to it by then.
    key(Qt::Key_Escape);
    EXPECT_EQ(entries(), QList<QQuickItem*>{rain});
    key(Qt::Key_Escape);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(clock->activeTimers(), 0);
    EXPECT_TRUE(scene.find("pageButton")->hasActiveFocus());
}

TEST_F(Overlays, TheSnowIsOneCellSizedPictureDrawnAgainEachFrame) {
    auto* entry = show("TvStaticOverlay");
    ASSERT_TRUE(entry);
    auto* noise = entry->findChild<StaticNoiseItem*>();
    ASSERT_TRUE(noise);
    // At 4 pixels a cell, 1280 x 800 makes 320 x 200 cells.
    ASSERT_EQ(noise->cells().size(), QSize(320, 200));
    // A deep copy, so the picture kept for comparison does not depend on the buffer the item draws
    // into.
    const QImage first = noise->cells().copy();
    clock->advance(50ms);
    EXPECT_NE(noise->cells(), first);
    const QImage frame = scene.window->grabWindow();
    EXPECT_FALSE(frame.isNull());
}

TEST_F(Overlays, NoWindowNoEntry) {
    // An item outside any window and a null item both have no layer to show an entry in, so the
    // answer is nullptr.
    QQuickItem loose;
    EXPECT_EQ(EffectOverlay::show(&loose, OverlayEffect::rainbow), nullptr);
    EXPECT_EQ(EffectOverlay::show(nullptr, OverlayEffect::vhs), nullptr);
}

TEST_F(Overlays, TheGlitchPageDismissesOnATapOrAfterFiveSecondsAndLeavesTheFocusAlone) {
    // The handler counts the dismissal and also switches the Loader off, so dismissing destroys
    // the glitch page. This test works through its own root and does not use show() or entries().
    auto* root = scene.load(R"(
        import QtQuick
        import QtQuick.Controls
        import Korvalune
        Item {
            property int dismissals: 0
            property bool showGlitch: true
            TextField { objectName: "query"; width: 200; height: 40 }
            Loader {
                anchors.fill: parent; anchors.topMargin: 40
                active: parent.showGlitch
                sourceComponent: Glitch404Widget { onDismiss: { root.dismissals++; root.showGlitch = false } }
            }
            id: root
        })",
                            1280, 800);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    scene.find("query")->forceActiveFocus();
    drainEvents();
    ASSERT_TRUE(scene.find("glitch404"));
    EXPECT_TRUE(scene.find("query")->hasActiveFocus());
    scene.window->grabWindow();
    clock->advance(4999ms);
    EXPECT_EQ(root->property("dismissals").toInt(), 0);
    clock->advance(1ms);
    EXPECT_EQ(root->property("dismissals").toInt(), 1);
    // An item unloaded by the Loader is deleted later, so both event passes are needed before
    // find() can report it gone and its timers can be counted.
    drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(scene.find("glitch404"));
    EXPECT_EQ(clock->activeTimers(), 0);

    // The Loader builds a new page with timers of its own. The tap lies inside it, as the Loader
    // starts 40 pixels below the top, and it must stop those timers well before their 5 seconds.
    root->setProperty("showGlitch", true);
    drainEvents();
    tapAt(QPointF(640, 400));
    EXPECT_EQ(root->property("dismissals").toInt(), 2);
    drainEvents();
    EXPECT_EQ(clock->activeTimers(), 0);
}
