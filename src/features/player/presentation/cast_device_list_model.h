#pragma once

#include "platform/cast/cast_receiver.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The receivers of the last search, in the order they answered.
class CastDeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by CastController")
public:
    enum Role { DisplayNameRole = Qt::UserRole + 1, HostRole, ServiceNameRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(devices_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new search: the list is replaced whole.
    void setDevices(QList<CastReceiver> devices);
    const QList<CastReceiver>& devices() const { return devices_; }

private:
    QList<CastReceiver> devices_;
};
