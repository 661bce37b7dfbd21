/*
 * Converts the TMDB records between JSON, C++ values and a readable text. Each fromJson reads its
 * fields through the tmdb_json readers, which decide what may be missing and throw RecordTypeError
 * on a wrong kind, so a record is either built whole or not at all. Each toJson writes the same
 * keys back, passing optional texts and id lists through of(). Each toString lists the members
 * under their C++ names. A new field therefore has to be added to the struct and to all three
 * functions.
 */
#include "core/tmdb/tmdb_cast_member.h"
#include "core/tmdb/tmdb_crew_member.h"
#include "core/tmdb/tmdb_json.h"
#include "core/tmdb/tmdb_movie.h"
#include "core/tmdb/tmdb_person.h"
#include "core/tmdb/tmdb_person_credit.h"
#include "core/tmdb/tmdb_tv_show.h"

#include "core/catalogue/catalogue_text.h"
#include "core/catalogue/catalogue_values.h"

#include <cmath>

using catalogue_text::Builder;
using namespace tmdb_json;

namespace tmdb_json {

namespace {

// Beyond 2^53 a double no longer holds every whole number, and a cast to qint64 may overflow.
constexpr double kExactLimit = 9007199254740992.0;

// The fraction is dropped toward zero: 603.9 gives 603 and -2.7 gives -2. The key serves only to
// name the field in the error.
qint64 truncated(QLatin1StringView key, const QJsonValue& v) {
    const double d = v.toDouble();
    // Written as a negated "less than" so that NaN, for which every comparison is false, is
    // refused too. 9007199254740991 passes; 9007199254740992 does not, because 2^53 + 1 would
    // round to that same double.
    if (!(std::fabs(d) < kExactLimit)) throw RecordTypeError(key, "a number of at most 53 bits", v);
    return static_cast<qint64>(d);
}

// QJsonObject::value() gives Undefined for an absent key and Null for an explicit null; the
// readers here treat both alike.
bool missing(const QJsonValue& v) { return v.isNull() || v.isUndefined(); }

} // namespace

qint64 id(const QJsonObject& json) {
    const QJsonValue v = json.value(QLatin1StringView("id"));
    // There is no default for an id: an absent key, a null and a quoted "603" all fail this test.
    if (!v.isDouble()) throw RecordTypeError(QLatin1StringView("id"), "a number", v);
    return truncated(QLatin1StringView("id"), v);
}

QString requiredText(const QJsonObject& json, QLatin1StringView key) { return record_reader::text(json, key); }

std::optional<QString> text(const QJsonObject& json, QLatin1StringView key) {
    return record_reader::optionalText(json, key);
}

qint64 integer(const QJsonObject& json, QLatin1StringView key) { return record_reader::integerOrZero(json, key); }

// Unlike an id, the value is neither truncated nor limited in size. A missing number becomes 0, so
// afterwards it cannot be told from a real 0.
double real(const QJsonObject& json, QLatin1StringView key) {
    const QJsonValue v = json.value(key);
    if (missing(v)) return 0;
    if (!v.isDouble()) throw RecordTypeError(key, "a number", v);
    return v.toDouble();
}

QList<qint64> integers(const QJsonObject& json, QLatin1StringView key) {
    const QJsonValue v = json.value(key);
    if (missing(v)) return {};
    if (!v.isArray()) throw RecordTypeError(key, "a list", v);
    QList<qint64> out;
    for (const QJsonValue& e : v.toArray()) {
        // Leniency ends at the list itself: the list may be missing, but a null or a text inside
        // it fails the whole field. The error carries the list's key and the offending entry.
        if (!e.isDouble()) throw RecordTypeError(key, "a list of numbers", e);
        out.append(truncated(key, e));
    }
    return out;
}

// Follows the same rules as integers(), with texts as entries. Order, duplicates and empty texts
// are kept as received.
QStringList texts(const QJsonObject& json, QLatin1StringView key) {
    const QJsonValue v = json.value(key);
    if (missing(v)) return {};
    if (!v.isArray()) throw RecordTypeError(key, "a list", v);
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString()) throw RecordTypeError(key, "a list of texts", e);
        out.append(e.toString());
    }
    return out;
}

QJsonValue of(const std::optional<QString>& value) { return catalogue_value::jsonOf(value); }

// An empty list gives an empty JSON array, not null; integers() reads either back as an empty
// list.
QJsonArray of(const QList<qint64>& values) {
    QJsonArray out;
    for (qint64 v : values) out.append(v);
    return out;
}

} // namespace tmdb_json

namespace {
// The view does not own its characters, so the argument must outlive it; the string literals used
// below last for the whole program.
constexpr QLatin1StringView k(const char* key) { return QLatin1StringView(key); }
} // namespace

