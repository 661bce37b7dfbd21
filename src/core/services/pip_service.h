#pragma once

#include <QPoint>
#include <QSize>

#include <memory>
#include <optional>

class WindowLayer;

// Picture in picture: the application window itself becomes a small always-on-top video window in the
// bottom-right corner of where it was, and comes back. One for the run, made by the container: the player's
// button and the player screen's end reach the same window through it.
//
// The start-up minimum size is lifted while in picture in picture (a window manager that enforces it
// would otherwise keep the window large) and put back when leaving.
class PipService {
public:
    static constexpr QSize kPipSize{400, 225};
    static constexpr int kMargin = 20;

    // The window the service acts on; without one every call does nothing.
    void attach(std::shared_ptr<WindowLayer> window);

    bool isInPip() const { return inPip_; }
    void togglePip();
    // Nothing when already in picture in picture. A window call that throws ends the step where it
    // occurred and leaves isInPip as it was.
    void enterPip();
    // Nothing when not in picture in picture.
    void exitPip();

private:
    std::shared_ptr<WindowLayer> window_;
    bool inPip_ = false;
    std::optional<QSize> savedSize_;
    std::optional<QPoint> savedPosition_;
    std::optional<QSize> savedMinimum_;
};
