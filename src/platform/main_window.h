#pragma once

#include <QSize>
#include <QString>

class QWindow;

// The main window's start-up options, applied in this order once the native window exists.
struct MainWindowOptions {
    QSize size{1280, 800};
    QSize minimumSize{900, 650};
    QString title = QStringLiteral("Korvalune");
};

// Leaves full screen, un-maximises and restores, then sizes, centres on the screen under the pointer
// (else the primary screen), sets the minimum size and the title. Does not show the window.
void applyMainWindowOptions(QWindow& window, const MainWindowOptions& options = {});

// Asks the window to show itself and then to take the keyboard focus (neither is waited for).
void showAndFocus(QWindow& window);

// Brings the window back in front of the others, out of the task bar if it was minimised, and asks for the focus.
void raiseToFront(QWindow& window);