// ---- TmdbMovie / TmdbTvShow ----

TmdbMovie TmdbMovie::fromJson(const QJsonObject& j) {
    // The values fill the members by position, so their order must match the struct's declaration.
    // Swapping title and original_title would still compile, since both are optional texts. The id
    // reader needs its namespace because a plain id here would mean the data member. Braced values
    // are evaluated left to right, so with several bad fields the first in this order is reported.
    return TmdbMovie{tmdb_json::id(j),           text(j, k("title")),         text(j, k("original_title")),
                     text(j, k("poster_path")),  text(j, k("backdrop_path")), text(j, k("overview")),
                     text(j, k("release_date")), real(j, k("vote_average")),  integer(j, k("vote_count")),
                     real(j, k("popularity")),   integers(j, k("genre_ids"))};
}

QJsonObject TmdbMovie::toJson() const {
    // The keys must stay equal to those in fromJson. If an optional one differed, rereading would
    // raise no error and just leave that field absent.
    return QJsonObject{{"id", id},
                       {"title", of(title)},
                       {"original_title", of(originalTitle)},
                       {"poster_path", of(posterPath)},
                       {"backdrop_path", of(backdropPath)},
                       {"overview", of(overview)},
                       {"release_date", of(releaseDate)},
                       {"vote_average", voteAverage},
                       {"vote_count", voteCount},
                       {"popularity", popularity},
                       {"genre_ids", of(genreIds)}};
}

QString TmdbMovie::toString() const {
    return Builder("TmdbMovie")
        .field("id", id)
        .field("title", title)
        .field("originalTitle", originalTitle)
        .field("posterPath", posterPath)
        .field("backdropPath", backdropPath)
        .field("overview", overview)
        .field("releaseDate", releaseDate)
        .field("voteAverage", voteAverage)
        .field("voteCount", voteCount)
        .field("popularity", popularity)
        .field("genreIds", genreIds)
        .done();
}

// Differs from the movie in three keys: "name", "original_name" and "first_air_date" stand where a
// movie has "title", "original_title" and "release_date".
TmdbTvShow TmdbTvShow::fromJson(const QJsonObject& j) {
    return TmdbTvShow{tmdb_json::id(j),
                      text(j, k("name")),
                      text(j, k("original_name")),
                      text(j, k("poster_path")),
                      text(j, k("backdrop_path")),
                      text(j, k("overview")),
                      text(j, k("first_air_date")),
                      real(j, k("vote_average")),
                      integer(j, k("vote_count")),
                      real(j, k("popularity")),
                      integers(j, k("genre_ids"))};
}

QJsonObject TmdbTvShow::toJson() const {
    // A series written here cannot be told from a movie by any type field; the reader has to know
    // which fromJson to call.
    return QJsonObject{{"id", id},
                       {"name", of(name)},
                       {"original_name", of(originalName)},
                       {"poster_path", of(posterPath)},
                       {"backdrop_path", of(backdropPath)},
                       {"overview", of(overview)},
                       {"first_air_date", of(firstAirDate)},
                       {"vote_average", voteAverage},
                       {"vote_count", voteCount},
                       {"popularity", popularity},
                       {"genre_ids", of(genreIds)}};
}

QString TmdbTvShow::toString() const {
    return Builder("TmdbTvShow")
        .field("id", id)
        .field("name", name)
        .field("originalName", originalName)
        .field("posterPath", posterPath)
        .field("backdropPath", backdropPath)
        .field("overview", overview)
        .field("firstAirDate", firstAirDate)
        .field("voteAverage", voteAverage)
        .field("voteCount", voteCount)
        .field("popularity", popularity)
        .field("genreIds", genreIds)
        .done();
}

// ---- cast and crew ----

TmdbCastMember TmdbCastMember::fromJson(const QJsonObject& j) {
    // A cast entry without a name throws, and as the data source converts the list entry by entry,
    // that fails the whole credits answer. Photo, character and department may be absent.
    return TmdbCastMember{tmdb_json::id(j),        requiredText(j, k("name")),         text(j, k("profile_path")),
                          text(j, k("character")), text(j, k("known_for_department")), integer(j, k("order")),
                          real(j, k("popularity"))};
}

QJsonObject TmdbCastMember::toJson() const {
    // The name is written directly because it is a plain QString; the optional texts need of() to
    // become a JSON value.
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"profile_path", of(profilePath)},
                       {"character", of(character)},
                       {"known_for_department", of(knownForDepartment)},
                       {"order", order},
                       {"popularity", popularity}};
}

QString TmdbCastMember::toString() const {
    return Builder("TmdbCastMember")
        .field("id", id)
        .field("name", name)
        .field("profilePath", profilePath)
        .field("character", character)
        .field("knownForDepartment", knownForDepartment)
        .field("order", order)
        .field("popularity", popularity)
        .done();
}

