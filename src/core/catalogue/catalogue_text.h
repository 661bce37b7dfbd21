/*
 * Turns field values into text through the of() overloads and joins them with Builder, where each
 * value's type picks the overload. Texts go in without quotes or escapes, so a comma inside a name
 * looks like a separator and the result cannot be split back reliably.
 */
#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Pieces of the catalogue entities' text forms: "name: value", none as "null".
namespace catalogue_text {

inline QString of(const QString& v) { return v; }
inline QString of(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// A plain int converts equally well to bool, qint64 and double, so passing one is ambiguous and
// does not compile; make it a qint64 first.
inline QString of(qint64 v) { return QString::number(v); }
inline QString of(double v) { return catalogue_value::realText(v); }
inline QString of(const QList<qint64>& v) {
    QStringList parts;
    for (qint64 n : v) parts.append(QString::number(n));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
inline QString of(const QStringList& v) { return QLatin1Char('[') + v.join(QStringLiteral(", ")) + QLatin1Char(']'); }
template <class T>
QString of(const std::optional<T>& v) {
    return v ? of(*v) : QStringLiteral("null");
}

// "Name(a: 1, b: 2)", one field at a time.
class Builder {
public:
    explicit Builder(const char* type) : text_(QLatin1String(type) + QLatin1Char('(')) {}
    template <class T>
    Builder& field(const char* name, const T& value) {
        if (!first_) text_ += QStringLiteral(", ");
        first_ = false;
        text_ += QLatin1String(name) + QStringLiteral(": ") + of(value);
        return *this;
    }
    // Returns a closed copy and leaves text_ open.
    QString done() { return text_ + QLatin1Char(')'); }

private:
    QString text_;
    bool first_ = true;
};

} // namespace catalogue_text
