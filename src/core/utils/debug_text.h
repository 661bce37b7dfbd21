#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The pieces of the values' debug texts (`toString`), so that every state reads its lists and flags alike.
namespace DebugText {

inline QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

template <class T>
QString listText(const QList<T>& items) {
    QStringList parts;
    for (const auto& item : items) parts << item.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace DebugText
