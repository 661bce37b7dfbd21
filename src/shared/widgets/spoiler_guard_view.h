#pragma once

#include "core/tmdb/spoiler_guard.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The anti-spoiler switch as QML reads it: `SpoilerGuard.isEnabled()`, asked afresh at each build, so a
// change shows the next time a view is drawn.
class SpoilerGuardView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SpoilerGuard)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static bool isEnabled() { return SpoilerGuard::isEnabled(); }
};
