/*
 * Joins BackNavigation's observers once QML has completed the object and answers back requests by
 * asking the view for a dialog, which counts as open until the view calls dialogClosed.
 */
#include "shared/layouts/quit_guard.h"

QuitGuard::QuitGuard(QObject* parent) : QObject(parent) {}

QuitGuard::~QuitGuard() {
    if (registered_) BackNavigation::instance().removeObserver(this);
}

void QuitGuard::componentComplete() {
    BackNavigation::instance().addObserver(this);
    registered_ = true;
}

void QuitGuard::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    emit enabledChanged();
}

bool QuitGuard::didPopRoute() {
    // Tested before enabled_, so a guard disabled while its dialog is showing still consumes the
    // request.
    if (dialogOpen_) return true;
    if (!enabled_) return false;
    showExitConfirm();
    return true;
}

void QuitGuard::showExitConfirm() {
    if (dialogOpen_) return;
    setDialogOpen(true);
    emit dialogRequested();
}

void QuitGuard::dialogClosed() { setDialogOpen(false); }

void QuitGuard::setDialogOpen(bool value) {
    if (dialogOpen_ == value) return;
    dialogOpen_ = value;
    emit dialogOpenChanged();
}
