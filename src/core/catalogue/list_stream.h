#pragma once

#include "core/catalogue/flat_record.h"
#include "core/catalogue/record_reader.h"
#include "platform/large_pages.h"

#include <QByteArrayView>
#include <QJsonValue>
#include <QList>

#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

// The large provider lists (hundreds of thousands of records, tens of megabytes) read in place: the bytes
// are walked once and each element is decoded on its own as it is met, so the whole answer never exists
// a second time as a decoded document. Only a well-formed list is read this way; anything else (an
// object answer, a cut or broken text) is left to the whole-answer decoding, which keeps its results.
namespace list_stream {

// Calls `element` with each element of the list that `body` holds, decoded, in order. False when the
// body is not one well-formed JSON list (elements already delivered must then be dropped).
bool forEachElement(QByteArrayView body, const std::function<void(const QJsonValue&)>& element);
// The same with each element's text, undecoded; `element` returns false for one that is no JSON value.
bool forEachElementText(QByteArrayView body, const std::function<bool(QByteArrayView)>& element);
// One element's text decoded and given to `element`; false when it is no JSON value.
bool decodeElement(QByteArrayView text, const std::function<void(const QJsonValue&)>& element);

// Where one element's text lies in the body, without the white space around it.
struct ElementSpan {
    qsizetype start;
    qsizetype size;
};
// The spans of the elements of the list that `body` holds, in order: a list can then be read a range at a
// time. False when the body is not one well-formed list.
bool elementSpans(QByteArrayView body, std::vector<ElementSpan>& out);

// One element's text read with `read` into `out` as readRecords reads it: a plain record from its bytes
// (`flat` is the reusable room for it), any other decoded whole; a bad record is noted in `skipped`. False
// when the text is no JSON value.
template <class Read, class Model>
bool readElementInto(QByteArrayView text, Read& read, FlatRecord& flat, QList<Model>& out, SkippedRecords& skipped) {
    const auto decoded = [&](const QJsonValue& value) { readRecordInto(value, read, out, skipped); };
    if constexpr (std::is_invocable_v<Read&, const FlatRecord&>) {
        if (flat.parse(text)) {
            readFieldsInto(flat, read, out, skipped);
            return true;
        }
    }
    return decodeElement(text, decoded);
}

// The list's records read with `read` as readRecords reads them (bad records left out and logged once
// under `tag`); nothing when the body is not one well-formed list.
template <class Read>
auto readRecords(QByteArrayView body, Read read, const char* tag)
    -> std::optional<QList<decltype(read(QJsonObject()))>> {
    using Model = decltype(read(QJsonObject()));
    QList<Model> out;
    // Room for as many records as the answer can hold at its smallest usual size (the panels' shortest run
    // over 150 bytes): a list of 200,000 is then filled in place, on large pages, instead of growing.
    constexpr qsizetype kSmallRecordBytes = 150;
    if (body.size() >= 64 * kSmallRecordBytes) {
        out.reserve(body.size() / kSmallRecordBytes);
        large_pages::advise(out.constData(), std::size_t(out.capacity()) * sizeof(Model));
    }
    SkippedRecords skipped;
    FlatRecord flat;
    if (!forEachElementText(body, [&](QByteArrayView text) { return readElementInto(text, read, flat, out, skipped); }))
        return std::nullopt;
    skipped.log(tag);
    return out;
}

// The records of the elements `spans` give, read as readRecords reads them; nothing when one of them is no
// JSON value.
template <class Read>
auto readSpans(QByteArrayView body, std::span<const ElementSpan> spans, Read read, SkippedRecords& skipped)
    -> std::optional<QList<decltype(read(QJsonObject()))>> {
    QList<decltype(read(QJsonObject()))> out;
    out.reserve(qsizetype(spans.size()));
    FlatRecord flat;
    for (const ElementSpan& span : spans)
        if (!readElementInto(body.sliced(span.start, span.size), read, flat, out, skipped)) return std::nullopt;
    return out;
}

} // namespace list_stream
