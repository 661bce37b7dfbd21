/*
 * Reads typed fields out of one provider record, whether it was parsed flat from its bytes or
 * decoded to a JSON object; RecordFields hides which. The readers differ in what they tolerate:
 * some take null or a missing key as no value, others throw RecordTypeError, which names the key
 * and the kind found. The shown variants build on the plain text ones and decode HTML entities on
 * top.
 */
#include "core/catalogue/record_reader.h"

#include "core/catalogue/flat_record.h"
#include "core/utils/html_entities.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>

// The three parts are filled in by one arg call, so a percent sign inside a key is not taken for a
// placeholder.
RecordTypeError::RecordTypeError(QLatin1StringView key, const char* expected, const QJsonValue& found)
    : std::runtime_error(QStringLiteral("\"%1\": expected %2, found %3")
                             .arg(key, QLatin1StringView(expected), QLatin1String(record_reader::kindOf(found)))
                             .toStdString()) {}

QJsonValue RecordFields::value(QLatin1StringView key) const { return flat_ ? flat_->value(key) : object_->value(key); }

std::optional<QString> RecordFields::text(QLatin1StringView key) const {
    if (flat_) return flat_->text(key);
    const QJsonValue value = object_->value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

namespace record_reader {

namespace {

// Beyond this a double no longer holds every whole number, and a cast to qint64 may overflow.
constexpr double kExactLimit = 9007199254740992.0; // 2^53

qint64 truncated(QLatin1StringView key, const QJsonValue& value) {
    const double d = value.toDouble();
    // Written as a negated comparison so that a NaN is refused too. The limit itself is already
    // out of range; below it the cast drops the fraction, so 7.9 gives 7 and -7.9 gives -7.
    if (!(std::fabs(d) < kExactLimit)) throw RecordTypeError(key, "a number of at most 53 bits", value);
    return static_cast<qint64>(d);
}

} // namespace

const char* kindOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a flag";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "text";
    case QJsonValue::Array: return "a list";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

QString numberText(double value) {
    // Whole numbers go through qint64 so that they print without an exponent: 1500000.0 gives
    // 1500000. Others get the fewest digits that read back to the same double, such as 1.5.
    if (std::fabs(value) < kExactLimit && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString text(const RecordFields& record, QLatin1StringView key) {
    if (std::optional<QString> found = record.text(key)) return std::move(*found);
    // The field is looked up again as a JSON value only on failure, to name its kind in the error.
    throw RecordTypeError(key, "text", record.value(key));
}

std::optional<QString> optionalText(const RecordFields& record, QLatin1StringView key) {
    if (std::optional<QString> found = record.text(key)) return found;
    const QJsonValue value = record.value(key);
    // Null and a missing key both count as no text; a number or a flag still throws.
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    throw RecordTypeError(key, "text", value);
}

QString shownText(const RecordFields& record, QLatin1StringView key) { return decodeHtmlEntities(text(record, key)); }

std::optional<QString> optionalShownText(const RecordFields& record, QLatin1StringView key) {
    auto value = optionalText(record, key);
    if (value) *value = decodeHtmlEntities(*value);
    return value;
}

std::optional<QString> optionalShownText(const RecordFields& record, QLatin1StringView key,
                                         QLatin1StringView otherKey) {
    // The second key is read only when the first is missing or blank, so a wrong type under it
    // goes unnoticed otherwise.
    auto first = optionalShownText(record, key);
    if (first && !first->trimmed().isEmpty()) return first;
    auto second = optionalShownText(record, otherKey);
    if (second && !second->trimmed().isEmpty()) return second;
    // Neither has visible text: a blank first value is still preferred to the second, and the
    // result is none only when both are missing or null.
    return first ? first : second;
}

QString shownName(const RecordFields& record, QLatin1StringView key, const QString& fallback) {
    // The fallback covers a blank name only; a missing or null one throws in shownText. A name
    // that is kept is returned untrimmed.
    const QString name = shownText(record, key);
    return name.trimmed().isEmpty() ? fallback : name;
}

QString anyAsText(const RecordFields& record, QLatin1StringView key) {
    if (std::optional<QString> found = record.text(key)) return std::move(*found);
    const QJsonValue value = record.value(key);
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return numberText(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    // Null and a missing key give an empty text here instead of an error.
    return QString();
}

qint64 integerOrZero(const RecordFields& record, QLatin1StringView key) {
    const QJsonValue value = record.value(key);
    if (value.isNull() || value.isUndefined()) return 0;
    // Digits sent as text are refused here, unlike in integerOrDigits.
    if (!value.isDouble()) throw RecordTypeError(key, "a number", value);
    return truncated(key, value);
}

qint64 integerOrDigits(const RecordFields& record, QLatin1StringView key) {
    const QJsonValue value = record.value(key);
    if (value.isDouble()) return truncated(key, value);
    if (value.isString()) {
        bool ok = false;
        // Text is parsed straight to 64 bits, so the 53-bit limit on JSON numbers does not apply
        // to it. " 42 " gives 42, while "4.5" and an empty text throw.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
        throw RecordTypeError(key, "a number or whole-number text", value);
    }
    throw RecordTypeError(key, "a number", value);
}

} // namespace record_reader
