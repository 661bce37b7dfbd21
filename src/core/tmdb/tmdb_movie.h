/*
 * Holds one movie as plain data, compared field by field and converted to and from JSON.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One TMDB movie of a search or of the similar movies.
struct TmdbMovie {
    qint64 id = 0;
    // Optional texts keep "absent" distinct from "empty"; the numbers cannot, as a missing
    // popularity is simply 0.
    std::optional<QString> title;
    std::optional<QString> originalTitle;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    std::optional<QString> overview;
    std::optional<QString> releaseDate;
    double voteAverage = 0;
    qint64 voteCount = 0;
    double popularity = 0;
    QList<qint64> genreIds;

    bool operator==(const TmdbMovie&) const = default;

    static TmdbMovie fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;
};
