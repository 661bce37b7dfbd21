#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// The category sorter's device filter as a switch. Turning it off shows again what the filter hid.
class DeviceAutoFilterSwitch : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
public:
    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
    };

    explicit DeviceAutoFilterSwitch(QObject* parent = nullptr);
    DeviceAutoFilterSwitch(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // Reads the switch's value from the store.
    void setDependencies(Dependencies dependencies);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Worked out at each read: the number of ids the filter hid while on and it hid some.
    QString subtitle() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    bool enabled_ = true;
};

template <>
DeviceAutoFilterSwitch::Dependencies wiredDependencies<DeviceAutoFilterSwitch>();
