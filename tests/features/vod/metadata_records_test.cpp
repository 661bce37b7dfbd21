/*
 * Checks how catalogue records are read from JSON and, for some of them, written back. Fixture
 * answers go through tmdb() and readAll() into lists of records whose fields are compared with
 * known values. Hand-built objects then cover defaults, number forms and the inputs that must
 * throw RecordTypeError. The last test fills OmdbRatings directly and checks how its texts become
 * integers and presence flags.
 */
#include "core/catalogue/record_reader.h"
#include "core/omdb/omdb_ratings.h"
#include "core/tmdb/tmdb_cast_member.h"
#include "core/tmdb/tmdb_crew_member.h"
#include "core/tmdb/tmdb_movie.h"
#include "core/tmdb/tmdb_person.h"
#include "core/tmdb/tmdb_person_credit.h"
#include "core/tmdb/tmdb_tv_show.h"

#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A fixture that does not parse gives a null document and so an empty object; the mistake then
// shows as a failed size or field check, not as a parse error.
QJsonObject tmdb(const char* file) {
    return QJsonDocument::fromJson(Fixtures::testData(QString("tmdb/") + file)).object();
}

// Works for a type with a static fromJson(QJsonObject), and keeps the order of the list. An
// element that is not an object reaches fromJson as an empty one, since toObject() falls back to
// that.
template <class Record>
QList<Record> readAll(const QJsonArray& list) {
    QList<Record> out;
    for (const QJsonValue& v : list) out.append(Record::fromJson(v.toObject()));
    return out;
}

} // namespace

