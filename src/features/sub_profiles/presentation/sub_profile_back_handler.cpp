/*
 * Joins the shared back navigation once QML has completed the object, then consumes requests while
 * enabled.
 */
#include "features/sub_profiles/presentation/sub_profile_back_handler.h"

SubProfileBackHandler::~SubProfileBackHandler() {
    // An object destroyed before completion was never added, so there is nothing to remove.
    if (registered_) BackNavigation::instance().removeObserver(this);
}

void SubProfileBackHandler::componentComplete() {
    BackNavigation::instance().addObserver(this);
    registered_ = true;
}

void SubProfileBackHandler::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    emit enabledChanged();
}

bool SubProfileBackHandler::didPopRoute() {
    if (!enabled_) return false;
    emit backRequested();
    return true;
}
