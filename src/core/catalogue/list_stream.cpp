/*
 * Finds the elements of a JSON list in one pass over its bytes and decodes them one at a time.
 * Walker makes the pass and hands each element's text to a callback, which stops it by returning
 * false. forEachElement decodes that text at once, while elementSpans notes its place for a later
 * reading. The pass checks the list's own brackets and commas; an error inside an element surfaces
 * when that element is decoded.
 */
#include "core/catalogue/list_stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace list_stream {

namespace {

// The white space QByteArray::trimmed() removes, which is what the whole-answer decoding ignores around
// the text; JSON itself allows only the first four between tokens.
bool isOuterSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; }
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

class Walker {
public:
    explicit Walker(QByteArrayView s) : p_(s.data()), end_(s.data() + s.size()) {}

    bool run(const std::function<bool(QByteArrayView)>& element) {
        while (p_ < end_ && isOuterSpace(*p_)) ++p_;
        while (end_ > p_ && isOuterSpace(end_[-1])) --end_;
        if (p_ == end_ || *p_ != '[') return false;
        ++p_;
        skipSpace();
        // The empty list is accepted here alone: in [1,] the element after the comma comes out
        // with no bytes and is refused below.
        if (p_ < end_ && *p_ == ']') return ++p_ == end_;
        while (true) {
            skipSpace();
            const char* start = p_;
            if (!skipValue()) return false;
            const char* stop = p_;
            while (stop > start && isSpace(stop[-1])) --stop;
            if (stop == start || !element(QByteArrayView(start, stop - start))) return false;
            if (p_ == end_) return false;
            if (*p_ == ']') return ++p_ == end_;
            ++p_; // the ','
        }
    }

private:
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    // To the ',' or ']' that ends the element at depth 0; the decoding of the element checks the rest.
    bool skipValue() {
        // Braces and brackets share one counter, so a mismatched pair is left for the decoding to
        // refuse. In {"a":[1,2]} the inner comma is met at depth 2 and passed over.
        int depth = 0;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                ++p_;
                while (p_ < end_ && *p_ != '"') {
                    // Steps over the escaped character as well, so an escaped quote does not end
                    // the text; a backslash as the last byte means a cut text.
                    if (*p_ == '\\' && ++p_ == end_) return false;
                    ++p_;
                }
                if (p_ == end_) return false;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return c == ']';
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++p_;
        }
        return false;
    }
    const char* p_;
    const char* end_;
};

} // namespace

bool forEachElementText(QByteArrayView body, const std::function<bool(QByteArrayView)>& element) {
    return Walker(body).run(element);
}

bool elementSpans(QByteArrayView body, std::vector<ElementSpan>& out) {
    out.clear();
    // Offsets count from the body's first byte, outer white space included: a space followed by
    // [1, 22] gives {2, 1} and {5, 2}.
    return Walker(body).run([&out, base = body.data()](QByteArrayView text) {
        out.push_back({text.data() - base, text.size()});
        return true;
    });
}

bool decodeElement(QByteArrayView text, const std::function<void(const QJsonValue&)>& element) {
    QJsonParseError error{};
    if (text.startsWith('{')) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
        element(doc.object());
        return true;
    }
    // Anything else is read as the one element of a list of its own (a document cannot be a scalar).
    const QByteArray wrapped = '[' + text.toByteArray() + ']';
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    // The size check refuses text that is valid only inside the added brackets: 1,2 would give two
    // elements, an empty text none.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) return false;
    element(doc.array().at(0));
    return true;
}

bool forEachElement(QByteArrayView body, const std::function<void(const QJsonValue&)>& element) {
    return forEachElementText(body, [&element](QByteArrayView text) { return decodeElement(text, element); });
}

} // namespace list_stream
