#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The number, rating and year rules of the movie and series records. None of them fails: a value that
// does not fit gives 0 or none, so an odd field never costs a record.
namespace catalogue_value {

// A whole number as is; a text of digits (surrounding blanks allowed) parsed; anything else 0.
qint64 parseInt(const QJsonValue& value);
// The same, but none where parseInt gives 0 for want of a number, and none when absent or null.
std::optional<qint64> parseIntNullable(const QJsonValue& value);
// A finite number, or a text holding one; anything else none ("nan" and "inf" included).
std::optional<double> parseReal(const QJsonValue& value);
// parseReal kept only above 0 and at most 10.
std::optional<double> parseRating(const QJsonValue& value);
// The first four characters of a date text as a year; none for an absent, empty or non-numeric text.
std::optional<qint64> parseYear(const std::optional<QString>& date);

// A field for a record's JSON writer: none is null.
template <class T>
QJsonValue jsonOf(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A decimal as the catalogue's text forms show it: whole values keep one decimal ("7.0").
QString realText(double value);

} // namespace catalogue_value
