#pragma once

#include "core/providers/provider_request.h"
#include "core/tmdb/tmdb_cast_member.h"
#include "core/tmdb/tmdb_crew_member.h"
#include "core/tmdb/tmdb_movie.h"
#include "core/tmdb/tmdb_person.h"
#include "core/tmdb/tmdb_person_credit.h"
#include "core/tmdb/tmdb_tv_show.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

class HttpClient;
struct DeploymentConfig;

struct TmdbCredits {
    QList<TmdbCastMember> cast;
    QList<TmdbCrewMember> crew;
};

// An answer whose body is not the JSON object TMDB sends.
class TmdbShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// TMDB API version 3, one operation per request, every failure passed on. Every request carries
// "language" = "fr" and the bearer token; the token and both hosts are deployment settings, and with no
// token or no usable host nothing is sent at all (`isConfigured` is false and each operation throws).
class TmdbDatasource {
public:
    TmdbDatasource(std::shared_ptr<HttpClient> http, const DeploymentConfig& config);

    bool isConfigured() const { return !token_.isEmpty() && !apiBase_.isEmpty(); }
    // Whether a data source built from these settings could reach TMDB at all.
    static bool isConfiguredBy(const DeploymentConfig& config);

    QCoro::Task<QList<TmdbMovie>> searchMovie(QString query);
    QCoro::Task<QList<TmdbTvShow>> searchTv(QString query);
    QCoro::Task<TmdbCredits> getMovieCredits(qint64 movieId);
    QCoro::Task<TmdbCredits> getTvCredits(qint64 seriesId);
    QCoro::Task<QList<TmdbMovie>> getSimilarMovies(qint64 movieId);
    QCoro::Task<TmdbPerson> getPerson(qint64 personId);
    // Movies and series together, most popular first.
    QCoro::Task<QList<TmdbPersonCredit>> getPersonCredits(qint64 personId);

    // One GET of `path` under the API root with exactly the given query; the body must be an object.
    QCoro::Task<QJsonObject> getObject(QString path, QueryParams query);

    // The text with the token masked, for log lines built from errors.
    QString masked(QString text) const;

    // The image service address of a TMDB image path at a size ("w185", "w500", "h632"); none for an
    // absent or empty path or when no image host is set.
    static std::optional<QString> imageUrl(const std::optional<QString>& path,
                                           const QString& size = QStringLiteral("w500"));
    static std::optional<QString> imageUrl(const std::optional<QString>& path, const QString& size,
                                           const QString& imageHost);

private:
    QCoro::Task<QJsonObject> get(QString path, QueryParams query);
    QCoro::Task<TmdbCredits> credits(QString path);

    std::shared_ptr<HttpClient> http_;
    QString apiBase_; // "https://host/3"
    QString token_;
};
