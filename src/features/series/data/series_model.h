#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class RecordFields;

// A provider's record of one series, by the Xtream Codes keys.
struct SeriesModel {
    qint64 seriesId = 0;
    QString name;
    std::optional<QString> cover;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<double> rating;
    QString categoryId;

    bool operator==(const SeriesModel&) const = default;

    // "series_id": a whole number or digits, else 0; "name": text, required; texts when present
    // ("releaseDate" in camel case); "rating": the rating rule; "category_id": any value as text.
    static SeriesModel fromJson(const RecordFields& json);
    QJsonObject toJson() const;
};
// Only Qt values and optionals of them: a growing list of hundreds of thousands moves them by their bytes.
Q_DECLARE_TYPEINFO(SeriesModel, Q_RELOCATABLE_TYPE);
