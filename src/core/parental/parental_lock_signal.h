#pragma once

#include <QObject>

// Announces each change of the parental lock: the locked state or the stored locked categories.
// Readers of the excluded categories listen to it to read their lists again.
class ParentalLockSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};
