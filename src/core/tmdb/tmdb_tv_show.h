/*
 * Holds one search entry as plain values compared field by field. Titles, paths and the date are
 * optional, so an absent text can differ from an empty one, while numbers start at 0.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One TMDB series of a TV search.
struct TmdbTvShow {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> originalName;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    std::optional<QString> overview;
    std::optional<QString> firstAirDate;
    double voteAverage = 0;
    qint64 voteCount = 0;
    double popularity = 0;
    QList<qint64> genreIds;

    bool operator==(const TmdbTvShow&) const = default;

    static TmdbTvShow fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;
};
