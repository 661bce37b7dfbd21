/*
 * Serves the found receivers to QML as read-only rows, with one named role for each field the
 * delegates can read.
 */
#include "cast_device_list_model.h"

QVariant CastDeviceListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid, foreign and out-of-range indexes, so the lookup below cannot run past the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CastReceiver& d = devices_.at(index.row());
    switch (role) {
    case DisplayNameRole: return d.displayName;
    case HostRole: return d.host;
    case ServiceNameRole: return d.serviceName;
    }
    return {};
}

QHash<int, QByteArray> CastDeviceListModel::roleNames() const {
    return {{DisplayNameRole, "displayName"}, {HostRole, "host"}, {ServiceNameRole, "serviceName"}};
}

void CastDeviceListModel::setDevices(QList<CastReceiver> devices) {
    // The swap must sit between the two reset calls, or views would keep rows and indexes of the
    // old list.
    beginResetModel();
    devices_ = std::move(devices);
    endResetModel();
}
