/*
 * Rewrites select keys into Space for the whole application. The filter takes key events bound for
 * a window, looks at the item holding focus, lets KeyHold judge the key against the press
 * remembered in down_, then sends a Space where one is due and swallows the original. It needs to
 * see both presses and releases, since a release is judged against its remembered press.
 */
#include "shared/widgets/select_keys.h"

#include "shared/widgets/key_hold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

void SelectKeys::install() {
    static SelectKeys* filter = [] {
        auto* created = new SelectKeys(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    Q_UNUSED(filter);
}

bool SelectKeys::pressesLikeSpace(const QQuickItem* item) {
    return item && item->isEnabled() && item->inherits("QQuickAbstractButton");
}

bool SelectKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!KeyHold::isSelectKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    QQuickItem* focus = window->activeFocusItem();
    const bool release = event->type() == QEvent::KeyRelease;
    if (!pressesLikeSpace(focus)) {
        // Focus may have moved here since the press; forgetting it keeps a later release from
        // matching a stale entry.
        if (release && !key->isAutoRepeat()) down_.remove(key->key());
        return false;
    }
    // A missing entry and a destroyed button both read as null, while focus is not null here, so
    // neither counts as a seen press.
    const bool pressSeen = down_.value(key->key()) == focus;
    const auto outcome = KeyHold::classify(key->key(), release, key->isAutoRepeat(), pressSeen);
    if (outcome == KeyHold::Outcome::NotHandled) return false;
    const bool firstPress = !release && !key->isAutoRepeat();
    if (firstPress) down_.insert(key->key(), focus);
    if (release && !key->isAutoRepeat()) down_.remove(key->key());
    if (firstPress || outcome == KeyHold::Outcome::Activate) {
        // Through the window, so it reaches the button as a real Space would.
        QKeyEvent space(release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                        QStringLiteral(" "));
        QCoreApplication::sendEvent(window, &space);
    }
    return true;
}
