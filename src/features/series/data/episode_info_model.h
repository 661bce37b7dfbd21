#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A provider's information about one episode (its "info").
struct EpisodeInfoModel {
    std::optional<QString> movieImage;
    std::optional<QString> plot;
    std::optional<double> rating;
    std::optional<qint64> durationSecs;
    std::optional<QString> releaseDate;

    bool operator==(const EpisodeInfoModel&) const = default;

    // Texts when present; "rating" any finite number or numeric text, without a range test.
    static EpisodeInfoModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
