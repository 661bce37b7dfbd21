#pragma once

#include <QColor>
#include <QList>
#include <QVariantList>

// A preset's ARGB list as the colours a QML gradient reads: a single colour is doubled so that it
// draws flat, as two stops of the same colour.
inline QList<QColor> cosmeticColorList(const QList<quint32>& argb) {
    QList<QColor> list;
    for (quint32 c : argb) list.append(QColor::fromRgba(c));
    if (list.size() == 1) list.append(list.first());
    return list;
}

// The same colours for a model role or a map that holds variants.
inline QVariantList cosmeticColors(const QList<quint32>& argb) {
    QVariantList list;
    for (const QColor& c : cosmeticColorList(argb)) list.append(c);
    return list;
}
