/*
 * Sets the main window's state, size and place without showing it, and separately shows it or
 * brings it back to the front with a request for the focus.
 */
#include "platform/main_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

void applyMainWindowOptions(QWindow& window, const MainWindowOptions& options) {
    // A window the system left full screen, maximised or minimised comes back as a normal window.
    window.setWindowStates(Qt::WindowNoState);
    window.resize(options.size);
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        window.setScreen(screen);
        // Centres on the area free of task bars: 1280x800 in a 1920x1040 area starting at 0,0 is
        // placed at 320,120.
        QRect frame(QPoint(), options.size);
        frame.moveCenter(screen->availableGeometry().center());
        window.setPosition(frame.topLeft());
    }
    window.setMinimumSize(options.minimumSize);
    window.setTitle(options.title);
}

void showAndFocus(QWindow& window) {
    window.show();
    window.requestActivate();
}

void raiseToFront(QWindow& window) {
    // Clears the minimised flag alone, so a maximised or full-screen window keeps that state.
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
}
