#include "shared/widgets/keyboard_focus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// How far the frame reaches outside the control (gap and line); it may pass a clipping area by this
// much, so a control flush with the edge of a list keeps its whole frame.
constexpr double kFrameReach = 6;

bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (; item; item = item->parentItem())
        if (item == ancestor) return true;
    return false;
}

bool isTextInput(const QQuickItem* item) {
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// Items with `Keys` or `KeyNavigation` handlers say what their keys do.
bool hasKeyHandlers(const QQuickItem* item) {
    for (const QObject* child : item->children())
        if (child->inherits("QQuickKeysAttached") || child->inherits("QQuickKeyNavigationAttached")) return true;
    return false;
}

// A control whose arrows mean nothing but moving on: buttons and plain items (cards, tiles).
// Text fields, sliders, spin boxes, lists and the like use them first.
bool arrowsMoveOn(const QQuickItem* item) {
    if (hasKeyHandlers(item)) return false;
    if (item->inherits("QQuickAbstractButton")) return true;
    return !item->inherits("QQuickControl") && !item->inherits("QQuickFlickable") &&
           !item->inherits("QQuickPathView") && !isTextInput(item);
}

bool isPopupItem(const QQuickItem* item) { return item->inherits("QQuickPopupItem"); }

// While it fades out a closing popup no longer holds the focus.
bool isOpen(const QQuickItem* popupItem) {
    const QObject* popup = popupItem->parent();
    return popupItem->isVisible() && popup && popup->property("opened").toBool();
}

QQuickItem* enclosingPopup(QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (isPopupItem(item)) return item;
    return nullptr;
}

void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled() || child->inherits("QQuickOverlay")) continue;
        if (child->activeFocusOnTab() && child->width() > 0 && child->height() > 0) out.append(child);
        collect(child, out);
    }
}

QQuickItem* shapeOf(QQuickItem* item) {
    auto* background = item->property("background").value<QQuickItem*>();
    return background && background->isVisible() && background->width() > 0 ? background : item;
}

void focus(QQuickItem* item) { item->forceActiveFocus(Qt::TabFocusReason); }

QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Where `candidate` can be seen or scrolled to from `from`: clipped by every clipping area around it
// that `from` is not in (what another list hides is out of reach until that list scrolls).
QRectF reachableRect(const QQuickItem* candidate, const QQuickItem* from) {
    QRectF r = sceneRect(candidate);
    for (const QQuickItem* p = candidate->parentItem(); p && !r.isEmpty(); p = p->parentItem())
        if (p->clip() && !isInside(from, p)) r &= p->mapRectToScene(p->clipRect());
    return r;
}

} // namespace

KeyboardFocus::KeyboardFocus(QObject* parent) : QObject(parent) {}

KeyboardFocus& KeyboardFocus::instance() {
    static auto* focus = new KeyboardFocus();
    return *focus;
}

KeyboardFocus* KeyboardFocus::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void KeyboardFocus::install() {
    static const bool installed = [this] {
        QCoreApplication::instance()->installEventFilter(this);
        return true;
    }();
    Q_UNUSED(installed);
}

bool KeyboardFocus::isTabStop(const QQuickItem* item) {
    return item && item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

QList<QQuickItem*> KeyboardFocus::tabStops(QQuickItem* within) {
    QList<QQuickItem*> out;
    if (within && within->isVisible()) collect(within, out);
    return out;
}

QQuickItem* KeyboardFocus::firstTabStop(QQuickItem* within) {
    const auto stops = tabStops(within);
    return stops.isEmpty() ? nullptr : stops.first();
}

QQuickItem* KeyboardFocus::topModalPopup(QQuickWindow* window) {
    if (!window) return nullptr;
    QQuickItem* top = nullptr;
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        for (QQuickItem* item : child->childItems()) {
            if (!isPopupItem(item) || !isOpen(item) || !item->parent()->property("modal").toBool()) continue;
            if (!top || item->z() >= top->z()) top = item;
        }
    }
    return top;
}

