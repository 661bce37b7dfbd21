/*
 * Turns each TMDB operation into a single GET and its JSON answer into records. An operation
 * builds a path and query, get() adds the language, and getObject() adds the token, sends the
 * request and insists on a JSON object. The helpers above the class then convert the list under
 * "results", "cast" or "crew" through the record type's fromJson. Errors travel up through the
 * awaited tasks; getPerson alone rewords one kind. The image address functions are static and send
 * nothing.
 */
#include "core/tmdb/tmdb_datasource.h"

#include "core/network/http_client.h"
#include "core/tmdb/tmdb_hosts.h"
#include "platform/deployment_config.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString kLanguage = QStringLiteral("language");

// A missing or null list gives an empty list; anything else that is not a list of objects fails.
template <typename T>
QList<T> listOf(const QJsonObject& body, QLatin1StringView key) {
    const QJsonValue v = body.value(key);
    if (v.isNull() || v.isUndefined()) return {};
    if (!v.isArray()) throw TmdbShapeError(QStringLiteral("\"%1\" is not a list").arg(key).toStdString());
    QList<T> out;
    const QJsonArray array = v.toArray();
    out.reserve(array.size());
    for (const QJsonValue& e : array) {
        // One bad entry fails the whole list, as does an exception from fromJson; a partial list
        // is never returned.
        if (!e.isObject())
            throw TmdbShapeError(QStringLiteral("an entry of \"%1\" is not an object").arg(key).toStdString());
        out.append(T::fromJson(e.toObject()));
    }
    return out;
}

QString id(qint64 value) { return QString::number(value); }

template <typename T>
QList<T> results(const QJsonObject& body) {
    return listOf<T>(body, QLatin1StringView("results"));
}

TmdbCredits creditsOf(const QJsonObject& body) {
    return TmdbCredits{listOf<TmdbCastMember>(body, QLatin1StringView("cast")),
                       listOf<TmdbCrewMember>(body, QLatin1StringView("crew"))};
}

QList<TmdbPersonCredit> byPopularity(const QJsonObject& body) {
    QList<TmdbPersonCredit> cast = listOf<TmdbPersonCredit>(body, QLatin1StringView("cast"));
    // The sort is stable, so credits of equal popularity keep the order of the answer: 5, 9, 5
    // becomes 9, then the two fives as they came.
    std::stable_sort(cast.begin(), cast.end(),
                     [](const TmdbPersonCredit& a, const TmdbPersonCredit& b) { return a.popularity > b.popularity; });
    return cast;
}

} // namespace

TmdbDatasource::TmdbDatasource(std::shared_ptr<HttpClient> http, const DeploymentConfig& config)
    : http_(std::move(http)), token_(config.tmdbToken.trimmed()) {
    const QString base = tmdb_hosts::httpsBase(config.tmdbApiHost);
    // "/3" is added only to a usable base. Added to an empty one it would make apiBase_ non-empty,
    // and isConfigured() would be true without a host.
    if (!base.isEmpty()) apiBase_ = base + QStringLiteral("/3");
}

// Applies the constructor's own conditions without building an object; a change to either must be
// made in both.
bool TmdbDatasource::isConfiguredBy(const DeploymentConfig& config) {
    return !config.tmdbToken.trimmed().isEmpty() && !tmdb_hosts::httpsBase(config.tmdbApiHost).isEmpty();
}

QCoro::Task<QJsonObject> TmdbDatasource::getObject(QString path, QueryParams query) {
    // Being inside a coroutine, this reaches the caller when the task is awaited, not at the call.
    if (!isConfigured()) throw TmdbShapeError("TMDB is not configured");
    HttpRequest request;
    request.url = provider_request::withQuery(apiBase_ + path, query);
    request.setHeader("Authorization", "Bearer " + token_.toUtf8());
    // The local copy keeps the client alive in the coroutine frame while the request is pending,
    // even if this data source is destroyed meanwhile. No member is used after the wait for the
    // same reason to hold.
    auto http = http_;
    const HttpResponse response = co_await http->fetch(std::move(request));
    const QJsonValue body = provider_request::decode(response);
    if (!body.isObject()) throw TmdbShapeError("the answer is not a JSON object");
    co_return body.toObject();
}

