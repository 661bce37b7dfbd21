/*
 * Reads an account's catalogue over HTTP as JSON and writes the addresses of its films and
 * episodes. The catalogue methods name an action and pass through list() or info(), which both end
 * in _get(), where the credentials are joined with the request's own parameters and the answer is
 * decoded. Failures part ways there: info() and authenticate() turn an exception into an empty map
 * or false, while list() lets it reach whoever awaits the task. The members are set in the
 * constructor and only read afterwards.
 */
#include "core/providers/xtream_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"
#include "core/providers/stream_url_builder.h"

using namespace provider_request;

// The trailing slash goes because ":port" or a path is appended directly to the host.
XtreamProvider::XtreamProvider(std::shared_ptr<HttpClient> http, const QString& host, QString port, QString username,
                               QString password)
    : http_(std::move(http)),
      host_(withoutTrailingSlash(host)),
      port_(std::move(port)),
      username_(std::move(username)),
      password_(std::move(password)) {}

QString XtreamProvider::_baseUrl() const { return port_.isEmpty() ? host_ : host_ + QLatin1Char(':') + port_; }

QString XtreamProvider::_apiUrl() const { return StreamUrlBuilder::xtreamApi(_baseUrl()); }

QueryParams XtreamProvider::_authParams() const {
    return {{QStringLiteral("username"), username_}, {QStringLiteral("password"), password_}};
}

// The parameters are taken by value so that they live in the coroutine while the request is
// awaited, after the caller's own objects may be gone.
QCoro::Task<QJsonValue> XtreamProvider::_get(QueryParams extra, RequestOptions ceiling) {
    QueryParams params = _authParams();
    for (const auto& [key, value] : extra) put(params, key, value);
    const HttpResponse response = co_await http_->get(withQuery(_apiUrl(), params), std::move(ceiling));
    co_return decode(response);
}

QCoro::Task<QJsonArray> XtreamProvider::list(QString action, std::optional<QString> categoryId,
                                             RequestOptions ceiling) {
    QueryParams extra{{QStringLiteral("action"), action}};
    // Without a category the parameter is left out altogether; an empty string would still be sent
    // as "category_id".
    if (categoryId) extra.append({QStringLiteral("category_id"), *categoryId});
    co_return asList(co_await _get(extra, std::move(ceiling)));
}

// A failed request gives an empty map, the same result as an answer that is not a map, so callers
// cannot tell the two apart.
QCoro::Task<QJsonObject> XtreamProvider::info(QString action, QString key, QString id) {
    try {
        const QueryParams extra{{QStringLiteral("action"), action}, {key, id}};
        co_return asMap(co_await _get(extra));
    } catch (...) { co_return QJsonObject(); }
}

// The request carries credentials and no action; it succeeds when the answer is a map with
// "user_info" in it.
QCoro::Task<bool> XtreamProvider::authenticate() {
    try {
        const QJsonValue answer = co_await _get(QueryParams());
        co_return answer.isObject() && answer.toObject().contains(QStringLiteral("user_info"));
    } catch (...) { co_return false; }
}

QCoro::Task<QJsonArray> XtreamProvider::getLiveCategories() { return list(QStringLiteral("get_live_categories")); }

QCoro::Task<QJsonArray> XtreamProvider::getLiveStreams(std::optional<QString> categoryId) {
    // A whole list can be large, so it brings its own ceiling instead of the default one.
    return list(QStringLiteral("get_live_streams"), std::move(categoryId), answer_ceiling::forList());
}

QCoro::Task<QJsonArray> XtreamProvider::getVodCategories() { return list(QStringLiteral("get_vod_categories")); }

QCoro::Task<QJsonArray> XtreamProvider::getVodStreams(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_vod_streams"), std::move(categoryId), answer_ceiling::forList());
}

QCoro::Task<QJsonObject> XtreamProvider::getVodInfo(QString vodId) {
    return info(QStringLiteral("get_vod_info"), QStringLiteral("vod_id"), std::move(vodId));
}

QCoro::Task<QJsonArray> XtreamProvider::getSeriesCategories() { return list(QStringLiteral("get_series_categories")); }

QCoro::Task<QJsonArray> XtreamProvider::getSeries(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_series"), std::move(categoryId), answer_ceiling::forList());
}

QCoro::Task<QJsonObject> XtreamProvider::getSeriesInfo(QString seriesId) {
    return info(QStringLiteral("get_series_info"), QStringLiteral("series_id"), std::move(seriesId));
}

// Takes the id as text, where StreamUrlBuilder::vod wants a number. Encoding keeps each credential
// within one path segment, the layout stripCredentials relies on.
QString XtreamProvider::buildVodUrl(const QString& streamId, const QString& extension) const {
    return _baseUrl() + QStringLiteral("/movie/") + StreamUrlBuilder::encodeCredential(username_) + QLatin1Char('/') +
           StreamUrlBuilder::encodeCredential(password_) + QLatin1Char('/') + streamId + QLatin1Char('.') + extension;
}

QString XtreamProvider::buildSeriesUrl(const QString& episodeId, const QString& extension) const {
    return _baseUrl() + QStringLiteral("/series/") + StreamUrlBuilder::encodeCredential(username_) + QLatin1Char('/') +
           StreamUrlBuilder::encodeCredential(password_) + QLatin1Char('/') + episodeId + QLatin1Char('.') + extension;
}