void KeyboardFocus::reveal(QQuickItem* item) {
    constexpr double margin = 12;
    for (QQuickItem* area = item->parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable")) continue;
        auto* content = area->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()))
                             .adjusted(-margin, -margin, margin, margin);
        // One axis at a time: the view's position on it, its size, the content's start and size.
        const auto follow = [&](const char* position, double size, const char* origin, const char* extent, double lo,
                                double hi) {
            const double span = area->property(extent).toDouble();
            if (span <= size) return;
            const double at = area->property(position).toDouble();
            double to = at;
            if (lo < at) to = lo;
            else if (hi > at + size) to = hi - size;
            const double start = area->property(origin).toDouble();
            to = std::clamp(to, start, start + span - size);
            if (to != at) area->setProperty(position, to);
        };
        follow("contentY", area->height(), "originY", "contentHeight", r.top(), r.bottom());
        follow("contentX", area->width(), "originX", "contentWidth", r.left(), r.right());
    }
}

void KeyboardFocus::pageShown(QQuickItem* page) {
    if (!page || page == page_) return;
    if (!lastFocus_.contains(page)) connect(page, &QObject::destroyed, this, [this, page] { lastFocus_.remove(page); });
    page_ = page;
    // A page that gave the focus to a control as it was made (its main button) did so before it was shown:
    // that control is the one to come back to until the focus moves within the page.
    if (QQuickWindow* window = page->window(); window && !lastFocus_.value(page))
        if (QQuickItem* item = window->activeFocusItem(); item && isInside(item, page)) lastFocus_.insert(page, item);
    pendingPage_ = nullptr;
    pendingTarget_ = nullptr;
    settlingPage_ = page;
    settlingUntil_ = QDeadlineTimer(1000);
    if (!keyboardMode_) return;
    pendingPage_ = page;
    pendingTarget_ = lastFocus_.value(page);
    if (page->window()) settle(page->window());
}

void KeyboardFocus::returnTo(QQuickItem* control) {
    for (auto it = lastFocus_.begin(); it != lastFocus_.end(); ++it)
        if (it.key() != page_ && isInside(control, it.key())) it.value() = control;
}

void KeyboardFocus::watch(QQuickWindow* window) {
    windows_.append(window);
    connect(window, &QObject::destroyed, this, [this, window] { windows_.removeAll(window); });
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this, window] { focusChanged(window); });
    // Emitted on the UI thread before each frame is synchronised: what moved in this frame is in
    // place, and what changes here is drawn in the same frame.
    connect(window, &QQuickWindow::afterAnimating, this, [this, window] {
        settle(window);
        revealWhileSettling(window);
        updateFrame(window);
    });
}

void KeyboardFocus::setKeyboardMode(bool on, QQuickWindow* window) {
    if (!on) {
        pendingPage_ = nullptr;
        pendingTarget_ = nullptr;
    }
    if (keyboardMode_ == on) return;
    keyboardMode_ = on;
    emit keyboardModeChanged();
    updateFrame(window);
}

void KeyboardFocus::focusChanged(QQuickWindow* window) {
    QQuickItem* item = window->activeFocusItem();
    if (item && page_ && isInside(item, page_)) lastFocus_.insert(page_, item);
    if (isTabStop(item) && !enclosingPopup(item)) lastOutsidePopups_ = item;
    if (keyboardMode_ && isTabStop(item)) reveal(item);
    updateFrame(window);
}

QQuickItem* KeyboardFocus::homeControl(QQuickWindow* window) const {
    if (QQuickItem* popup = topModalPopup(window)) return firstTabStop(popup);
    if (page_ && page_->window() == window && page_->isVisible())
        if (QQuickItem* first = firstTabStop(page_)) return first;
    return firstTabStop(window->contentItem());
}

bool KeyboardFocus::focusIsLost(QQuickWindow* window) const {
    QQuickItem* item = window->activeFocusItem();
    if (!item || !item->isVisible()) return true;
    if (isTabStop(item)) return false;
    // A frame around the page (the window's root, the shell) holds it only on the way somewhere.
    if (page_ && page_->window() == window && isInside(page_, item)) return true;
    return item == window->contentItem();
}