QCoro::Task<QJsonObject> TmdbDatasource::get(QString path, QueryParams query) {
    // Callers of getObject() do not get this parameter; only requests that come through get() do.
    query.prepend({kLanguage, QStringLiteral("fr")});
    return getObject(std::move(path), std::move(query));
}

// The coroutines below keep their waits free of braced lists and literals: GCC 12 miscompiles those
// inside a co_await expression.
QCoro::Task<QList<TmdbMovie>> TmdbDatasource::searchMovie(QString query) {
    const QueryParams params{{QStringLiteral("query"), query},
                             {QStringLiteral("include_adult"), QStringLiteral("false")}};
    const QJsonObject body = co_await get(QStringLiteral("/search/movie"), params);
    co_return results<TmdbMovie>(body);
}

QCoro::Task<QList<TmdbTvShow>> TmdbDatasource::searchTv(QString query) {
    const QueryParams params{{QStringLiteral("query"), query}};
    const QJsonObject body = co_await get(QStringLiteral("/search/tv"), params);
    co_return results<TmdbTvShow>(body);
}

QCoro::Task<TmdbCredits> TmdbDatasource::credits(QString path) {
    const QJsonObject body = co_await get(std::move(path), QueryParams());
    co_return creditsOf(body);
}

// Not a coroutine itself: it returns the task of credits(), which takes the path by value, so the
// temporary text built here is not left dangling.
QCoro::Task<TmdbCredits> TmdbDatasource::getMovieCredits(qint64 movieId) {
    return credits(QStringLiteral("/movie/") + id(movieId) + QStringLiteral("/credits"));
}

QCoro::Task<TmdbCredits> TmdbDatasource::getTvCredits(qint64 seriesId) {
    return credits(QStringLiteral("/tv/") + id(seriesId) + QStringLiteral("/credits"));
}

QCoro::Task<QList<TmdbMovie>> TmdbDatasource::getSimilarMovies(qint64 movieId) {
    // Only the first page is requested, so the result is one page of similar movies and not the
    // full set.
    const QueryParams params{{QStringLiteral("page"), QStringLiteral("1")}};
    const QJsonObject body = co_await get(QStringLiteral("/movie/") + id(movieId) + QStringLiteral("/similar"), params);
    co_return results<TmdbMovie>(body);
}

QCoro::Task<TmdbPerson> TmdbDatasource::getPerson(qint64 personId) {
    QJsonObject body;
    bool shapeError = false;
    // The try block covers the request alone. A shape error from it, including the one for missing
    // configuration, is replaced by a single fixed message; network errors and a RecordTypeError
    // from fromJson pass through unchanged.
    try {
        body = co_await get(QStringLiteral("/person/") + id(personId), QueryParams());
    } catch (const TmdbShapeError&) { shapeError = true; }
    if (shapeError) throw TmdbShapeError("Invalid TMDB person data");
    co_return TmdbPerson::fromJson(body);
}

QCoro::Task<QList<TmdbPersonCredit>> TmdbDatasource::getPersonCredits(qint64 personId) {
    const QJsonObject body =
        co_await get(QStringLiteral("/person/") + id(personId) + QStringLiteral("/combined_credits"), QueryParams());
    co_return byPopularity(body);
}

QString TmdbDatasource::masked(QString text) const {
    // Replacing an empty text would insert the mask between all the characters, hence the test.
    // The token compared is the trimmed one, as sent in the header.
    if (!token_.isEmpty()) text.replace(token_, QStringLiteral("***"));
    return text;
}

std::optional<QString> TmdbDatasource::imageUrl(const std::optional<QString>& path, const QString& size) {
    return imageUrl(path, size, DeploymentConfig::current().tmdbImageHost);
}

std::optional<QString> TmdbDatasource::imageUrl(const std::optional<QString>& path, const QString& size,
                                                const QString& imageHost) {
    // With size "w500", the path "/abc.jpg" gives the host's base followed by "/t/p/w500/abc.jpg".
    if (!path || path->isEmpty()) return std::nullopt;
    const QString base = tmdb_hosts::httpsBase(imageHost);
    if (base.isEmpty()) return std::nullopt;
    // TMDB paths begin with "/"; one that does not would otherwise run into the size ("w500abc.jpg").
    const QString separator = path->startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return base + QStringLiteral("/t/p/") + size + separator + *path;
}
