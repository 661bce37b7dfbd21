/*
 * Wraps Qt's event dispatch in a catch-all, because Qt does not support exceptions passing through
 * its event loop.
 */
#include "core/errors/guarded_application.h"

#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        reportZoneError(std::current_exception(), captureStack());
        // Tells Qt the event was not handled.
        return false;
    }
}
