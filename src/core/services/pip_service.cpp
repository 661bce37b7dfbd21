/*
 * Shrinks the attached window into a corner and later puts it back. enterPip saves the geometry
 * before changing anything, exitPip restores and clears it, and inPip_ flips only after the window
 * calls, so a repeated enter cannot overwrite the saved values with the small ones.
 */
#include "core/services/pip_service.h"

#include "platform/window_layer.h"

void PipService::attach(std::shared_ptr<WindowLayer> window) { window_ = std::move(window); }

void PipService::togglePip() {
    if (isInPip()) exitPip();
    else enterPip();
}

void PipService::enterPip() {
    if (inPip_ || !window_) return;
    WindowLayer& window = *window_;
    savedSize_ = window.size();
    savedPosition_ = window.position();
    savedMinimum_ = window.minimumSize();
    // Read before the resize: the corner is the one of the window as it was.
    const WindowBounds bounds = window.bounds();
    // Lowered before the resize, since the old minimum could otherwise hold the window above
    // 400x225.
    window.setMinimumSize(kPipSize);
    window.setSize(kPipSize);
    // With right 1920 and bottom 1080 the corner is at 1500, 835.
    window.setPosition(QPoint(bounds.right - kPipSize.width() - kMargin, bounds.bottom - kPipSize.height() - kMargin));
    window.setAlwaysOnTop(true);
    window.setTitleBarHidden(true);
    inPip_ = true;
}

void PipService::exitPip() {
    if (!inPip_ || !window_) return;
    WindowLayer& window = *window_;
    window.setAlwaysOnTop(false);
    window.setTitleBarHidden(false);
    if (savedSize_) window.setSize(*savedSize_);
    if (savedPosition_) window.setPosition(*savedPosition_);
    // Put back last, once the window has its old size again.
    if (savedMinimum_) window.setMinimumSize(*savedMinimum_);
    inPip_ = false;
    savedSize_.reset();
    savedPosition_.reset();
    savedMinimum_.reset();
}
