#include "core/services/pip_service.h"

#include "platform/window_layer.h"

#include <optional>

namespace {

struct PipState {
    std::shared_ptr<WindowLayer> window;
    bool inPip = false;
    std::optional<QSize> savedSize;
    std::optional<QPoint> savedPosition;
    std::optional<QSize> savedMinimum;
};

PipState& pip() {
    static PipState state;
    return state;
}

} // namespace

void PipService::attach(std::shared_ptr<WindowLayer> window) { pip().window = std::move(window); }

bool PipService::isInPip() { return pip().inPip; }

void PipService::togglePip() {
    if (isInPip()) exitPip();
    else enterPip();
}

void PipService::enterPip() {
    PipState& s = pip();
    if (s.inPip || !s.window) return;
    WindowLayer& window = *s.window;
    s.savedSize = window.size();
    s.savedPosition = window.position();
    s.savedMinimum = window.minimumSize();
    // Read before the resize: the corner is the one of the window as it was.
    const WindowBounds bounds = window.bounds();
    window.setMinimumSize(kPipSize);
    window.setSize(kPipSize);
    window.setPosition(QPoint(bounds.right - kPipSize.width() - kMargin, bounds.bottom - kPipSize.height() - kMargin));
    window.setAlwaysOnTop(true);
    window.setTitleBarHidden(true);
    s.inPip = true;
}

void PipService::exitPip() {
    PipState& s = pip();
    if (!s.inPip || !s.window) return;
    WindowLayer& window = *s.window;
    window.setAlwaysOnTop(false);
    window.setTitleBarHidden(false);
    if (s.savedSize) window.setSize(*s.savedSize);
    if (s.savedPosition) window.setPosition(*s.savedPosition);
    if (s.savedMinimum) window.setMinimumSize(*s.savedMinimum);
    s.inPip = false;
    s.savedSize.reset();
    s.savedPosition.reset();
    s.savedMinimum.reset();
}

void PipService::resetForTests() { pip() = PipState{}; }
