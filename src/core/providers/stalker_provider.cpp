#include "core/providers/stalker_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"

using namespace provider_request;

namespace {

// The page's items: "data" when the result is a map holding a list there, the result itself when it is
// a list, else nothing.
QJsonArray pageItems(const QJsonValue& result) {
    if (result.isObject()) return asList(result.toObject().value(QStringLiteral("data")));
    return asList(result);
}

// "total_items" as a number, also when a portal sends it as text.
std::optional<qint64> totalItems(const QJsonValue& result) {
    if (!result.isObject()) return std::nullopt;
    const QJsonValue total = result.toObject().value(QStringLiteral("total_items"));
    if (total.isDouble()) return static_cast<qint64>(total.toDouble());
    if (total.isString()) {
        bool ok = false;
        const qint64 n = total.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

} // namespace

StalkerProvider::StalkerProvider(std::shared_ptr<HttpClient> http, const QString& portalBase, QString macAddress)
    : http_(std::move(http)), base_(withoutTrailingSlash(portalBase)), mac_(std::move(macAddress)) {}

QString StalkerProvider::_portalUrl() const { return base_ + QStringLiteral("/portal.php"); }

QList<QPair<QByteArray, QByteArray>> StalkerProvider::_authOptions() const {
    QList<QPair<QByteArray, QByteArray>> headers;
    if (token_) headers.append({QByteArray("Authorization"), "Bearer " + token_->toUtf8()});
    headers.append({QByteArray("Cookie"), "mac=" + mac_.toUtf8() + "; stb_lang=en; timezone=Europe/Paris"});
    headers.append({QByteArray("X-User-Agent"), QByteArray("Model: MAG250; Link: WiFi")});
    return headers;
}

QCoro::Task<QJsonValue> StalkerProvider::_portalGet(QString action, QString type, QueryParams extra) {
    QueryParams params{{QStringLiteral("type"), type},
                       {QStringLiteral("action"), action},
                       {QStringLiteral("JsHttpRequest"), QStringLiteral("1-xml")}};
    params += extra;
    HttpRequest request;
    request.method = "GET";
    request.url = withQuery(_portalUrl(), params);
    request.headers = _authOptions();
    request.options = answer_ceiling::forList(request.options);
    request.options.offThread = true; // a portal's lists come whole, and are decoded where they are received
    const HttpResponse response = co_await http_->fetch(std::move(request));
    const QJsonValue answer = decode(response);
    if (answer.isObject() && answer.toObject().contains(QStringLiteral("js"))) {
        co_return answer.toObject().value(QStringLiteral("js"));
    }
    co_return answer;
}

QCoro::Task<QJsonArray> StalkerProvider::pagedList(QString action, QString type, QueryParams extra) {
    QJsonArray all;
    for (int page = 1; page <= maxPages; ++page) {
        QueryParams params = extra;
        put(params, QStringLiteral("p"), QString::number(page));
        const QJsonValue result = co_await _portalGet(action, type, params);
        const QJsonArray items = pageItems(result);
        for (const QJsonValue& item : items) all.append(item);
        const std::optional<qint64> total = totalItems(result);
        // Without a total, or once it is reached, or on an empty page, there is nothing more to ask for.
        if (!total || all.size() >= *total || items.isEmpty()) break;
    }
    co_return all;
}

QCoro::Task<bool> StalkerProvider::authenticate() {
    try {
        const QJsonValue handshake = co_await _portalGet(QStringLiteral("handshake"), QStringLiteral("stb"));
        if (!handshake.isObject() || !handshake.toObject().contains(QStringLiteral("token"))) co_return false;
        const QJsonValue token = handshake.toObject().value(QStringLiteral("token"));
        if (!token.isString()) co_return false;
        token_ = token.toString();
        const QJsonValue profile = co_await _portalGet(QStringLiteral("get_profile"), QStringLiteral("stb"));
        co_return profile.isObject();
    } catch (...) { co_return false; }
}

QCoro::Task<QJsonArray> StalkerProvider::getLiveCategories() {
    co_return asList(co_await _portalGet(QStringLiteral("get_genres"), QStringLiteral("itv")));
}

QCoro::Task<QJsonArray> StalkerProvider::getLiveStreams(std::optional<QString> categoryId) {
    QueryParams extra{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("sortby"), QStringLiteral("name")}};
    if (categoryId) extra.append({QStringLiteral("genre"), *categoryId});
    co_return co_await pagedList(QStringLiteral("get_all_channels"), QStringLiteral("itv"), extra);
}

QCoro::Task<QJsonArray> StalkerProvider::getVodCategories() {
    co_return asList(co_await _portalGet(QStringLiteral("get_categories"), QStringLiteral("vod")));
}

QCoro::Task<QJsonArray> StalkerProvider::getVodStreams(std::optional<QString> categoryId) {
    QueryParams extra{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("sortby"), QStringLiteral("added")}};
    if (categoryId) extra.append({QStringLiteral("category"), *categoryId});
    co_return co_await pagedList(QStringLiteral("get_ordered_list"), QStringLiteral("vod"), extra);
}

QCoro::Task<QJsonObject> StalkerProvider::getVodInfo(QString vodId) {
    const QueryParams extra{{QStringLiteral("movie_id"), vodId}};
    co_return asMap(co_await _portalGet(QStringLiteral("get_ordered_list"), QStringLiteral("vod"), extra));
}

QCoro::Task<QJsonArray> StalkerProvider::getSeriesCategories() {
    co_return asList(co_await _portalGet(QStringLiteral("get_categories"), QStringLiteral("series")));
}

QCoro::Task<QJsonArray> StalkerProvider::getSeries(std::optional<QString> categoryId) {
    QueryParams extra{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("sortby"), QStringLiteral("added")}};
    if (categoryId) extra.append({QStringLiteral("category"), *categoryId});
    co_return co_await pagedList(QStringLiteral("get_ordered_list"), QStringLiteral("series"), extra);
}

QCoro::Task<QJsonObject> StalkerProvider::getSeriesInfo(QString seriesId) {
    const QueryParams extra{{QStringLiteral("series_id"), seriesId}};
    co_return asMap(co_await _portalGet(QStringLiteral("get_ordered_list"), QStringLiteral("series"), extra));
}

QString StalkerProvider::buildVodUrl(const QString& streamId, const QString& extension) const {
    return base_ + QStringLiteral("/vod/") + streamId + QLatin1Char('.') + extension;
}

QString StalkerProvider::buildSeriesUrl(const QString& episodeId, const QString& extension) const {
    return base_ + QStringLiteral("/series/") + episodeId + QLatin1Char('.') + extension;
}