void KeyboardFocus::settle(QQuickWindow* window) {
    QQuickItem* popup = topModalPopup(window);
    if (popup != lastPopup_) {
        // A popup opens afresh on its first control: forget what had the focus in it last time.
        if (lastPopup_ && !isOpen(lastPopup_))
            if (QQuickItem* kept = lastPopup_->scopedFocusItem()) kept->setFocus(false);
        lastPopup_ = popup;
    }
    QQuickItem* item = window->activeFocusItem();
    if (popup) {
        // The popup's own choice first (an item of it with `focus: true`), else its first control,
        // as a dialog's first button is its default.
        if (!isInside(item, popup)) {
            popup->forceActiveFocus(Qt::PopupFocusReason);
            item = window->activeFocusItem();
        }
        if (item == popup || !isInside(item, popup)) {
            if (QQuickItem* first = firstTabStop(popup))
                first->forceActiveFocus(keyboardMode_ ? Qt::TabFocusReason : Qt::PopupFocusReason);
        }
        return; // the page waits for the popup to close
    }
    if (focusIsLost(window) && lastOutsidePopups_ && lastOutsidePopups_->window() == window &&
        isTabStop(lastOutsidePopups_)) {
        // Given back to what had it before a popup took it (Qt hands it to the window instead).
        lastOutsidePopups_->forceActiveFocus(keyboardMode_ ? Qt::TabFocusReason : Qt::PopupFocusReason);
        return;
    }
    if (!keyboardMode_) return;
    if (pendingPage_) {
        if (pendingPage_->window() != window) return;
        QQuickItem* target = pendingTarget_;
        if (!target || !isTabStop(target) || !isInside(target, pendingPage_)) target = nullptr;
        // A page shown again returns to the control it had (or chose to return to), whatever control Qt's
        // focus scopes handed the focus to on the way; a new page may choose for itself.
        if (item && isInside(item, pendingPage_) && isTabStop(item) && (!target || item == target)) {
            pendingPage_ = nullptr; // the page chose for itself
            return;
        }
        if (!target) target = firstTabStop(pendingPage_);
        if (target) {
            pendingPage_ = nullptr;
            focus(target);
        }
        return;
    }
    if (focusIsLost(window)) {
        if (QQuickItem* first = homeControl(window)) focus(first);
        return;
    }
    // A panel that took the focus (a page pushed on a stack) hands it to its first control; an item
    // without controls inside keeps it, as it takes keys itself (the PIN pad, the player).
    if (item && !isTabStop(item))
        if (QQuickItem* first = firstTabStop(item)) focus(first);
}

void KeyboardFocus::revealWhileSettling(QQuickWindow* window) {
    if (!settlingPage_) return;
    if (settlingUntil_.hasExpired()) {
        settlingPage_ = nullptr;
        return;
    }
    QQuickItem* item = window->activeFocusItem();
    if (keyboardMode_ && settlingPage_->window() == window && isTabStop(item) && isInside(item, settlingPage_))
        reveal(item);
}

void KeyboardFocus::updateFrame(QQuickWindow* window) {
    QQuickItem* item = window ? window->activeFocusItem() : nullptr;
    const bool show =
        keyboardMode_ && isTabStop(item) && !isTextInput(item) && !item->property("drawsOwnFocus").toBool();
    if (!show) {
        if (frameItem_ && frameWindow_ != window) return; // another window's frame
        if (!frameItem_ && !frameWindow_) return;
        frameItem_ = nullptr;
        frameWindow_ = nullptr;
        emit frameChanged();
        return;
    }
    QQuickItem* shape = shapeOf(item);
    const QRectF rect = shape->mapRectToScene(QRectF(0, 0, shape->width(), shape->height()));
    QRectF clip(QPointF(0, 0), window->size());
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip())
            clip &= p->mapRectToScene(p->clipRect()).adjusted(-kFrameReach, -kFrameReach, kFrameReach, kFrameReach);
    }
    bool ok = false;
    double radius = shape->property("radius").toDouble(&ok);
    if (!ok || radius < 0) radius = 4;
    radius =
        std::min(radius * rect.height() / std::max(1.0, shape->height()), std::min(rect.width(), rect.height()) / 2);
    if (frameItem_ == item && frameWindow_ == window && frameRect_ == rect && frameClip_ == clip &&
        frameRadius_ == radius)
        return;
    frameItem_ = item;
    frameWindow_ = window;
    frameRect_ = rect;
    frameClip_ = clip;
    frameRadius_ = radius;
    emit frameChanged();
}

