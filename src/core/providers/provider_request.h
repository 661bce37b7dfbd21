#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct HttpResponse;

using QueryParams = QList<QPair<QString, QString>>;

// Small helpers shared by the provider clients.
namespace provider_request {

// The address with its query made of the parameters in order; keys and values are percent-encoded
// (a "+", "&" or "#" in a password reaches the server as it is).
QUrl withQuery(const QString& address, const QueryParams& params);

// Sets `key` to `value`: replaces the first parameter of that name in place, or appends.
void put(QueryParams& params, const QString& key, const QString& value);

// The decoded answer: the client's JSON when it decoded one, else the body parsed as JSON (many
// panels answer JSON as text/html), else the body as a text; an empty body is null.
QJsonValue decode(const HttpResponse& response);

inline QJsonArray asList(const QJsonValue& v) { return v.isArray() ? v.toArray() : QJsonArray(); }
inline QJsonObject asMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

// One trailing "/" removed.
QString withoutTrailingSlash(const QString& host);

} // namespace provider_request
