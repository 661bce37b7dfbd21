#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One entry of "cast" in a person's combined credits: a movie ("title", "release_date") or a series
// ("name", "first_air_date").
struct TmdbPersonCredit {
    qint64 id = 0;
    QString mediaType;
    std::optional<QString> title;
    std::optional<QString> name;
    std::optional<QString> posterPath;
    std::optional<QString> character;
    std::optional<QString> releaseDate;
    std::optional<QString> firstAirDate;
    double voteAverage = 0;
    double popularity = 0;
    qint64 episodeCount = 0;

    bool operator==(const TmdbPersonCredit&) const = default;

    // The first four characters of the release date, else of the first air date; none when that text is
    // missing or shorter.
    std::optional<QString> year() const;

    static TmdbPersonCredit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;
};