TEST(TmdbRecords, RealAnswersReadAndWriteBack) {
    const QList<TmdbCastMember> cast = readAll<TmdbCastMember>(tmdb("show-credits.json").value("cast").toArray());
    ASSERT_EQ(cast.size(), 3);
    EXPECT_EQ(cast[0].name, "Edward Norton");
    EXPECT_EQ(cast[0].character, "The Narrator");
    // The round trip holds only if toJson() writes every field that operator== compares, so a
    // field added to one needs adding to the other.
    for (const TmdbCastMember& member : cast) EXPECT_EQ(TmdbCastMember::fromJson(member.toJson()), member);
    const QList<TmdbCrewMember> crew = readAll<TmdbCrewMember>(tmdb("show-credits.json").value("crew").toArray());
    ASSERT_EQ(crew.size(), 2);
    EXPECT_EQ(TmdbCrewMember::fromJson(tmdb("crew-member.json")).job, "Producer");

    // Absence reads in two ways: popularity falls back to 0.0, while profilePath stays empty.
    const TmdbCastMember bare = TmdbCastMember::fromJson(tmdb("cast-member-without-optional-fields.json"));
    EXPECT_EQ(bare.popularity, 0.0);
    EXPECT_FALSE(bare.profilePath.has_value());
    // Absent optionals print as null, and the double keeps its decimal, 0.0, unlike the integer
    // order.
    EXPECT_EQ(bare.toString(),
              "TmdbCastMember(id: 819, name: Edward Norton, profilePath: null, character: The Narrator, "
              "knownForDepartment: null, order: 0, popularity: 0.0)");

    const QList<TmdbMovie> movies = readAll<TmdbMovie>(tmdb("movie-pageable-list.json").value("results").toArray());
    EXPECT_EQ(movies[0].genreIds, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(movies[0].voteAverage, 0.0);
    const QList<TmdbTvShow> shows =
        readAll<TmdbTvShow>(tmdb("tv-series-pageable-list.json").value("results").toArray());
    EXPECT_EQ(shows[0].name, "Big Brother");
    EXPECT_EQ(shows[0].firstAirDate, "2000-07-18");
    EXPECT_EQ(shows[0].voteCount, 48);
    EXPECT_EQ(TmdbTvShow::fromJson(shows[0].toJson()), shows[0]);

    const TmdbPerson person = TmdbPerson::fromJson(tmdb("person.json"));
    EXPECT_EQ(person.name, "Brad Pitt");
    // No date of death stays an empty optional, so it can be told from an empty text.
    EXPECT_FALSE(person.deathday.has_value());
    EXPECT_EQ(person.alsoKnownAs.size(), 4);
    EXPECT_EQ(TmdbPerson::fromJson(person.toJson()), person);

    const QList<TmdbPersonCredit> credits =
        readAll<TmdbPersonCredit>(tmdb("person-combined-credits.json").value("cast").toArray());
    ASSERT_EQ(credits.size(), 2);
    EXPECT_EQ(credits[0].mediaType, "tv");
    EXPECT_EQ(credits[0].episodeCount, 2);
    EXPECT_EQ(credits[0].year(), "1985");
    EXPECT_EQ(credits[1].year(), "2013");
}

TEST(TmdbRecords, NumbersDefaultsAndRequiredFields) {
    // JSON has a single number type, so 550.0 must do for an integer id and 8 for a fractional
    // average.
    const TmdbMovie movie = TmdbMovie::fromJson(QJsonObject{{"id", 550.0}, {"vote_average", 8}});
    EXPECT_EQ(movie.id, 550);
    EXPECT_EQ(movie.voteAverage, 8.0);
    EXPECT_TRUE(movie.genreIds.isEmpty());
    // Equality looks at the order of the genres too: {1, 2} differs from {2, 1}.
    EXPECT_NE(TmdbMovie::fromJson(QJsonObject{{"id", 1}, {"genre_ids", QJsonArray{1, 2}}}),
              TmdbMovie::fromJson(QJsonObject{{"id", 1}, {"genre_ids", QJsonArray{2, 1}}}));
    // An explicit null counts as a missing title, not as a value of the wrong type.
    EXPECT_EQ(TmdbMovie::fromJson(QJsonObject{{"id", 1}, {"title", QJsonValue::Null}}).title, std::nullopt);

    // The reads are kept as functions so that they throw inside EXPECT_THROW and not while the
    // table is being built.
    struct Case {
        const char* what;
        std::function<void()> read;
    };
    // Missing required fields and wrong types end in the same exception. Nothing is converted on
    // the way: the text "1" is no id, and the elements of a list are checked as well as the list
    // itself.
    const Case rejected[] = {
        {"cast without name",
         [] {
             TmdbCastMember::fromJson(QJsonObject{{"id", 1}});
         }},
        {"cast with a numeric name",
         [] {
             TmdbCastMember::fromJson(QJsonObject{{"id", 1}, {"name", 2}});
         }},
        {"movie without id",
         [] {
             TmdbMovie::fromJson(QJsonObject{{"title", "x"}});
         }},
        {"id as text",
         [] {
             TmdbPerson::fromJson(QJsonObject{{"id", "1"}, {"name", "x"}});
         }},
        {"credit without media type",
         [] {
             TmdbPersonCredit::fromJson(QJsonObject{{"id", 1}});
         }},
        {"genre ids of texts",
         [] {
             TmdbMovie::fromJson(QJsonObject{{"id", 1}, {"genre_ids", QJsonArray{"a"}}});
         }},
    };
    for (const Case& c : rejected) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.read(), RecordTypeError);
    }

    struct Year {
        std::optional<QString> release;
        std::optional<QString> firstAir;
        std::optional<QString> year;
    };
    // Without a release date the year comes from the first air date: "2008-01-20" gives "2008".
    // "201" is too short to hold a year and gives none.
    for (const Year& y : {Year{"2019-05-01", std::nullopt, "2019"}, Year{std::nullopt, "201", std::nullopt},
                          Year{std::nullopt, "2008-01-20", "2008"}, Year{std::nullopt, std::nullopt, std::nullopt}}) {
        TmdbPersonCredit credit;
        credit.releaseDate = y.release;
        credit.firstAirDate = y.firstAir;
        EXPECT_EQ(credit.year(), y.year);
    }
}

TEST(OmdbRatingsTest, PresenceAndNumbers) {
    struct Case {
        std::optional<QString> rotten;
        std::optional<QString> meta;
        std::optional<int> rottenInt;
        std::optional<int> metaInt;
        bool any;
    };
    // Presence and number are separate questions. "85%" loses its sign and gives 85; "N/A" counts
    // as absent; "beaucoup" has no number but is still a rating, so hasAnyRating() stays true.
    const Case cases[] = {
        {"85%", "74", 85, 74, true},
        {"N/A", std::nullopt, std::nullopt, std::nullopt, false},
        {"beaucoup", "N/A", std::nullopt, std::nullopt, true},
        {std::nullopt, "sept", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotten.value_or("none").toStdString());
        OmdbRatings r;
        r.rottenTomatoes = c.rotten;
        r.metacritic = c.meta;
        EXPECT_EQ(r.rottenTomatoesInt(), c.rottenInt);
        EXPECT_EQ(r.metacriticInt(), c.metaInt);
        EXPECT_EQ(r.hasAnyRating(), c.any);
    }
    // An IMDb rating is enough for hasAnyRating(), with the other two left unset.
    OmdbRatings imdb;
    imdb.imdbRating = "7.8";
    EXPECT_TRUE(imdb.hasImdb());
    EXPECT_FALSE(imdb.hasRottenTomatoes());
    EXPECT_TRUE(imdb.hasAnyRating());
}
