#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where a screen's content stands, for the screens whose controller only loads, shows and fails:
// QML reads `LoadStatus.Loading` and the like. A screen with states of its own (a switch under way, a
// sign-in step) keeps an enum of its own beside its controller.
namespace LoadStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    // Nothing asked for yet (or, for a search, nothing typed).
    Initial,
    Loading,
    // The content is there to show, perhaps empty.
    Success,
    Error,
};
Q_ENUM_NS(Value)

} // namespace LoadStatus
