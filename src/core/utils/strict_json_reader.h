#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reads a JSON object as QJsonDocument does, but refuses what it would pass over in silence: a key given
// twice in one object, at any depth (QJsonDocument keeps the last one). A leading UTF-8 byte-order mark is
// accepted, since Windows editors add one.
namespace StrictJson {

enum class Failure { notJson, notObject, duplicateKey };

// Nothing when the text is not such an object; then `failure` says why.
std::optional<QJsonObject> readObject(QByteArrayView text, Failure* failure = nullptr);

// Whether a text that is already known to be valid JSON repeats a key inside one object.
bool repeatsKey(QByteArrayView validJson);

} // namespace StrictJson
