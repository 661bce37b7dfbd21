#pragma once

#include "core/catalogue/record_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// Field readers of the TMDB records: "id" must be a number (truncated), the required texts must be
// texts, everything else may be missing or null; any number is accepted where a number is read. A value of
// the wrong kind throws RecordTypeError.
namespace tmdb_json {

qint64 id(const QJsonObject& json);
QString requiredText(const QJsonObject& json, QLatin1StringView key);
std::optional<QString> text(const QJsonObject& json, QLatin1StringView key);
qint64 integer(const QJsonObject& json, QLatin1StringView key);
double real(const QJsonObject& json, QLatin1StringView key);
QList<qint64> integers(const QJsonObject& json, QLatin1StringView key);
QStringList texts(const QJsonObject& json, QLatin1StringView key);

QJsonValue of(const std::optional<QString>& value);
QJsonArray of(const QList<qint64>& values);

} // namespace tmdb_json