bool KeyboardFocus::deliver(QQuickWindow* window, QKeyEvent* key) {
    delivering_ = true;
    key->ignore();
    QCoreApplication::sendEvent(window, key);
    delivering_ = false;
    return key->isAccepted();
}

bool KeyboardFocus::arrowPressed(QQuickWindow* window, QKeyEvent* key, DirectionalFocus::Direction direction) {
    if (focusIsLost(window)) {
        if (QQuickItem* first = homeControl(window)) {
            focus(first);
            return true;
        }
        return false;
    }
    QQuickItem* item = window->activeFocusItem();
    const bool delivered = !arrowsMoveOn(item);
    if (delivered && deliver(window, key)) return true;
    if (!isTabStop(item)) {
        if (QQuickItem* first = firstTabStop(item)) {
            focus(first);
            return true;
        }
    }
    // Within the innermost scroll area first, where a control out of view can be scrolled to; then
    // the areas around it, where only what shows of another area counts. Up and down keep to the page
    // while it has a control that way: the side bar beside its top controls lies only a step aside, nearer
    // than the content beneath them.
    QQuickItem* region = enclosingPopup(item);
    if (!region) region = topModalPopup(window);
    if (!region) region = window->contentItem();
    const bool vertical =
        direction == DirectionalFocus::Direction::Up || direction == DirectionalFocus::Direction::Down;
    QList<QQuickItem*> levels;
    for (QQuickItem* p = item->parentItem(); p && p != region; p = p->parentItem())
        if (p->inherits("QQuickFlickable") || (vertical && p == page_)) levels.append(p);
    levels.append(region);
    const QRectF from = sceneRect(item);
    for (QQuickItem* level : levels) {
        QList<QQuickItem*> stops;
        QList<QRectF> rects;
        for (QQuickItem* stop : tabStops(level)) {
            const QRectF r = reachableRect(stop, item);
            if (stop == item || r.isEmpty()) continue;
            stops.append(stop);
            rects.append(r);
        }
        const int chosen = DirectionalFocus::choose(from, direction, rects);
        if (chosen >= 0) {
            focus(stops[chosen]);
            return true;
        }
    }
    if (!delivered) deliver(window, key);
    return true;
}

bool KeyboardFocus::tabPressed(QQuickWindow* window) {
    if (!focusIsLost(window)) return false;
    QQuickItem* first = homeControl(window);
    if (!first) return false;
    focus(first);
    return true;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    if (delivering_) return false;
    // The type check comes first: a window being torn down still sends events, and casting it then reads a
    // half-destroyed object.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::KeyPress:
    case QEvent::Show:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest: break;
    default: return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    if (!windows_.contains(window)) watch(window);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: setKeyboardMode(false, window); return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr: return false;
        default: break;
        }
        setKeyboardMode(true, window);
        // Whatever this key does, what follows from it is settled at the next frame.
        window->update();
        const auto direction = DirectionalFocus::fromKey(key->key());
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if (direction || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // The user moves on: a page still loading no longer takes the focus when it is ready.
            pendingPage_ = nullptr;
            pendingTarget_ = nullptr;
        }
        if (direction && plain) return arrowPressed(window, key, *direction);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return tabPressed(window);
        return false;
    }
    default: return false;
    }
}
