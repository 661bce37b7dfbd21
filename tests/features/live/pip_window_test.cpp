/*
 * Runs the picture-in-picture service on a real QWindow, where the window system applies sizes and
 * flags in its own time. The sizes are therefore awaited with spinUntil, not read straight after
 * the call.
 */
#include "core/services/pip_service.h"
#include "platform/main_window.h"
#include "platform/window_layer.h"

#include "support/run_task.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A real window on the test's X display: the start-up minimum does not keep it large.
TEST(PipWindow, TheRealWindowShrinksToTheCornerPlayerAndComesBack) {
    QWindow window;
    applyMainWindowOptions(window);
    window.show();
    // The window must be on screen first, since a resize before that would not show whether the
    // window system accepts the small size.
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    PipService pip;
    pip.attach(std::make_shared<QWindowLayer>(&window));

    pip.enterPip();
    EXPECT_TRUE(spinUntil([&] { return window.size() == QSize(400, 225); }))
        << window.size().width() << "x" << window.size().height();
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));

    pip.exitPip();
    EXPECT_TRUE(spinUntil([&] { return window.size() == QSize(1280, 800); }));
    // The minimum has to come back too, or the user could shrink the main window below 900x650
    // afterwards.
    EXPECT_EQ(window.minimumSize(), QSize(900, 650));
    EXPECT_FALSE(window.flags().testFlag(Qt::FramelessWindowHint));
}

} // namespace
