#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// One-at-a-time hash over the UTF-16 code units of a text, kept to 30 bits and never 0. Stable across
// runs and machines, so an address always gets the same id.
quint32 stringHash30(QStringView text);

// The stream ids of a playlist's addresses: each address keeps stringHash30 of itself unless a different
// address of the same playlist has the same hash. Then the smallest of those addresses (by code units)
// keeps the hash and each other one, in order of (hash, address), takes the next id upwards (30 bits,
// wrapping, never 0) that is no address's own hash and not taken yet. The ids depend on the set of
// addresses only, not on their order; the same address always gets the same id; no two addresses share one.
QList<quint32> distinctStreamIds(const QList<QStringView>& addresses);
// The same rule over the addresses' own hashes, for a caller that keeps its addresses undecoded:
// `addressOf(i)` is asked only for the addresses whose hash another one shares.
QList<quint32> distinctStreamIds(QList<quint32> hashes, const std::function<QString(qsizetype)>& addressOf);
