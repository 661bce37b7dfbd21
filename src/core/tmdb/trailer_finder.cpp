/*
 * Chains up to three TMDB requests to get from a title to a YouTube video key, and builds the
 * watch URL from such a key. findTrailerKey fixes the movie from the search, then has keyFor fetch
 * its videos per language and pickKey choose among them. keyFor lets exceptions pass, and
 * findTrailerKey turns them into no key.
 */
#include "core/tmdb/trailer_finder.h"

#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/tmdb_hosts.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString kYouTube = QStringLiteral("YouTube");

QJsonArray resultsOf(const QJsonObject& body) { return body.value(QLatin1StringView("results")).toArray(); }

// The whole-number "id" of the first result; none without results or with another kind of id.
std::optional<qint64> firstId(const QJsonObject& body) {
    const QJsonArray results = resultsOf(body);
    if (results.isEmpty()) return std::nullopt;
    const QJsonValue id = results.first().toObject().value(QLatin1StringView("id"));
    // toInteger gives 0 for a number that is not whole, so 12.5 is compared with 0 and refused,
    // while 603 equals itself and passes.
    if (!id.isDouble() || id.toDouble() != static_cast<double>(id.toInteger())) return std::nullopt;
    return id.toInteger();
}

} // namespace

TrailerFinder::TrailerFinder(std::shared_ptr<TmdbDatasource> datasource) : datasource_(std::move(datasource)) {}

std::optional<QString> TrailerFinder::pickKey(const QJsonArray& videos) {
    std::optional<QString> anyYouTube;
    for (const QJsonValue& v : videos) {
        const QJsonObject video = v.toObject();
        if (video.value(QLatin1StringView("site")).toString() != kYouTube) continue;
        const QJsonValue key = video.value(QLatin1StringView("key"));
        if (!key.isString() || key.toString().isEmpty()) continue;
        if (video.value(QLatin1StringView("type")).toString() == QLatin1String("Trailer")) return key.toString();
        // Remembers just the first one and keeps looking: a teaser "a" followed by a trailer "b"
        // gives "b", a teaser "a" followed by a clip "c" gives "a".
        if (!anyYouTube) anyYouTube = key.toString();
    }
    return anyYouTube;
}

QUrl TrailerFinder::watchAddress(const QString& key, const QString& youtubeHost) {
    const QString base = tmdb_hosts::httpsBase(youtubeHost);
    if (base.isEmpty() || key.isEmpty()) return {};
    QUrl url(base + QStringLiteral("/watch"));
    QUrlQuery query;
    // Encoding the key first keeps its special characters inside the value: "a&b" goes in as
    // "a%26b" and cannot start a second parameter.
    query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    url.setQuery(query);
    return url;
}

QCoro::Task<std::optional<QString>> TrailerFinder::keyFor(qint64 movieId, QString language) {
    auto datasource = datasource_;
    const QueryParams params{{QStringLiteral("language"), language}};
    const QJsonObject body = co_await datasource->getObject(
        QStringLiteral("/movie/") + QString::number(movieId) + QStringLiteral("/videos"), params);
    co_return pickKey(resultsOf(body));
}

QCoro::Task<std::optional<QString>> TrailerFinder::findTrailerKey(QString query) {
    auto datasource = datasource_;
    if (query.isEmpty() || !datasource->isConfigured()) co_return std::nullopt;
    try {
        // No adult filter here, unlike the metadata search.
        const QueryParams params{{QStringLiteral("query"), query}, {QStringLiteral("language"), QStringLiteral("fr")}};
        const QJsonObject found = co_await datasource->getObject(QStringLiteral("/search/movie"), params);
        const std::optional<qint64> movieId = firstId(found);
        if (!movieId) co_return std::nullopt;
        std::optional<QString> key = co_await keyFor(*movieId, QStringLiteral("fr"));
        // English is asked only when French gave no key at all, so a French teaser wins over an
        // English trailer. A failed French request skips this step, as its exception goes straight
        // to the catch.
        if (!key) key = co_await keyFor(*movieId, QStringLiteral("en"));
        co_return key;
    } catch (...) {
        // The button simply stays away; nothing is shown or logged.
    }
    co_return std::nullopt;
}
