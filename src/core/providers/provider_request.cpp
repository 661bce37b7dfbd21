/*
 * Turns parameter lists into request addresses and sorts what comes back: an answer into a JSON
 * value, a failure into a status or a likely cause. The functions keep no state: a client adjusts
 * its list with put, passes it to withQuery and hands the response to decode. httpsWouldNotConnect
 * rests on answeredStatus, since a server that answered was reached.
 */
#include "core/providers/provider_request.h"

#include "core/errors/exceptions.h"
#include "core/network/http_failure.h"
#include "core/network/server_reachability.h"
#include "core/network/http_types.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>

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
    // Replaces any query the address already had; the text is percent-encoded by now, so it must
    // not be encoded again.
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
    // Brackets make a scalar a whole document: 123 becomes [123] and gives 123. The size check
    // keeps a text such as 1,2 from passing as its first item; it is returned as text.
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1) return wrapped.array().at(0);
    return QString::fromUtf8(response.body);
}

std::optional<int> answeredStatus(const HttpFailure& failure) { return ServerReachability::answeredStatus(failure); }

bool httpsWouldNotConnect(const HttpFailure& failure) {
    if (failure.request.url.scheme() != QLatin1String("https") || answeredStatus(failure)) return false;
    // A TLS greeting that a plain server never answers times out before any request went out.
    if (failure.kind == HttpFailureKind::badCertificate || failure.kind == HttpFailureKind::connectionTimeout)
        return true;
    if (failure.kind != HttpFailureKind::connectionError) return false;
    // A name that does not resolve is no better over http.
    const auto transport = failure.causeAs<TransportException>();
    // A connection error without a transport cause still counts as https not connecting; only a
    // known host-not-found rules it out.
    return !transport || transport->networkError() != QNetworkReply::HostNotFoundError;
}

QString withoutTrailingSlash(const QString& host) { return host.endsWith(u'/') ? host.chopped(1) : host; }

} // namespace provider_request
