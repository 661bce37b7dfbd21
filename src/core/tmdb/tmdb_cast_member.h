#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One entry of "cast" in a TMDB credits answer; `order` is the billing order.
struct TmdbCastMember {
    qint64 id = 0;
    QString name;
    std::optional<QString> profilePath;
    std::optional<QString> character;
    std::optional<QString> knownForDepartment;
    qint64 order = 0;
    double popularity = 0;

    bool operator==(const TmdbCastMember&) const = default;

    static TmdbCastMember fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;
};
