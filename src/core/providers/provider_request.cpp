#include "core/providers/provider_request.h"

#include "core/network/http_types.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace provider_request {

QUrl withQuery(const QString& address, const QueryParams& params) {
    QUrl url(address);
    QByteArray query;
    for (const auto& [key, value] : params) {
        if (!query.isEmpty()) query.append('&');
        query.append(QUrl::toPercentEncoding(key));
        query.append('=');
        query.append(QUrl::toPercentEncoding(value));
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void put(QueryParams& params, const QString& key, const QString& value) {
    for (auto& param : params) {
        if (param.first == key) {
            param.second = value;
            return;
        }
    }
    params.append({key, value});
}

QJsonValue decode(const HttpResponse& response) {
    if (!response.json.isUndefined()) return response.json;
    const QByteArray trimmed = response.body.trimmed();
    if (trimmed.isEmpty()) return QJsonValue(QJsonValue::Null);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isArray()) return doc.array();
        if (doc.isObject()) return doc.object();
    }
    // A bare JSON scalar ("123", "\"x\"", "true") or any other text.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + trimmed + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1) return wrapped.array().at(0);
    return QString::fromUtf8(response.body);
}

QString withoutTrailingSlash(const QString& host) { return host.endsWith(u'/') ? host.chopped(1) : host; }

} // namespace provider_request
