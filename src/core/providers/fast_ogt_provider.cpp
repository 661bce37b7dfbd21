#include "core/providers/fast_ogt_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/network/http_client.h"
#include "core/providers/stream_url_builder.h"

#include <QJsonDocument>

#include <stdexcept>

using namespace provider_request;

FastOgtProvider::FastOgtProvider(std::shared_ptr<HttpClient> http, const QString& host, QString username,
                                 QString password)
    : http_(std::move(http)),
      base_(withoutTrailingSlash(host)),
      username_(std::move(username)),
      password_(std::move(password)) {}

QString FastOgtProvider::kindName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::Object: return QStringLiteral("map");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::Bool: return QStringLiteral("bool");
    default: return QStringLiteral("nothing");
    }
}

QString FastOgtProvider::answerText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Double: return QString::number(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QStringLiteral("null");
    }
}

QCoro::Task<bool> FastOgtProvider::isXtreamServer() {
    try {
        const QueryParams credentials{{QStringLiteral("username"), username_}, {QStringLiteral("password"), password_}};
        const QUrl probe = withQuery(StreamUrlBuilder::xtreamApi(base_), credentials);
        const QJsonValue answer = decode(co_await http_->get(probe));
        co_return answer.isObject() && answer.toObject().contains(QStringLiteral("user_info"));
    } catch (...) { co_return false; }
}

QCoro::Task<bool> FastOgtProvider::authenticate() {
    lastError_.reset();
    std::optional<HttpFailure> failure;
    try {
        const QJsonObject body{{QStringLiteral("login"), username_}, {QStringLiteral("password"), password_}};
        const HttpResponse response = co_await http_->post(QUrl(base_ + QStringLiteral("/server/login")),
                                                           QJsonDocument(body).toJson(QJsonDocument::Compact));
        const QJsonValue answer = decode(response);
        if (answer.isObject() && answer.toObject().contains(QStringLiteral("token"))) {
            const QJsonValue token = answer.toObject().value(QStringLiteral("token"));
            if (!token.isString()) {
                lastError_ = QStringLiteral("FastOGT erreur inattendue: le jeton reçu n'est pas un texte (") +
                             kindName(token) + QLatin1Char(')');
                co_return false;
            }
            token_ = token.toString();
            co_return true;
        }
        QString text = answerText(answer);
        if (text.size() > 200) text = text.left(200) + QStringLiteral("...");
        lastError_ = QStringLiteral("FastOGT login: pas de token dans la réponse (") + kindName(answer) +
                     QStringLiteral(": ") + text + QLatin1Char(')');
        co_return false;
    } catch (const HttpFailure& e) { failure = e; } catch (const std::exception& e) {
        lastError_ = QStringLiteral("FastOGT erreur inattendue: ") + QString::fromUtf8(e.what());
        co_return false;
    }
    // A failed request: say how it failed, then check whether this is an Xtream Codes server instead.
    const QString detail = failure->message.isEmpty() ? failure->causeText() : failure->message;
    lastError_ = QStringLiteral("FastOGT login failed: ") + toString(failure->kind) + QStringLiteral(" — ") + detail;
    if (co_await isXtreamServer()) {
        lastError_ = QStringLiteral("Ce serveur utilise l'API Xtream Codes, pas FastOGT. Essayez l'onglet "
                                    "\"Xtream Codes\" à la place.");
    }
    co_return false;
}

QCoro::Task<QJsonValue> FastOgtProvider::_get(QString action, QueryParams extra) {
    if (!token_) throw std::logic_error("FastOGT: non authentifie. Appelez authenticate() d'abord.");
    QueryParams params{{QStringLiteral("token"), *token_}};
    params += extra;
    RequestOptions options = answer_ceiling::forList();
    options.offThread = true; // its lists come whole, and are decoded where they are received
    co_return decode(
        co_await http_->get(withQuery(base_ + QStringLiteral("/server/") + action, params), std::move(options)));
}

QCoro::Task<QJsonArray> FastOgtProvider::list(QString action, std::optional<QString> categoryId) {
    QueryParams extra;
    if (categoryId) extra.append({QStringLiteral("category_id"), *categoryId});
    co_return asList(co_await _get(action, extra));
}

QCoro::Task<QJsonArray> FastOgtProvider::getLiveCategories() { return list(QStringLiteral("get_channel_category")); }

QCoro::Task<QJsonArray> FastOgtProvider::getLiveStreams(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_channel_list"), std::move(categoryId));
}

QCoro::Task<QJsonArray> FastOgtProvider::getVodCategories() { return list(QStringLiteral("get_movie_category")); }

QCoro::Task<QJsonArray> FastOgtProvider::getVodStreams(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_movie_list"), std::move(categoryId));
}

QCoro::Task<QJsonObject> FastOgtProvider::getVodInfo(QString vodId) {
    const QueryParams extra{{QStringLiteral("movie_id"), vodId}};
    co_return asMap(co_await _get(QStringLiteral("get_movie_list"), extra));
}

QCoro::Task<QJsonArray> FastOgtProvider::getSeriesCategories() { return list(QStringLiteral("get_series_category")); }

QCoro::Task<QJsonArray> FastOgtProvider::getSeries(std::optional<QString> categoryId) {
    return list(QStringLiteral("get_series"), std::move(categoryId));
}

QCoro::Task<QJsonObject> FastOgtProvider::getSeriesInfo(QString seriesId) {
    const QueryParams profile{{QStringLiteral("id"), seriesId}};
    const QueryParams episodeList{{QStringLiteral("series_id"), seriesId}};
    QJsonObject series = asMap(co_await _get(QStringLiteral("get_series_profile"), profile));
    const QJsonArray episodes = asList(co_await _get(QStringLiteral("get_series_episode"), episodeList));
    series.insert(QStringLiteral("episodes"), episodes);
    co_return series;
}

QString FastOgtProvider::buildVodUrl(const QString& streamId, const QString&) const {
    return base_ + QLatin1Char('/') + StreamUrlBuilder::encodeCredential(username_) + QLatin1Char('/') +
           StreamUrlBuilder::encodeCredential(password_) + QLatin1Char('/') + streamId;
}

// The server publishes episodes under the same path shape as movies.
QString FastOgtProvider::buildSeriesUrl(const QString& episodeId, const QString& extension) const {
    return buildVodUrl(episodeId, extension);
}
