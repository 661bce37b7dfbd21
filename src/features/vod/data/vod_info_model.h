#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A provider's information about one movie (the "info" of a detail answer).
struct VodInfoModel {
    std::optional<QString> movieImage;
    std::optional<QString> plot;
    std::optional<QString> director;
    std::optional<QString> cast;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<qint64> durationSecs;
    std::optional<double> rating;

    bool operator==(const VodInfoModel&) const = default;

    // Texts when present (another kind throws RecordTypeError); "releasedate" in lower case;
    // "duration_secs" a whole number or digits, else none; "rating" the rating rule.
    static VodInfoModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
