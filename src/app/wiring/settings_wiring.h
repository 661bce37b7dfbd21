#pragma once

#include "features/settings/presentation/parental_gate.h"

#include <QObject>
#include <QPointer>

// The application's sign-out (the settings' and the shell's): its preferences, its sign-in controller and
// whether a child viewer is active now, with the PIN pad over `context`.
SignOutAction wiredSignOut(QPointer<QObject> context);
