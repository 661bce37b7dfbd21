#pragma once

#include <QJsonArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class TmdbDatasource;

// Finds a movie's trailer on TMDB: the first movie of a search by title, then its videos in French and,
// when those hold no YouTube video, in English. Any failure answers none; nothing is kept.
class TrailerFinder {
public:
    explicit TrailerFinder(std::shared_ptr<TmdbDatasource> datasource);

    QCoro::Task<std::optional<QString>> findTrailerKey(QString query);

    // In a "results" list of videos: the first YouTube trailer, else the first YouTube video, else none.
    static std::optional<QString> pickKey(const QJsonArray& videos);
    // The YouTube watch page of a video key (path "/watch", "v" = the key) on the configured host over
    // https; empty when no host is set.
    static QUrl watchAddress(const QString& key, const QString& youtubeHost);

private:
    QCoro::Task<std::optional<QString>> keyFor(qint64 movieId, QString language);

    std::shared_ptr<TmdbDatasource> datasource_;
};
