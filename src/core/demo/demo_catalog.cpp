/*
 * Fetches lists of films and series from TMDB for the demo screen. The public calls differ only in
 * path and query; each hands them to one private coroutine, which adds the language and bearer
 * token, sends the request and keeps the objects of the answer's "results" array. Host, token and
 * client are fixed at construction. Transport, decoding and shape failures end in the same catch,
 * so a caller cannot tell a failure from an empty list.
 */
#include "core/demo/demo_catalog.h"

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/network/http_failure.h"
#include "core/network/network_module.h"
#include "core/providers/provider_request.h"
#include "core/tmdb/tmdb_hosts.h"
#include "platform/deployment_config.h"
#include "platform/log.h"

#include <QJsonArray>

namespace {

// Thrown and caught inside results(), so a wrongly shaped answer takes the same
// log-and-return-empty path as a failed request.
class NotAList : public std::runtime_error {
public:
    NotAList() : std::runtime_error("the answer is not an object with a \"results\" list") {}
};

} // namespace

DemoCatalog::DemoCatalog(const DeploymentConfig& config) : DemoCatalog(config, HttpClientOptions{}) {}

// The token is trimmed so that a setting made only of spaces counts as empty, which makes
// results() send nothing.
DemoCatalog::DemoCatalog(const DeploymentConfig& config, HttpClientOptions transport)
    : http_(NetworkModule::buildHttpClient(config, std::move(transport))),
      base_(tmdb_hosts::httpsBase(config.tmdbApiHost)),
      token_(config.tmdbToken.trimmed()) {}

DemoCatalog::~DemoCatalog() = default;

QCoro::Task<QList<QJsonObject>> DemoCatalog::getTrending() {
    return results(QStringLiteral("/3/trending/movie/week"), {});
}

QCoro::Task<QList<QJsonObject>> DemoCatalog::getPopularTvShows() {
    return results(QStringLiteral("/3/tv/popular"), {});
}

QCoro::Task<QList<QJsonObject>> DemoCatalog::getMoviesByGenre(int genreId) {
    return results(QStringLiteral("/3/discover/movie"), {{QStringLiteral("sort_by"), QStringLiteral("popularity.desc")},
                                                         {QStringLiteral("with_genres"), QString::number(genreId)},
                                                         {QStringLiteral("page"), QStringLiteral("1")},
                                                         {QStringLiteral("vote_count.gte"), QStringLiteral("100")}});
}

QCoro::Task<QList<QJsonObject>> DemoCatalog::getTvShowsByGenre(int genreId) {
    return results(QStringLiteral("/3/discover/tv"), {{QStringLiteral("sort_by"), QStringLiteral("popularity.desc")},
                                                      {QStringLiteral("with_genres"), QString::number(genreId)},
                                                      {QStringLiteral("page"), QStringLiteral("1")},
                                                      {QStringLiteral("vote_count.gte"), QStringLiteral("50")}});
}

QCoro::Task<QList<QJsonObject>> DemoCatalog::results(QString path, QList<QPair<QString, QString>> query) {
    if (token_.isEmpty() || base_.isEmpty()) co_return QList<QJsonObject>();
    query.prepend({QStringLiteral("language"), QStringLiteral("fr")});
    HttpRequest request;
    request.url = provider_request::withQuery(base_ + path, query);
    request.setHeader("Authorization", "Bearer " + token_.toUtf8());
    request.options.connectTimeout = std::chrono::seconds(15);
    request.options.receiveTimeout = std::chrono::seconds(30);
    // Client and token are copied into the coroutine frame before the wait. Nothing after co_await
    // reads a member, so the request can finish even if this object is destroyed meanwhile.
    auto http = http_;
    const QString token = token_;
    QString error;
    try {
        const HttpResponse response = co_await http->fetch(std::move(request));
        const QJsonValue body = provider_request::decode(response);
        const QJsonValue list = body.toObject().value(QLatin1StringView("results"));
        if (!body.isObject() || !list.isArray()) throw NotAList();
        QList<QJsonObject> out;
        for (const QJsonValue& v : list.toArray()) {
            // An entry that is not an object is dropped without failing the rest of the list.
            if (v.isObject()) out.append(v.toObject());
        }
        co_return out;
    } catch (...) { error = errorText(reportedError(std::current_exception())); }
    // The error text could carry the token, so it is masked first. The guard at the top ensures
    // the token is not empty here.
    klog::line(QStringLiteral("[DEMO] Error: ") + error.replace(token, QStringLiteral("***")));
    co_return QList<QJsonObject>();
}
