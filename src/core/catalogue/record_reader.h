#pragma once

#include "platform/log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// A provider record whose field has the wrong kind of value. The text names the field and the kinds,
// never the value: records carry addresses, and addresses may carry credentials.
class RecordTypeError : public std::runtime_error {
public:
    RecordTypeError(QLatin1StringView key, const char* expected, const QJsonValue& found);
};

class FlatRecord;

// A record's fields, from a decoded object or from a record read in place from the answer (FlatRecord): the
// readers below, and the records' own readers, take either.
class RecordFields {
public:
    // Implicit: a decoded object is what most callers have.
    RecordFields(const QJsonObject& object) : object_(&object) {}
    RecordFields(const FlatRecord& flat) : flat_(&flat) {}
    // The field's value; Undefined when the record has no such key.
    QJsonValue value(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const { return !value(key).isUndefined(); }
    // The field's text, or none when it is missing or not a text (the readers' common case, made directly).
    std::optional<QString> text(QLatin1StringView key) const;

private:
    const QJsonObject* object_ = nullptr;
    const FlatRecord* flat_ = nullptr;
};

// Field readers of the provider records (categories, channels, movies, series). Keys are Latin-1: a
// record's keys are compared as they are stored, without a conversion for each lookup.
namespace record_reader {

// The kind word of a JSON value ("text", "number", "list", ...).
const char* kindOf(const QJsonValue& value);

// A number's text form: whole numbers without a fraction ("12", never "12.0").
QString numberText(double value);

// Text required; anything else fails.
QString text(const RecordFields& record, QLatin1StringView key);
// Text when present; missing or null gives none; any other kind fails.
std::optional<QString> optionalText(const RecordFields& record, QLatin1StringView key);
// Provider text meant to be read (names, titles, plots): as `text` and `optionalText`, with the HTML
// entities panels escape names with decoded once, here where it enters the program.
QString shownText(const RecordFields& record, QLatin1StringView key);
std::optional<QString> optionalShownText(const RecordFields& record, QLatin1StringView key);
// Panels name some fields two ways ("plot" or "description", "cast" or "actors"): the first key's shown
// text, or the second's when the first is missing, null or blank.
std::optional<QString> optionalShownText(const RecordFields& record, QLatin1StringView key, QLatin1StringView otherKey);
// A record's display name: its shown text, or `fallback` (its id) when the name is blank, so no tile is empty.
QString shownName(const RecordFields& record, QLatin1StringView key, const QString& fallback);
// Any value as its text form; missing or null gives the empty text.
QString anyAsText(const RecordFields& record, QLatin1StringView key);
// A number truncated to an integer; missing or null gives 0; any other kind fails.
qint64 integerOrZero(const RecordFields& record, QLatin1StringView key);
// A number truncated to an integer, or a text holding a whole number; anything else fails.
qint64 integerOrDigits(const RecordFields& record, QLatin1StringView key);

} // namespace record_reader

// The records a list reading left out: how many, and the first reason, logged once under a tag.
struct SkippedRecords {
    int count = 0;
    QString firstReason;
    void note(const QString& reason) {
        if (count++ == 0) firstReason = reason;
    }
    void log(const char* tag) const {
        if (count > 0)
            klog::line(QLatin1String(tag) +
                       QStringLiteral(" %1 record(s) skipped; first: %2").arg(count).arg(firstReason));
    }
};

// One record read with `read` into `out`, or noted in `skipped` when `read` refuses it.
template <class Fields, class Read, class Model>
void readFieldsInto(const Fields& fields, Read& read, QList<Model>& out, SkippedRecords& skipped) {
    try {
        out.append(read(fields));
    } catch (const RecordTypeError& e) { skipped.note(QString::fromUtf8(e.what())); }
}

// One element of a provider list read with `read` into `out`; an element that is not an object or that
// `read` refuses is noted in `skipped` instead.
template <class Read, class Model>
void readRecordInto(const QJsonValue& value, Read& read, QList<Model>& out, SkippedRecords& skipped) {
    if (!value.isObject()) {
        skipped.note(QStringLiteral("an element is a ") + QLatin1String(record_reader::kindOf(value)) +
                     QStringLiteral(", not an object"));
        return;
    }
    readFieldsInto(value.toObject(), read, out, skipped);
}

// Reads every element of a provider list with `read`. A record that is not an object or that `read`
// refuses is left out; the count and the first reason are logged once under `tag`, so one broken
// record never costs the whole list.
template <class Read>
auto readRecords(const QJsonArray& list, Read read, const char* tag) {
    using Model = decltype(read(QJsonObject()));
    QList<Model> out;
    out.reserve(list.size());
    SkippedRecords skipped;
    for (const QJsonValue& value : list) readRecordInto(value, read, out, skipped);
    skipped.log(tag);
    return out;
}
