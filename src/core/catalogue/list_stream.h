#pragma once

#include "core/catalogue/record_reader.h"
#include "platform/large_pages.h"

#include <QByteArrayView>
#include <QJsonValue>
#include <QList>

#include <functional>
#include <optional>

// The large provider lists (hundreds of thousands of records, tens of megabytes) read in place: the bytes
// are walked once and each element is decoded on its own as it is met, so the whole answer never exists
// a second time as a decoded document. Only a well-formed list is read this way; anything else (an
// object answer, a cut or broken text) is left to the whole-answer decoding, which keeps its results.
namespace list_stream {

// Calls `element` with each element of the list that `body` holds, decoded, in order. False when the
// body is not one well-formed JSON list (elements already delivered must then be dropped).
bool forEachElement(QByteArrayView body, const std::function<void(const QJsonValue&)>& element);

// The list's records read with `read` as readRecords reads them (bad records left out and logged once
// under `tag`); nothing when the body is not one well-formed list.
template <class Read>
auto readRecords(QByteArrayView body, Read read, const char* tag) -> std::optional<QList<decltype(read(QJsonObject()))>> {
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
    if (!forEachElement(body, [&](const QJsonValue& value) { readRecordInto(value, read, out, skipped); }))
        return std::nullopt;
    skipped.log(tag);
    return out;
}

} // namespace list_stream
