#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

struct HttpResponse;
class HttpFailure;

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

// The status the server answered a failed request with, whether the failure is the transport's own or the
// provider client's (which carries it in its ServerException); none when no answer came.
std::optional<int> answeredStatus(const HttpFailure& failure);

// Why a sign-in request that got no answer failed: an https:// address that would not connect (refused,
// closed, timed out, or a TLS handshake that failed) may be an http-only server; anything else is an
// unreachable one.
bool httpsWouldNotConnect(const HttpFailure& failure);

// One trailing "/" removed.
QString withoutTrailingSlash(const QString& host);

} // namespace provider_request
