#pragma once

#include <QGuiApplication>

// The application object of the process: an exception escaping an event handler or a slot is caught
// here, reported once through reportZoneError, and the event loop carries on.
class GuardedApplication : public QGuiApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
