#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class RecordFields;

// A provider's record of one movie of a list (also the "movie_data" of a detail), by the Xtream Codes keys.
struct VodItemModel {
    qint64 streamId = 0;
    QString name;
    std::optional<QString> streamIcon;
    std::optional<double> rating;
    QString categoryId;
    QString containerExtension = QStringLiteral("mkv");

    bool operator==(const VodItemModel&) const = default;

    // "stream_id": a whole number or a text of digits, else 0; "name": text, required; "stream_icon": text
    // when present; "rating": the rating rule; "category_id": any value as text; "container_extension":
    // text, "mkv" when missing. A field of the wrong kind throws RecordTypeError.
    static VodItemModel fromJson(const RecordFields& json);
    // A portal's movie: "id" (a whole number or its digits, required), "name", "screenshot_uri" (none when
    // blank), "rating_imdb", "category_id", and the extension of the file its "cmd" names ("mkv" without one).
    static VodItemModel fromStalker(const RecordFields& json);
    QJsonObject toJson() const;
};
// Only Qt values and optionals of them: a growing list of hundreds of thousands moves them by their bytes.
Q_DECLARE_TYPEINFO(VodItemModel, Q_RELOCATABLE_TYPE);
