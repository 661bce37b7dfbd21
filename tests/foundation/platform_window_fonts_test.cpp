/*
 * Checks the main window's start-up geometry and the choice of font families. The window test runs
 * against a real QWindow, so it drains events between steps to let state changes arrive before it
 * measures. The font tests load one empty folder and one prepared folder, then compare the list of
 * missing families, the log and the family finally chosen.
 */
#include "platform/bundled_fonts.h"
#include "platform/main_window.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

TEST(MainWindow, ALeftOverStateBecomesANormalCentredWindow) {
    for (const auto state : {Qt::WindowMaximized, Qt::WindowMinimized, Qt::WindowFullScreen}) {
        QWindow window;
        window.setWindowStates(state);
        window.show();
        // The left-over state has to take effect first, otherwise the reset would have nothing to
        // undo.
        drainEvents();
        applyMainWindowOptions(window);
        showAndFocus(window);
        drainEvents();
        EXPECT_EQ(window.windowStates(), Qt::WindowNoState);
        EXPECT_EQ(window.size(), QSize(1280, 800));
        EXPECT_EQ(window.minimumSize(), QSize(900, 650)); // the window system keeps it from getting smaller
        EXPECT_EQ(window.title(), "Korvalune");
        EXPECT_TRUE(window.isVisible());
        const QRect available = window.screen()->availableGeometry();
        // Centred on the screen (within the frame margins of the platform).
        const QPoint offset = window.geometry().center() - available.center();
        // manhattanLength() adds both axes: an offset of (5, 3) gives 8 and passes, (5, 4) gives 9
        // and fails.
        EXPECT_LE(offset.manhattanLength(), 8);
    }
}

TEST(BundledFonts, MissingFontsGiveOneLineAndTheFallbackFamily) {
    QTemporaryDir empty;
    LogCapture log;
    const auto missing = BundledFonts::load(empty.path());
    // Families that the system does not provide are reported once and replaced by Inter.
    if (!missing.isEmpty()) {
        EXPECT_EQ(log.count("[MAIN] Fonts missing"), 1);
        EXPECT_EQ(BundledFonts::familyOrFallback(missing.first()), "Inter");
    }
    EXPECT_EQ(BundledFonts::familyOrFallback("No Such Family 42"), "Inter");
}

TEST(BundledFonts, PreparedFolderHasEveryFamily) {
    const QString folder = qEnvironmentVariable("KRV_SOURCE_DIR") + "/.cache/fonts";
    // A machine without the prepared fonts skips here instead of failing.
    if (!QDir(folder).exists()) GTEST_SKIP() << "fonts not prepared (set-up could not fetch them)";
    LogCapture log;
    EXPECT_EQ(BundledFonts::load(folder), QStringList());
    EXPECT_EQ(log.count("[MAIN] Fonts missing"), 0);
    // A family that did not load would come back as Inter and differ from its own name.
    for (const auto& family : BundledFonts::expectedFamilies())
        EXPECT_EQ(BundledFonts::familyOrFallback(family), family);
}
