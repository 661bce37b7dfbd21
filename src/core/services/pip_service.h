#pragma once

#include <QPoint>
#include <QSize>

#include <memory>

class WindowLayer;

// Picture in picture: the application window itself becomes a small always-on-top video window in the
// bottom-right corner of where it was, and comes back. Class-level state for the whole run: the player's
// button and the player screen's end reach the same window without sharing an instance.
//
// The start-up minimum size is lifted while in picture in picture (a window manager that enforces it
// would otherwise keep the window large) and put back when leaving.
class PipService {
public:
    static constexpr QSize kPipSize{400, 225};
    static constexpr int kMargin = 20;

    // The window the service acts on; without one every call does nothing.
    static void attach(std::shared_ptr<WindowLayer> window);

    static bool isInPip();
    static void togglePip();
    // Nothing when already in picture in picture. A window call that throws ends the step where it
    // occurred and leaves isInPip as it was.
    static void enterPip();
    // Nothing when not in picture in picture.
    static void exitPip();

    // Tests: forget the state and the window.
    static void resetForTests();
};
