#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class HttpClient;
struct DeploymentConfig;
struct HttpClientOptions;

// The demo screen's TMDB lists: trending movies, popular series, and both by genre. It has its own HTTP
// client (connect 15 s, receive 30 s) built like the provider client, so the deployment's HTTPS-only hosts,
// pins and failure scrubbing apply. The token and host are deployment settings: with no token or no usable
// host nothing is sent and every list is empty. A failure logs "[DEMO] Error: " (never the token) and
// gives an empty list.
class DemoCatalog {
public:
    explicit DemoCatalog(const DeploymentConfig& config);
    // Tests give their CA and clock in `transport`.
    DemoCatalog(const DeploymentConfig& config, HttpClientOptions transport);
    ~DemoCatalog();

    QCoro::Task<QList<QJsonObject>> getTrending();
    QCoro::Task<QList<QJsonObject>> getPopularTvShows();
    QCoro::Task<QList<QJsonObject>> getMoviesByGenre(int genreId);
    QCoro::Task<QList<QJsonObject>> getTvShowsByGenre(int genreId);

private:
    QCoro::Task<QList<QJsonObject>> results(QString path, QList<QPair<QString, QString>> query);

    std::shared_ptr<HttpClient> http_;
    QString base_;
    QString token_;
};
