/*
 * Holds one person as plain data; besides the id, only the name must be present in the JSON.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A TMDB person.
struct TmdbPerson {
    qint64 id = 0;
    QString name;
    std::optional<QString> profilePath;
    std::optional<QString> biography;
    // Dates stay as the text received; nothing here parses or checks them.
    std::optional<QString> birthday;
    std::optional<QString> deathday;
    std::optional<QString> placeOfBirth;
    std::optional<QString> knownForDepartment;
    double popularity = 0;
    QStringList alsoKnownAs;

    bool operator==(const TmdbPerson&) const = default;

    static TmdbPerson fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;
};
