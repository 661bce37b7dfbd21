#pragma once

#include "platform/cast/cast_receiver.h"
#include "platform/cast/mdns_packet.h"

#include <QHash>
#include <QList>
#include <QString>

// Puts together what the answers of a browse say, whatever packet each record came in: the PTR names the
// instance, its SRV the host and port, its TXT the display name ("fn"), the host's A record the address.
// An instance lacking its SRV or an address is not listed.
class CastReceiverCollector {
public:
    explicit CastReceiverCollector(QString service) : service_(service.toLower()) {}

    void add(const QList<mdns::Record>& records);
    // In the order the instances were first named.
    QList<CastReceiver> receivers() const;

private:
    struct Srv {
        QString host;
        quint16 port = 0;
    };
    QString service_;
    QStringList instances_;
    QHash<QString, Srv> srv_;
    QHash<QString, QString> names_;
    QHash<QString, QString> addresses_;
};
