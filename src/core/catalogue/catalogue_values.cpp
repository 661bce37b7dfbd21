/*
 * Reads loosely typed provider fields as numbers, ratings and years, giving 0 or none where a
 * value does not fit. The nullable and real parsers do the work; parseInt and parseRating only
 * narrow their results.
 */
#include "core/catalogue/catalogue_values.h"

#include <QLocale>

#include <cmath>

namespace catalogue_value {

namespace {

// Beyond 2^53 a double no longer holds every whole number.
constexpr double kExactLimit = 9007199254740992.0;

// 12.0 gives 12 and 12.5 gives none. The range is checked before the cast, because casting a
// double that qint64 cannot hold is undefined.
std::optional<qint64> wholeNumber(double d) {
    if (!std::isfinite(d) || std::fabs(d) >= kExactLimit || d != std::trunc(d)) return std::nullopt;
    return static_cast<qint64>(d);
}

// Stricter than for a JSON number: the text "12.0" gives none, as do an empty text and one that
// overflows 64 bits.
std::optional<qint64> digits(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

qint64 parseInt(const QJsonValue& value) { return parseIntNullable(value).value_or(0); }

std::optional<qint64> parseIntNullable(const QJsonValue& value) {
    if (value.isDouble()) return wholeNumber(value.toDouble());
    if (value.isString()) return digits(value.toString());
    return std::nullopt;
}

std::optional<double> parseReal(const QJsonValue& value) {
    double d = 0;
    if (value.isDouble()) {
        d = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // QLocale reads "nan" and "inf" as valid numbers, so `ok` alone lets them through.
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<double> parseRating(const QJsonValue& value) {
    const std::optional<double> d = parseReal(value);
    if (!d || *d <= 0 || *d > 10) return std::nullopt;
    return d;
}

std::optional<qint64> parseYear(const std::optional<QString>& date) {
    if (!date || date->isEmpty()) return std::nullopt;
    bool ok = false;
    // Needs the year in front: "2019-05-01" gives 2019, while "01/05/2019" is cut to "01/0" and
    // gives none.
    const qint64 year = date->left(4).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(year) : std::nullopt;
}

// 7 gives "7.0" and 7.25 gives "7.25". The limit also keeps the cast to qint64 within range.
QString realText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kExactLimit)
        return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace catalogue_value
