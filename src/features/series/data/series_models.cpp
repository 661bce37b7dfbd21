/*
 * Turns provider JSON into series, episode and episode-info records, and those back into JSON. The
 * readers go field by field through shared helpers that put up with missing values, and an episode
 * reads its nested info through EpisodeInfoModel. The writers use one fixed key per field, so a
 * plot or cast is written under "plot" or "cast" whichever key it was read from.
 */
#include "features/series/data/episode_info_model.h"
#include "features/series/data/episode_model.h"
#include "features/series/data/series_model.h"

#include "core/catalogue/catalogue_values.h"
#include "core/catalogue/record_reader.h"

#include <QJsonArray>

using namespace catalogue_value;
using record_reader::optionalShownText;
using record_reader::optionalText;

namespace {

// Only a missing or null value gives 1; everything else goes through parseInt. So an absent season
// is 1, "4" is 4, and text that is no number is 0, which keeps it apart from an absent one.
qint64 oneWhenMissing(const QJsonValue& v) { return v.isNull() || v.isUndefined() ? 1 : parseInt(v); }

} // namespace

SeriesModel SeriesModel::fromJson(const RecordFields& j) {
    SeriesModel m;
    // Read before the name, which falls back on it: series 42 without a usable name is called
    // "42", while an id of 0 offers only an empty fallback.
    m.seriesId = parseInt(j.value(QLatin1StringView("series_id")));
    m.name = record_reader::shownName(j, QLatin1StringView("name"),
                                      m.seriesId > 0 ? QString::number(m.seriesId) : QString());
    m.cover = optionalText(j, QLatin1StringView("cover"));
    m.plot = optionalShownText(j, QLatin1StringView("plot"), QLatin1StringView("description"));
    m.cast = optionalShownText(j, QLatin1StringView("cast"), QLatin1StringView("actors"));
    m.director = optionalShownText(j, QLatin1StringView("director"));
    m.genre = optionalShownText(j, QLatin1StringView("genre"));
    m.releaseDate = optionalText(j, QLatin1StringView("releaseDate"));
    m.rating = parseRating(j.value(QLatin1StringView("rating")));
    m.categoryId = record_reader::anyAsText(j, QLatin1StringView("category_id"));
    return m;
}

QJsonObject SeriesModel::toJson() const {
    return QJsonObject{{QStringLiteral("series_id"), seriesId},    {QStringLiteral("name"), name},
                       {QStringLiteral("cover"), jsonOf(cover)},   {QStringLiteral("plot"), jsonOf(plot)},
                       {QStringLiteral("cast"), jsonOf(cast)},     {QStringLiteral("director"), jsonOf(director)},
                       {QStringLiteral("genre"), jsonOf(genre)},   {QStringLiteral("releaseDate"), jsonOf(releaseDate)},
                       {QStringLiteral("rating"), jsonOf(rating)}, {QStringLiteral("category_id"), categoryId}};
}

EpisodeInfoModel EpisodeInfoModel::fromJson(const QJsonObject& j) {
    EpisodeInfoModel m;
    m.movieImage = optionalText(j, QLatin1StringView("movie_image"));
    m.plot = optionalShownText(j, QLatin1StringView("plot"), QLatin1StringView("description"));
    m.rating = parseReal(j.value(QLatin1StringView("rating")));
    // Stays empty when there is no usable number, so an unknown length isn't taken for one of 0
    // seconds.
    m.durationSecs = parseIntNullable(j.value(QLatin1StringView("duration_secs")));
    // All lower case here, unlike the series' "releaseDate"; JSON keys are case-sensitive, so the
    // two spellings can't be swapped.
    m.releaseDate = optionalText(j, QLatin1StringView("releasedate"));
    return m;
}

QJsonObject EpisodeInfoModel::toJson() const {
    return QJsonObject{{QStringLiteral("movie_image"), jsonOf(movieImage)},
                       {QStringLiteral("plot"), jsonOf(plot)},
                       {QStringLiteral("rating"), jsonOf(rating)},
                       {QStringLiteral("duration_secs"), jsonOf(durationSecs)},
                       {QStringLiteral("releasedate"), jsonOf(releaseDate)}};
}

EpisodeModel EpisodeModel::fromJson(const QJsonObject& j) {
    EpisodeModel m;
    m.id = record_reader::anyAsText(j, QLatin1StringView("id"));
    m.episodeNum = oneWhenMissing(j.value(QLatin1StringView("episode_num")));
    // An empty title is kept as it is; the repository later shows the episode's number in its
    // place.
    m.title = optionalShownText(j, QLatin1StringView("title")).value_or(QString());
    m.containerExtension = optionalText(j, QLatin1StringView("container_extension")).value_or(QStringLiteral("mkv"));
    m.season = oneWhenMissing(j.value(QLatin1StringView("season")));
    const QJsonValue info = j.value(QLatin1StringView("info"));
    // An absent info, null and [] all leave the field empty, while a filled list or a text throws.
    // Nothing here catches it, so one such episode fails the whole read.
    if (info.isObject()) m.info = EpisodeInfoModel::fromJson(info.toObject());
    else if (!(info.isNull() || info.isUndefined() || (info.isArray() && info.toArray().isEmpty())))
        throw RecordTypeError(QLatin1StringView("info"), "an object", info);
    return m;
}

// A missing info is written as an explicit null, which fromJson reads back as no info.
QJsonObject EpisodeModel::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("episode_num"), episodeNum},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("container_extension"), containerExtension},
                       {QStringLiteral("season"), season},
                       {QStringLiteral("info"), info ? QJsonValue(info->toJson()) : QJsonValue(QJsonValue::Null)}};
}
