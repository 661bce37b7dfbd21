#pragma once

#include <QObject>

// The signal side of a catalogue list controller (a template cannot declare signals itself).
class CatalogueListSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Emitted after each new state; the controller's `state()` holds it.
    void stateChanged();
    // `hasMore` or `isLoadingMore` changed without a new state (an empty last page, a failed read).
    void pagingChanged();
};
