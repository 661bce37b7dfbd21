#pragma once

#include <QList>
#include <QString>

// Exact, case-sensitive match on `id`; the first entry stands in for an id the table does not hold.
template <class T>
const T& lookupOrFirst(const QList<T>& table, const QString& id) {
    for (const T& entry : table) {
        if (entry.id == id) return entry;
    }
    return table.first();
}
