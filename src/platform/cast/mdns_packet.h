#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

// The DNS wire format as an mDNS browse needs it: one PTR question out, and the PTR, SRV, TXT and A
// records of the answers read back. Reading never trusts the packet: names are followed through at most
// a few compression pointers, each pointing before the name that uses it, so a loop ends the read.
namespace mdns {

inline constexpr quint16 kTypeA = 1;
inline constexpr quint16 kTypePtr = 12;
inline constexpr quint16 kTypeTxt = 16;
inline constexpr quint16 kTypeSrv = 33;

struct Record {
    QString name; // lower case, without the final dot
    quint16 type = 0;
    QString target;              // PTR: the instance; SRV: the host
    quint16 port = 0;            // SRV
    QHash<QString, QString> txt; // TXT: key (lower case) -> value
    QHostAddress address;        // A
};

// A query for the PTR records of `service` (e.g. "_googlecast._tcp.local") asking for a unicast answer.
QByteArray browseQuery(const QString& service);

// Every whole record of the answer, authority and additional sections, in packet order; reading stops at
// the first record that is cut short or malformed. A query, or a packet too short for a header, gives none.
QList<Record> parseResponse(QByteArrayView packet);

} // namespace mdns
