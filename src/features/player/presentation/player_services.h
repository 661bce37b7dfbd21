#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;
class SleepTimerService;

// The player's long-lived services for its QML elements; each is null when not registered.
class PlayerServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* sleepTimer READ sleepTimer CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<SleepTimerService> sleepTimer;
    };

    explicit PlayerServices(QObject* parent = nullptr);
    ~PlayerServices() override;

    // Tests hand in their own; the QML singleton asks for them when first read.
    void setDependencies(Dependencies dependencies);

    QObject* sleepTimer();

private:
    Dependencies dependencies_;
    bool hasDependencies_ = false;
};

template <>
PlayerServices::Dependencies wiredDependencies<PlayerServices>();