TmdbCrewMember TmdbCrewMember::fromJson(const QJsonObject& j) {
    // Job and department may be absent. Entries are not merged by id, so a person listed under two
    // jobs stays two records.
    return TmdbCrewMember{tmdb_json::id(j), requiredText(j, k("name")), text(j, k("profile_path")), text(j, k("job")),
                          text(j, k("department"))};
}

QJsonObject TmdbCrewMember::toJson() const {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"profile_path", of(profilePath)},
                       {"job", of(job)},
                       {"department", of(department)}};
}

QString TmdbCrewMember::toString() const {
    return Builder("TmdbCrewMember")
        .field("id", id)
        .field("name", name)
        .field("profilePath", profilePath)
        .field("job", job)
        .field("department", department)
        .done();
}

// ---- people ----

TmdbPerson TmdbPerson::fromJson(const QJsonObject& j) {
    // The four strictest words on input are in the first two lines: id and name must be there,
    // whereas biography, dates and the rest may be missing. A missing "also_known_as" gives an
    // empty list.
    return TmdbPerson{tmdb_json::id(j),
                      requiredText(j, k("name")),
                      text(j, k("profile_path")),
                      text(j, k("biography")),
                      text(j, k("birthday")),
                      text(j, k("deathday")),
                      text(j, k("place_of_birth")),
                      text(j, k("known_for_department")),
                      real(j, k("popularity")),
                      texts(j, k("also_known_as"))};
}

QJsonObject TmdbPerson::toJson() const {
    // The aliases are written as an array even when there are none, which texts() reads back as an
    // empty list.
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"profile_path", of(profilePath)},
                       {"biography", of(biography)},
                       {"birthday", of(birthday)},
                       {"deathday", of(deathday)},
                       {"place_of_birth", of(placeOfBirth)},
                       {"known_for_department", of(knownForDepartment)},
                       {"popularity", popularity},
                       {"also_known_as", QJsonArray::fromStringList(alsoKnownAs)}};
}

QString TmdbPerson::toString() const {
    return Builder("TmdbPerson")
        .field("id", id)
        .field("name", name)
        .field("profilePath", profilePath)
        .field("biography", biography)
        .field("birthday", birthday)
        .field("deathday", deathday)
        .field("placeOfBirth", placeOfBirth)
        .field("knownForDepartment", knownForDepartment)
        .field("popularity", popularity)
        .field("alsoKnownAs", alsoKnownAs)
        .done();
}

std::optional<QString> TmdbPersonCredit::year() const {
    // The choice rests on whether a release date is present, not on its length. "2019-05-01" gives
    // "2019"; a release date of "201" gives none, even beside a complete first air date. Both
    // operands are members of the same type, so the reference binds to one of them without a copy.
    const std::optional<QString>& date = releaseDate ? releaseDate : firstAirDate;
    if (!date || date->size() < 4) return std::nullopt;
    return date->left(4);
}

TmdbPersonCredit TmdbPersonCredit::fromJson(const QJsonObject& j) {
    // The media type is required, while title and name are both optional, because a movie fills
    // one and a series the other. Neither being present is accepted as well.
    return TmdbPersonCredit{tmdb_json::id(j),           requiredText(j, k("media_type")), text(j, k("title")),
                            text(j, k("name")),         text(j, k("poster_path")),        text(j, k("character")),
                            text(j, k("release_date")), text(j, k("first_air_date")),     real(j, k("vote_average")),
                            real(j, k("popularity")),   integer(j, k("episode_count"))};
}

QJsonObject TmdbPersonCredit::toJson() const {
    // Title and name, like the two dates, are both written whichever kind the credit is, so
    // mediaType is what tells a movie from a series.
    return QJsonObject{{"id", id},
                       {"media_type", mediaType},
                       {"title", of(title)},
                       {"name", of(name)},
                       {"poster_path", of(posterPath)},
                       {"character", of(character)},
                       {"release_date", of(releaseDate)},
                       {"first_air_date", of(firstAirDate)},
                       {"vote_average", voteAverage},
                       {"popularity", popularity},
                       {"episode_count", episodeCount}};
}

QString TmdbPersonCredit::toString() const {
    return Builder("TmdbPersonCredit")
        .field("id", id)
        .field("mediaType", mediaType)
        .field("title", title)
        .field("name", name)
        .field("posterPath", posterPath)
        .field("character", character)
        .field("releaseDate", releaseDate)
        .field("firstAirDate", firstAirDate)
        .field("voteAverage", voteAverage)
        .field("popularity", popularity)
        .field("episodeCount", episodeCount)
        .done();
}
