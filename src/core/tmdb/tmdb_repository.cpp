/*
 * Answers lookups by title or person id from in-memory hashes. On a miss it awaits the datasource
 * twice: search then credits for a title, person then credits for an id. An entry is stored once
 * both calls have succeeded, so a half-fetched answer is not kept. The hashes are written after
 * those waits, so the repository must outlive its running tasks. Lookups of one key that overlap
 * each fetch for themselves, and the last insert wins.
 */
#include "core/tmdb/tmdb_repository.h"

#include "core/errors/exceptions.h"
#include "core/network/http_failure.h"
#include "core/tmdb/tmdb_datasource.h"
#include "platform/log.h"

#include <type_traits>

namespace {

// Masking comes last, over the finished text, so whatever errorText puts in has passed through it
// before reaching the log.
QString reason(const TmdbDatasource& datasource, std::exception_ptr error) {
    return datasource.masked(errorText(reportedError(error)));
}

// Movies and series are looked up alike: search, take TMDB's first match, fetch its credits.
template <typename Match>
QCoro::Task<std::optional<TmdbContentInfo>> titleInfo(std::shared_ptr<TmdbDatasource> datasource,
                                                      QHash<QString, TmdbContentInfo>* cache, QString title) {
    constexpr bool movie = std::is_same_v<Match, TmdbMovie>;
    if (title.isEmpty() || !datasource->isConfigured()) co_return std::nullopt;
    // Only the cache uses the normalised key; the search gets the title as passed. " Dune" and
    // "dune" share one entry.
    const QString key = TmdbRepository::cacheKey(title);
    if (auto it = cache->constFind(key); it != cache->constEnd()) co_return *it;
    std::exception_ptr error;
    try {
        QList<Match> results;
        if constexpr (movie) results = co_await datasource->searchMovie(title);
        else results = co_await datasource->searchTv(title);
        // No match returns without an insert, so the same title is searched again next time.
        if (results.isEmpty()) co_return std::nullopt;
        const Match match = results.front();
        TmdbCredits credits;
        if constexpr (movie) credits = co_await datasource->getMovieCredits(match.id);
        else credits = co_await datasource->getTvCredits(match.id);
        TmdbContentInfo info{match.voteAverage, match.voteCount, credits.cast};
        cache->insert(key, info);
        co_return info;
    } catch (...) { error = std::current_exception(); }
    klog::line(QStringLiteral("[TMDB] Error fetching ") + (movie ? QStringLiteral("movie") : QStringLiteral("TV")) +
               QStringLiteral(" info for \"") + title + QStringLiteral("\": ") + reason(*datasource, error));
    co_return std::nullopt;
}

} // namespace

TmdbRepository::TmdbRepository(std::shared_ptr<TmdbDatasource> datasource) : datasource_(std::move(datasource)) {}

QCoro::Task<std::optional<TmdbContentInfo>> TmdbRepository::getMovieInfo(QString title) {
    // Separate hashes keep a movie and a series of the same title apart.
    return titleInfo<TmdbMovie>(datasource_, &movies_, std::move(title));
}

QCoro::Task<std::optional<TmdbContentInfo>> TmdbRepository::getTvShowInfo(QString name) {
    return titleInfo<TmdbTvShow>(datasource_, &series_, std::move(name));
}

QCoro::Task<std::optional<TmdbPersonDetails>> TmdbRepository::getPersonDetails(qint64 personId) {
    if (auto it = persons_.constFind(personId); it != persons_.constEnd()) co_return *it;
    if (!datasource_->isConfigured()) co_return std::nullopt;
    // The coroutine's own reference keeps the datasource alive across the waits and for the log
    // line below.
    auto datasource = datasource_;
    std::exception_ptr error;
    try {
        TmdbPerson person = co_await datasource->getPerson(personId);
        QList<TmdbPersonCredit> credits = co_await datasource->getPersonCredits(personId);
        TmdbPersonDetails details{std::move(person), std::move(credits)};
        persons_.insert(personId, details);
        co_return details;
    } catch (...) { error = std::current_exception(); }
    klog::line(QStringLiteral("[TMDB] Error fetching person ") + QString::number(personId) + QStringLiteral(": ") +
               reason(*datasource, error));
    co_return std::nullopt;
}
