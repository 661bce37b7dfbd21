/*
 * Builds JSON text in one string as calls arrive, with a stack of open containers that holds each
 * one's kind and its item count so far. The count decides commas and whether the closing bracket
 * gets its own line, and the stack's depth sets the indentation. In an array the value methods add
 * the separator through beforeValue; in an object key adds it, and afterKey_ tells the value that
 * follows to add none.
 */
#include "core/utils/ordered_json_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <cmath>

OrderedJsonWriter::OrderedJsonWriter(int indent) : indent_(indent) {}

void OrderedJsonWriter::newLine() {
    if (indent_ <= 0) return;
    out_ += QLatin1Char('\n');
    out_ += QString(qsizetype(levels_.size()) * indent_, QLatin1Char(' '));
}

void OrderedJsonWriter::beforeValue() {
    // A value at the top level has no neighbours and needs no separator.
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (level.object) {
        Q_ASSERT(afterKey_);
        afterKey_ = false;
        return;
    }
    // The first element sees a count of 0 and gets no comma; each later one does.
    if (level.count++ > 0) out_ += QLatin1Char(',');
    newLine();
}

OrderedJsonWriter& OrderedJsonWriter::beginObject() {
    beforeValue();
    out_ += QLatin1Char('{');
    levels_.push_back({true, 0});
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::beginArray() {
    beforeValue();
    out_ += QLatin1Char('[');
    levels_.push_back({false, 0});
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::endObject() {
    Q_ASSERT(!levels_.empty() && levels_.back().object && !afterKey_);
    const bool empty = levels_.back().count == 0;
    // Popped before newLine, so the bracket lines up with the parent: with indent 2 and two levels
    // open, it gets 2 spaces, not 4.
    levels_.pop_back();
    if (!empty) newLine();
    out_ += QLatin1Char('}');
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::endArray() {
    Q_ASSERT(!levels_.empty() && !levels_.back().object);
    const bool empty = levels_.back().count == 0;
    levels_.pop_back();
    if (!empty) newLine();
    out_ += QLatin1Char(']');
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::key(const QString& name) {
    Q_ASSERT(!levels_.empty() && levels_.back().object && !afterKey_);
    // Members are counted here and not in beforeValue, so a key and its value make one item.
    if (levels_.back().count++ > 0) out_ += QLatin1Char(',');
    newLine();
    writeString(name);
    out_ += indent_ > 0 ? QLatin1String(": ") : QLatin1String(":");
    afterKey_ = true;
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::value(const QString& text) {
    beforeValue();
    writeString(text);
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::value(qint64 number) {
    beforeValue();
    out_ += QString::number(number);
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::value(double number) {
    // Tested before beforeValue, because nullValue calls that itself: a second call would count
    // the element twice and write an extra comma in an array.
    if (!std::isfinite(number)) return nullValue();
    beforeValue();
    QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
    // 3.0 is formatted as "3" and becomes "3.0", while "1e+30" already reads as a fraction through
    // its exponent.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QLatin1String(".0");
    out_ += text;
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? QLatin1String("true") : QLatin1String("false");
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::nullValue() {
    beforeValue();
    out_ += QLatin1String("null");
    return *this;
}

OrderedJsonWriter& OrderedJsonWriter::value(const QStringList& texts) {
    beginArray();
    // Each text goes through the string overload, which adds the commas; an empty list leaves
    // "[]".
    for (const QString& text : texts) value(text);
    return endArray();
}

OrderedJsonWriter& OrderedJsonWriter::value(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Bool: return value(json.toBool());
    case QJsonValue::String: return value(json.toString());
    case QJsonValue::Double:
        // A whole number read from text is held as an integer; writing it as one keeps large ids exact.
        if (json.toVariant().typeId() == QMetaType::LongLong) return value(json.toInteger());
        return value(json.toDouble());
    case QJsonValue::Array: {
        beginArray();
        for (const QJsonValue& element : json.toArray()) value(element);
        return endArray();
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = json.toObject();
        // Members go back through key and value, so nested containers recurse with the right depth
        // and commas.
        for (auto it = object.begin(); it != object.end(); ++it) key(it.key()).value(it.value());
        return endObject();
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    // Null and undefined both end up here, so a member whose value is undefined is still written
    // after its key.
    return nullValue();
}

void OrderedJsonWriter::writeString(const QString& text) {
    static const char hex[] = "0123456789abcdef";
    const auto escaped = [this](char16_t unit) {
        out_ += QLatin1String("\\u");
        // Four hex digits, highest first: unit 0x1F gives "001f".
        for (int shift = 12; shift >= 0; shift -= 4) out_ += QLatin1Char(hex[(unit >> shift) & 0xF]);
    };
    out_ += QLatin1Char('"');
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        switch (unit) {
        case u'"': out_ += QLatin1String("\\\""); continue;
        case u'\\': out_ += QLatin1String("\\\\"); continue;
        case u'\b': out_ += QLatin1String("\\b"); continue;
        case u'\f': out_ += QLatin1String("\\f"); continue;
        case u'\n': out_ += QLatin1String("\\n"); continue;
        case u'\r': out_ += QLatin1String("\\r"); continue;
        case u'\t': out_ += QLatin1String("\\t"); continue;
        default: break;
        }
        if (unit < 0x20) {
            escaped(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // A whole pair is copied as it stands; the ++i below steps over its low half, which
            // would otherwise be escaped as a lone one.
            out_ += text.at(i);
            out_ += text.at(++i);
        } else if (QChar::isSurrogate(unit) || unit == 0xFEFF) {
            // A lone half of a pair has no UTF-8 form, and a byte-order mark at the start of a text is dropped by
            // readers as a file mark: the escape keeps either as it was read.
            escaped(unit);
        } else {
            out_ += text.at(i);
        }
    }
    out_ += QLatin1Char('"');
}
