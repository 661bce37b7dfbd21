/*
 * Reads provider records into the movie and movie-detail models and writes those models back as
 * JSON. Two readers fill the same movie model from different key names, so later code can use it
 * without asking which kind of provider answered. The objects written use the key names that the
 * fromJson readers look for, so they can be read back that way, but not through fromStalker.
 */
#include "features/vod/data/vod_info_model.h"
#include "features/vod/data/vod_item_model.h"

#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/record_reader.h"

#include <QJsonValue>

using namespace catalogue_value;
using record_reader::optionalShownText;
using record_reader::optionalText;

VodItemModel VodItemModel::fromJson(const RecordFields& j) {
    VodItemModel m;
    m.streamId = parseInt(j.value(QLatin1StringView("stream_id")));
    // The id as text is handed over as the substitute name, but only when positive: 42 gives "42",
    // while 0 gives an empty text rather than a movie called "0".
    m.name = record_reader::shownName(j, QLatin1StringView("name"),
                                      m.streamId > 0 ? QString::number(m.streamId) : QString());
    m.streamIcon = optionalText(j, QLatin1StringView("stream_icon"));
    m.rating = parseRating(j.value(QLatin1StringView("rating")));
    m.categoryId = record_reader::anyAsText(j, QLatin1StringView("category_id"));
    m.containerExtension = optionalText(j, QLatin1StringView("container_extension")).value_or(QStringLiteral("mkv"));
    return m;
}

VodItemModel VodItemModel::fromStalker(const RecordFields& j) {
    VodItemModel m;
    m.streamId = record_reader::integerOrDigits(j, QLatin1StringView("id"));
    m.name = record_reader::shownName(j, QLatin1StringView("name"), QString::number(m.streamId));
    m.streamIcon = optionalText(j, QLatin1StringView("screenshot_uri"));
    // An icon of spaces alone counts as none, because later code only tests whether the optional
    // holds a value.
    if (m.streamIcon && m.streamIcon->trimmed().isEmpty()) m.streamIcon.reset();
    m.rating = parseRating(j.value(QLatin1StringView("rating_imdb")));
    m.categoryId = record_reader::anyAsText(j, QLatin1StringView("category_id"));
    // The file's own extension, from the box command ("/media/501.mpg"), when it shows one.
    const QString cmd = optionalText(j, QLatin1StringView("cmd")).value_or(QString());
    // Only the part after the last slash is searched for a dot, so a dot in a folder name is not
    // taken for an extension: "/v1.2/501" gives "501" and no extension.
    const QString file = cmd.section(QLatin1Char('/'), -1);
    const QString extension = file.contains(QLatin1Char('.')) ? file.section(QLatin1Char('.'), -1) : QString();
    // More than five characters is not accepted as an extension: "501.mpg?x=1" would give
    // "mpg?x=1", seven characters, and the model keeps the value it was constructed with.
    if (!extension.isEmpty() && extension.size() <= 5) m.containerExtension = extension;
    return m;
}

QJsonObject VodItemModel::toJson() const {
    return QJsonObject{{QStringLiteral("stream_id"), streamId},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("stream_icon"), jsonOf(streamIcon)},
                       {QStringLiteral("rating"), jsonOf(rating)},
                       {QStringLiteral("category_id"), categoryId},
                       {QStringLiteral("container_extension"), containerExtension}};
}

VodInfoModel VodInfoModel::fromJson(const QJsonObject& j) {
    VodInfoModel m;
    m.movieImage = optionalText(j, QLatin1StringView("movie_image"));
    m.plot = optionalShownText(j, QLatin1StringView("plot"), QLatin1StringView("description"));
    m.director = optionalShownText(j, QLatin1StringView("director"));
    m.cast = optionalShownText(j, QLatin1StringView("cast"), QLatin1StringView("actors"));
    m.genre = optionalShownText(j, QLatin1StringView("genre"));
    // The date stays text here; the repository takes the year from it when it builds the detail.
    m.releaseDate = optionalText(j, QLatin1StringView("releasedate"));
    m.durationSecs = parseIntNullable(j.value(QLatin1StringView("duration_secs")));
    m.rating = parseRating(j.value(QLatin1StringView("rating")));
    return m;
}

QJsonObject VodInfoModel::toJson() const {
    return QJsonObject{{QStringLiteral("movie_image"), jsonOf(movieImage)},
                       {QStringLiteral("plot"), jsonOf(plot)},
                       {QStringLiteral("director"), jsonOf(director)},
                       {QStringLiteral("cast"), jsonOf(cast)},
                       {QStringLiteral("genre"), jsonOf(genre)},
                       {QStringLiteral("releasedate"), jsonOf(releaseDate)},
                       {QStringLiteral("duration_secs"), jsonOf(durationSecs)},
                       {QStringLiteral("rating"), jsonOf(rating)}};
}
