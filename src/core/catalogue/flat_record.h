#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QLatin1StringView>

#include <array>
#include <optional>

// One record of a provider list read straight from the answer's bytes, without a decoded document: the
// panels' records are flat objects of a dozen texts and numbers, and a reader asks for five or six of them.
// Only what the whole-document decoding would read to the very same values is taken here: an object of
// texts, numbers, flags and nulls, with plain keys met once. Anything else (a nested value, a
// minus zero, an escaped key, a doubtful character) is refused, and the caller decodes that record whole.
class FlatRecord {
public:
    // False when the record is not of the plain kind above; the record is then left to the full decoding.
    bool parse(QByteArrayView element);
    // The field as the decoded object would give it: Undefined when the record has no such key.
    QJsonValue value(QLatin1StringView key) const;
    // The field's text, or none when it is missing or not a text: no JSON value is made on the way.
    std::optional<QString> text(QLatin1StringView key) const;

private:
    enum class Kind : quint8 { text, escapedText, integer, real, yes, no, null };
    struct Field {
        QByteArrayView key;
        QByteArrayView raw; // a text's bytes between its quotes, or a literal's
        Kind kind;
    };
    const Field* find(QLatin1StringView key) const;
    static QString textOf(const Field& field);
    static constexpr int kMaxFields = 32;

    std::array<Field, kMaxFields> fields_{};
    int count_ = 0;
};
