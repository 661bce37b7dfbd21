#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The viewing streak that the achievement recording keeps, for the streak banner.
class StreakDays : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The stored streak in days, read anew at each call: absent, not an integer or no store gives 0.
    Q_INVOKABLE static int current();
};
