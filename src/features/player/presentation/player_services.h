#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The player's long-lived services for its QML elements; each is null when not registered.
class PlayerServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* sleepTimer READ sleepTimer CONSTANT FINAL)
public:
    using QObject::QObject;

    QObject* sleepTimer() const;
};
