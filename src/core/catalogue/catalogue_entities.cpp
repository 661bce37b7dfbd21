/*
 * Gives movies, series and episodes their text forms, and movies and series their hashes. Text
 * goes through the shared Builder, one named field after another, with stream addresses stripped
 * of credentials on the way. Hashes carry one seed from field to field. The text of a season map
 * nests the episodes' own text forms.
 */
#include "core/catalogue/catalogue_text.h"
#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"
#include "core/providers/stream_url_builder.h"

#include <QHashFunctions>

using catalogue_text::Builder;

namespace {

// Addresses in text forms never show credentials, whichever form they are in.
QString masked(const QString& address) { return StreamUrlBuilder::stripCredentials(address); }

// Folds an optional field into the running seed. A present value is hashed with the seed; an
// absent one flips fixed bits of it, so that none also leaves its mark.
template <class T>
size_t hashOf(const std::optional<T>& v, size_t seed) {
    return v ? qHash(*v, seed) : seed ^ 0x9e3779b9U;
}

} // namespace

// An optional without a value is written as "null" rather than skipped, so the text names the same
// fields for every movie.
QString VodItem::toString() const {
    return Builder("VodItem")
        .field("id", id)
        .field("name", name)
        .field("streamUrl", masked(streamUrl))
        .field("coverUrl", coverUrl)
        .field("categoryId", categoryId)
        .field("containerExtension", containerExtension)
        .field("rating", rating)
        .field("plot", plot)
        .field("director", director)
        .field("cast", cast)
        .field("genre", genre)
        .field("releaseYear", releaseYear)
        .field("durationSecs", durationSecs)
        .field("isFavorite", isFavorite)
        .field("lastPosition", lastPosition)
        .done();
}

// Any field hashed here must also count in VodItem's equality; otherwise two equal items could
// hash apart and be missed in a QHash or QSet.
size_t qHash(const VodItem& i, size_t seed) noexcept {
    seed =
        qHashMulti(seed, i.id, i.name, i.streamUrl, i.categoryId, i.containerExtension, i.isFavorite, i.lastPosition);
    // Each result seeds the next call, so the order of these lines is part of the hash: the same
    // text held as plot or as director generally gives two different values.
    seed = hashOf(i.coverUrl, seed);
    seed = hashOf(i.rating, seed);
    seed = hashOf(i.plot, seed);
    seed = hashOf(i.director, seed);
    seed = hashOf(i.cast, seed);
    seed = hashOf(i.genre, seed);
    seed = hashOf(i.releaseYear, seed);
    return hashOf(i.durationSecs, seed);
}

QString Series::toString() const {
    return Builder("Series")
        .field("id", id)
        .field("name", name)
        .field("coverUrl", coverUrl)
        .field("categoryId", categoryId)
        .field("rating", rating)
        .field("plot", plot)
        .field("director", director)
        .field("cast", cast)
        .field("genre", genre)
        .field("releaseYear", releaseYear)
        .field("isFavorite", isFavorite)
        .done();
}

// Works as the movie hash does, plain fields together and then the optionals in a chain, and is
// bound by the same rule about equality.
size_t qHash(const Series& s, size_t seed) noexcept {
    seed = qHashMulti(seed, s.id, s.name, s.categoryId, s.isFavorite);
    seed = hashOf(s.coverUrl, seed);
    seed = hashOf(s.rating, seed);
    seed = hashOf(s.plot, seed);
    seed = hashOf(s.director, seed);
    seed = hashOf(s.cast, seed);
    seed = hashOf(s.genre, seed);
    return hashOf(s.releaseYear, seed);
}

QString Episode::toString() const {
    return Builder("Episode")
        .field("id", id)
        .field("title", title)
        .field("season", season)
        .field("episodeNum", episodeNum)
        .field("streamUrl", masked(streamUrl))
        .field("coverUrl", coverUrl)
        .field("plot", plot)
        .field("rating", rating)
        .field("durationSecs", durationSecs)
        .field("releaseDate", releaseDate)
        .done();
}

// Seasons and episodes come out in the order the map holds them, each season under its own number
// and not its index: a season 1 with two episodes and an empty season 2 give "{1: [Episode(...),
// Episode(...)], 2: []}", and an empty map gives "{}".
QString toString(const EpisodeMap& seasons) {
    QString out = QStringLiteral("{");
    for (qsizetype s = 0; s < seasons.size(); ++s) {
        if (s > 0) out += QStringLiteral(", ");
        out += QString::number(seasons[s].season) + QStringLiteral(": [");
        for (qsizetype e = 0; e < seasons[s].episodes.size(); ++e) {
            if (e > 0) out += QStringLiteral(", ");
            out += seasons[s].episodes[e].toString();
        }
        out += QLatin1Char(']');
    }
    return out + QLatin1Char('}');
}
