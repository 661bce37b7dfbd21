#pragma once

#include "shared/widgets/directional_focus.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QKeyEvent;
class QQmlEngine;

// Keyboard and remote navigation for every window and page, present and future, in one place:
// - a control with the focus gets a frame drawn around it (FocusFrame) while the keyboard is in use,
//   that is from a key press until the next pointer press;
// - the arrows move the focus to the nearest control that way when the focused control has no use
//   for them (text fields, sliders, lists and items with Keys handlers get them first);
// - a control that gets the focus from the keyboard is scrolled into view;
// - a modal popup holds the focus while it is open (Qt gives it back when it closes);
// - a routed page opened from the keyboard gives the focus to its first control, or on a return to
//   the control that had it, as soon as the page has one (content that loads later included);
// - when the focus is lost (its control went away) a key brings it to the first control of the page.
// A control is what takes the focus on Tab (`activeFocusOnTab`, which every Qt Quick Controls control
// sets); reading order is the order of the items, so a page lays out its items in the order it reads.
class KeyboardFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboardMode READ keyboardMode NOTIFY keyboardModeChanged)
    Q_PROPERTY(QQuickItem* frameItem READ frameItem NOTIFY frameChanged)
    Q_PROPERTY(QQuickWindow* frameWindow READ frameWindow NOTIFY frameChanged)
    Q_PROPERTY(QRectF frameRect READ frameRect NOTIFY frameChanged)
    Q_PROPERTY(QRectF frameClip READ frameClip NOTIFY frameChanged)
    Q_PROPERTY(double frameRadius READ frameRadius NOTIFY frameChanged)
public:
    static KeyboardFocus& instance();
    static KeyboardFocus* create(QQmlEngine*, QJSEngine*);

    // Once per process, on the application object; windows are picked up as they get events.
    void install();

    bool keyboardMode() const { return keyboardMode_; }
    // The control the frame surrounds (none while the pointer is in use, on text fields, and on items
    // that draw their own focus look, declared by `property bool drawsOwnFocus: true`).
    QQuickItem* frameItem() const { return frameItem_; }
    QQuickWindow* frameWindow() const { return frameWindow_; }
    // Where the control is drawn (its background when it has one) and where the frame may show, in
    // scene coordinates, and the corner radius of what it surrounds.
    QRectF frameRect() const { return frameRect_; }
    QRectF frameClip() const { return frameClip_; }
    double frameRadius() const { return frameRadius_; }

    // The routed page now on top of its window.
    Q_INVOKABLE void pageShown(QQuickItem* page);
    // A hidden page's own choice of the control the focus comes back to when it shows again, in place of
    // the one that had it when the page was left (a series page whose player moved on to later episodes).
    Q_INVOKABLE void returnTo(QQuickItem* control);

    static bool isTabStop(const QQuickItem* item);
    // The controls inside `within`, in reading order, that can take the focus now.
    static QList<QQuickItem*> tabStops(QQuickItem* within);
    static QQuickItem* firstTabStop(QQuickItem* within);
    // The popup item of the topmost open modal popup of the window, if any.
    static QQuickItem* topModalPopup(QQuickWindow* window);
    // Scrolls every scroll area around `item` just enough to show it whole.
    static void reveal(QQuickItem* item);

Q_SIGNALS:
    void keyboardModeChanged();
    void frameChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardFocus(QObject* parent = nullptr);

    void watch(QQuickWindow* window);
    void setKeyboardMode(bool on, QQuickWindow* window);
    void focusChanged(QQuickWindow* window);
    // Runs at every frame: holds the focus in modal popups, hands it to pages and finds it again.
    void settle(QQuickWindow* window);
    void revealWhileSettling(QQuickWindow* window);
    void updateFrame(QQuickWindow* window);
    bool arrowPressed(QQuickWindow* window, QKeyEvent* key, DirectionalFocus::Direction direction);
    bool tabPressed(QQuickWindow* window);
    // Lets the window deliver `key` now; true when an item took it.
    bool deliver(QQuickWindow* window, QKeyEvent* key);
    // Where the focus goes when it is nowhere: the first control of the open modal popup, else of the
    // page, else of the window (a page without controls yet leaves it to the shell around it).
    QQuickItem* homeControl(QQuickWindow* window) const;
    // True when the focus rests on no control and on nothing that takes keys itself.
    bool focusIsLost(QQuickWindow* window) const;

    bool keyboardMode_ = false;
    bool delivering_ = false;
    QList<QQuickWindow*> windows_;
    QPointer<QQuickItem> page_;
    // A page opened from the keyboard that still waits for a control to focus, and the one to prefer.
    QPointer<QQuickItem> pendingPage_;
    QPointer<QQuickItem> pendingTarget_;
    QHash<const QQuickItem*, QPointer<QQuickItem>> lastFocus_;
    // A page shown again lays itself out over its first frames (its lists fill, its header takes its height):
    // until then its focused control is scrolled into view again at each frame, as one revealed at once may be
    // left out of view by the layout that follows.
    QPointer<QQuickItem> settlingPage_;
    QDeadlineTimer settlingUntil_;
    QPointer<QQuickItem> lastPopup_;
    // The last control that had the focus outside popups: where it goes back when a popup closes.
    QPointer<QQuickItem> lastOutsidePopups_;

    QPointer<QQuickItem> frameItem_;
    QPointer<QQuickWindow> frameWindow_;
    QRectF frameRect_;
    QRectF frameClip_;
    double frameRadius_ = 0;
};
