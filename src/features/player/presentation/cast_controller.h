#pragma once

#include "cast_device_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CastService;

// What the cast button and the device picker show of the one cast session, and the picker's own search:
// searching at first, then the receivers found or an error. Each button and each picker makes its own;
// they share the container's service.
class CastController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)
    // The receiver's display name, "Appareil" without one.
    Q_PROPERTY(QString connectedName READ connectedName NOTIFY changed FINAL)
    Q_PROPERTY(bool searching READ searching NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(CastDeviceListModel* devices READ devices CONSTANT FINAL)
public:
    explicit CastController(QObject* parent = nullptr);
    ~CastController() override;

    // Tests inject theirs; one made by QML takes the container's on first use.
    void setService(std::shared_ptr<CastService> service);

    bool connected() const;
    QString connectedName() const;
    bool searching() const { return searching_; }
    QString errorText() const { return errorText_; }
    CastDeviceListModel* devices() { return &devices_; }

    // The picker's search, at its start and on each retry.
    Q_INVOKABLE void discover();
    Q_INVOKABLE void connectTo(int row);
    // Not awaited: the picker closes at once.
    Q_INVOKABLE void disconnectDevice();
    // The button's press while connected: the playing stream goes to the receiver.
    Q_INVOKABLE void sendStream(const QString& streamUrl, bool isLive);

Q_SIGNALS:
    void changed();
    void connectSucceeded(const QString& displayName);

private:
    CastService* service();
    void attach(std::shared_ptr<CastService> service);

    std::shared_ptr<CastService> service_;
    CastDeviceListModel devices_;
    bool searching_ = true;
    QString errorText_;
};
