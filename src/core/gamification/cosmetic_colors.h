#pragma once

#include <QColor>
#include <QList>
#include <QVariantList>

// A preset's ARGB list as the colours a QML gradient reads: a single colour is doubled so that it
// draws flat, as two stops of the same colour.
inline QVariantList cosmeticColors(const QList<quint32>& argb) {
    QVariantList list;
    for (quint32 c : argb) list.append(QColor::fromRgba(c));
    if (list.size() == 1) list.append(list.first());
    return list;
}
