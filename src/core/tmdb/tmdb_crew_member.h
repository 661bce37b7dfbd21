#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One entry of "crew" in a TMDB credits answer.
struct TmdbCrewMember {
    qint64 id = 0;
    QString name;
    std::optional<QString> profilePath;
    std::optional<QString> job;
    std::optional<QString> department;

    bool operator==(const TmdbCrewMember&) const = default;

    static TmdbCrewMember fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;
};
