#include "features/player/presentation/pointer_motion.h"

#include <QEvent>
#include <QMouseEvent>

PointerMotion::PointerMotion(QObject* parent) : QObject(parent) {}

PointerMotion::~PointerMotion() {
    if (window_) window_->removeEventFilter(this);
}

void PointerMotion::setWindow(QWindow* window) {
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    known_ = false;
    if (window_) window_->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool PointerMotion::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    if (event->type() == QEvent::Leave) {
        known_ = false;
    } else if (event->type() == QEvent::MouseMove) {
        const QPointF at = static_cast<QMouseEvent*>(event)->scenePosition();
        // A platform may repeat the last place without a move.
        if (known_ && at == last_) return false;
        known_ = true;
        last_ = at;
        // The filter sees the event before the items do: tell it once they have.
        QMetaObject::invokeMethod(
            this, [this, at] { Q_EMIT moved(at); }, Qt::QueuedConnection);
    }
    return false;
}
