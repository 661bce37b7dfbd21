#pragma once

#include <QObject>

// Counts the emissions of a signal declared in QML (connect it with SIGNAL()/SLOT(hit())).
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void hit() { ++count; }
};
