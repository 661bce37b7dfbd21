#include "shared/layouts/back_navigation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

BackNavigation::BackNavigation(QObject* parent) : QObject(parent) {}

BackNavigation& BackNavigation::instance() {
    static auto* navigation = new BackNavigation();
    return *navigation;
}

BackNavigation* BackNavigation::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void BackNavigation::addObserver(BackObserver* observer) {
    if (!observers_.contains(observer)) observers_.append(observer);
}

void BackNavigation::removeObserver(BackObserver* observer) { observers_.removeAll(observer); }

bool BackNavigation::requestBack() {
    // A copy: an observer may add or remove observers while answering.
    const auto observers = observers_;
    for (auto it = observers.crbegin(); it != observers.crend(); ++it) {
        if (observers_.contains(*it) && (*it)->didPopRoute()) return true;
    }
    if (fallback_) {
        fallback_();
    } else {
        emit unhandledBack();
    }
    return false;
}

void BackNavigation::install(QQuickWindow* window) {
    if (!window || windows_.contains(window)) return;
    windows_.append(window);
    connect(window, &QObject::destroyed, this, [this, window] { windows_.removeAll(window); });
    window->installEventFilter(this);
}

void BackNavigation::listenTo(QObject* window) { install(qobject_cast<QQuickWindow*>(window)); }

namespace {

// A tooltip is drawn in the overlay like a dialog, but the user never opened it and cannot act on it:
// while one shows beside the focused button, Escape still means back.
bool isToolTip(QQuickItem* popupItem) {
    for (QObject* owner = popupItem->parent(); owner; owner = owner->parent())
        if (owner->inherits("QQuickToolTip")) return true;
    return false;
}

} // namespace

bool BackNavigation::escapeIsTaken(QQuickWindow* window) {
    if (!window) return true;
    // Open popups, dialogs, drawers and menus live in the overlay, a child of the content item.
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        for (QQuickItem* popupItem : child->childItems()) {
            if (popupItem->isVisible() && popupItem->inherits("QQuickPopupItem") && !isToolTip(popupItem)) return true;
        }
    }
    for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) return true;
        if (item->inherits("QQuickPopupItem")) return true;
        if (item->property("ownsEscape").toBool()) return true;
    }
    return false;
}

bool BackNavigation::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: a window being destroyed still gets events here, and is no longer a
    // QQuickWindow to cast to. Key and mouse presses only reach a living one.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::KeyPress) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton) return false;
        requestBack();
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool altLeft = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    if (!altLeft && !escape && key->key() != Qt::Key_Back) return false;
    if (escape && escapeIsTaken(window)) return false;
    // A held key asks once.
    if (!key->isAutoRepeat()) requestBack();
    return true;
}
