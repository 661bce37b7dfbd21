/*
 * Passes geometry and window flags through to a QWindow held by a QPointer, which turns null when
 * the window is destroyed; getters then return default values and setters do nothing.
 */
#include "platform/window_layer.h"

#include <QWindow>

QWindowLayer::QWindowLayer(QWindow* window) : window_(window) {}

QSize QWindowLayer::size() const { return window_ ? window_->size() : QSize(); }

QPoint QWindowLayer::position() const { return window_ ? window_->position() : QPoint(); }

WindowBounds QWindowLayer::bounds() const {
    if (!window_) return {};
    // Includes the title bar and borders, which size() and position() leave out.
    const QRect frame = window_->frameGeometry();
    // Summed because QRect::right() is one less: x 100 and width 800 give 900, not 899.
    return {frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
}

QSize QWindowLayer::minimumSize() const { return window_ ? window_->minimumSize() : QSize(); }

void QWindowLayer::setSize(QSize size) {
    if (window_) window_->resize(size);
}

void QWindowLayer::setPosition(QPoint position) {
    if (window_) window_->setPosition(position);
}

void QWindowLayer::setMinimumSize(QSize size) {
    if (window_) window_->setMinimumSize(size);
}

void QWindowLayer::setAlwaysOnTop(bool on) {
    if (window_) window_->setFlag(Qt::WindowStaysOnTopHint, on);
}

void QWindowLayer::setTitleBarHidden(bool hidden) {
    if (window_) window_->setFlag(Qt::FramelessWindowHint, hidden);
}
