/*
 * Parses the text with QJsonDocument first, then scans the raw bytes for repeated keys, which the
 * parsed object can no longer show. The scan keeps one set of keys per open object, so the same
 * name in a nested or sibling object is no repeat. It relies on the parse having accepted the text
 * and does not check the grammar itself.
 */
#include "core/utils/strict_json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <vector>

namespace StrictJson {

namespace {

// The key as the reader decodes it, so "a" and "\u0061" are one key.
QString decodedKey(QByteArrayView quoted, bool hasEscapes) {
    if (!hasEscapes) return QString::fromUtf8(quoted.sliced(1, quoted.size() - 2));
    // QJsonDocument takes an array at the top level, so the string is wrapped in one to have its
    // escapes decoded.
    const QByteArray wrapped = '[' + quoted.toByteArray() + ']';
    return QJsonDocument::fromJson(wrapped).array().at(0).toString();
}

} // namespace

bool repeatsKey(QByteArrayView json) {
    struct Level {
        bool object;
        bool expectingKey;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    const qsizetype size = json.size();
    for (qsizetype i = 0; i < size; ++i) {
        switch (json[i]) {
        case '{': levels.push_back({true, true, {}}); break;
        case '[': levels.push_back({false, false, {}}); break;
        case '}':
        case ']':
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            // After a comma in an object the next string is a key; in an array it is an element.
            if (!levels.empty() && levels.back().object) levels.back().expectingKey = true;
            break;
        case '"': {
            qsizetype end = i + 1;
            bool hasEscapes = false;
            while (end < size && json[end] != '"') {
                if (json[end] == '\\') {
                    hasEscapes = true;
                    // Skips the escaped character, so the quote in "a\"b" does not end the string.
                    ++end;
                }
                ++end;
            }
            if (end >= size) return false; // not valid JSON after all: nothing more to learn
            if (!levels.empty() && levels.back().object && levels.back().expectingKey) {
                Level& level = levels.back();
                // Cleared until the next comma, so a string value is not taken for a key.
                level.expectingKey = false;
                QString name = decodedKey(json.sliced(i, end - i + 1), hasEscapes);
                if (level.keys.contains(name)) return true;
                level.keys.insert(std::move(name));
            }
            // Goes on after the closing quote, so brackets and commas inside strings are not
            // counted.
            i = end;
            break;
        }
        default: break;
        }
    }
    return false;
}

std::optional<QJsonObject> readObject(QByteArrayView text, Failure* failure) {
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    const auto fail = [failure](Failure why) -> std::optional<QJsonObject> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) return fail(Failure::notJson);
    if (!document.isObject()) return fail(Failure::notObject);
    if (repeatsKey(text)) return fail(Failure::duplicateKey);
    return document.object();
}

} // namespace StrictJson
