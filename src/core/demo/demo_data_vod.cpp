/*
 * Holds the film and series half of the demo catalogue and its readers. Titles and categories are
 * static lists built once on first use, while episodes are generated from the series id at each
 * call and stored nowhere. Paging, search and lookup by id go through the shared demo_lists
 * helpers, so films and series follow the same rules. Favourites and resume points set here are
 * only starting values: what the user changes in demo mode is kept elsewhere, in the preferences.
 */
#include "core/demo/demo_data.h"

#include "core/demo/demo_lists.h"

namespace {

// Duration and position are both in seconds. Neighbouring arguments share a type, so the compiler
// will not notice if plot, director, cast and genre, or year and duration, are swapped.
VodItem movie(const char* id, const char* name, const char* categoryId, double rating, const char* plot,
              const char* director, const char* cast, const char* genre, qint64 year, qint64 duration, bool favorite,
              qint64 position) {
    VodItem m;
    m.id = QString::fromUtf8(id);
    m.name = QString::fromUtf8(name);
    m.streamUrl = DemoData::testStreamUrl();
    m.categoryId = QString::fromUtf8(categoryId);
    // The extension is the same for each film and does not describe the stream, which is an HLS
    // playlist.
    m.containerExtension = QStringLiteral("mkv");
    m.rating = rating;
    m.plot = QString::fromUtf8(plot);
    m.director = QString::fromUtf8(director);
    m.cast = QString::fromUtf8(cast);
    m.genre = QString::fromUtf8(genre);
    m.releaseYear = year;
    m.durationSecs = duration;
    m.isFavorite = favorite;
    m.lastPosition = position;
    return m;
}

// A series gets no stream address of its own; the addresses are on its episodes.
Series show(const char* id, const char* name, const char* categoryId, double rating, const char* plot,
            const char* genre, qint64 year, bool favorite) {
    Series s;
    s.id = QString::fromUtf8(id);
    s.name = QString::fromUtf8(name);
    s.categoryId = QString::fromUtf8(categoryId);
    s.rating = rating;
    s.plot = QString::fromUtf8(plot);
    s.genre = QString::fromUtf8(genre);
    s.releaseYear = year;
    s.isFavorite = favorite;
    return s;
}

// The first season's titles of the series that have their own.
QStringList firstSeasonTitles(const QString& seriesId) {
    // Each list here must have at least six titles, because episodesForSeries() indexes it for
    // episodes 1 to 6 without checking its length.
    if (seriesId == QLatin1String("ser1"))
        return {QStringLiteral("Pilot"),
                QStringLiteral("Le chat dans le sac"),
                QStringLiteral("Et le vainqueur est…"),
                QStringLiteral("Cancer Man"),
                QStringLiteral("Changer de camp"),
                QStringLiteral("Crazy Handful of Nothin")};
    if (seriesId == QLatin1String("ser2"))
        return {QStringLiteral("La disparition de Will Byers"),
                QStringLiteral("La cinglée de Maple Street"),
                QStringLiteral("Petit ange"),
                QStringLiteral("Le corps"),
                QStringLiteral("La puce et l'athlète"),
                QStringLiteral("Le monstre")};
    // An empty list tells the caller to use numbered titles.
    return {};
}

// Gives "Épisode 3" for 3, used for the whole second season and for first seasons without titles
// of their own.
QString numbered(qint64 n) { return QStringLiteral("Épisode ") + QString::number(n); }

// The id joins series, season and number, so "ser1", season 2, episode 3 gives "ser1_s2e3". It
// stays the same from call to call, although the episodes are rebuilt each time.
Episode episode(const QString& seriesId, qint64 season, qint64 n, QString title, qint64 duration) {
    Episode e;
    e.id = seriesId + QStringLiteral("_s") + QString::number(season) + QLatin1Char('e') + QString::number(n);
    // The title is taken by value and moved, since the caller builds a fresh string for each
    // episode.
    e.title = std::move(title);
    e.season = season;
    e.episodeNum = n;
    e.streamUrl = DemoData::testStreamUrl();
    e.durationSecs = duration;
    return e;
}

} // namespace

const QList<Category>& DemoData::vodCategories() {
    // Each film's category id must be one of these. Ids are compared as text, so a misspelt one
    // would leave the film out of its category.
    static const QList<Category> categories = {
        {QStringLiteral("action"), QStringLiteral("Action")},
        {QStringLiteral("comedie"), QStringLiteral("Comédie")},
        {QStringLiteral("thriller"), QStringLiteral("Thriller")},
        {QStringLiteral("sf"), QStringLiteral("Science-fiction")},
        {QStringLiteral("drame"), QStringLiteral("Drame")},
    };
    return categories;
}

const QList<Category>& DemoData::seriesCategories() {
    // This list is separate from the film categories, but some ids occur in both: "action",
    // "comedie" and "sf". Drama differs, "drama" here and "drame" for films, although both show
    // the name "Drame". A set of excluded ids applied to both kinds therefore hides action films
    // and action series together, but drama only for the kind whose id it holds.
    static const QList<Category> categories = {
        {QStringLiteral("drama"), QStringLiteral("Drame")},
        {QStringLiteral("action"), QStringLiteral("Action")},
        {QStringLiteral("comedie"), QStringLiteral("Comédie")},
        {QStringLiteral("sf"), QStringLiteral("Science-fiction")},
    };
    return categories;
}

const QList<VodItem>& DemoData::vodItems() {
    // The last three arguments are duration, starting favourite and resume point. "vod2" lasts
    // 10140 s (2 h 49 min), starts as a favourite and resumes at 3600 s, one hour in. The first
    // entry is also what vodItem() returns for an unknown id.
    static const QList<VodItem> items = {
        movie("vod1", "Inception", "sf", 8.8,
              "Un voleur qui s'infiltre dans les rêves doit cette fois y implanter une idée.", "Christopher Nolan",
              "Leonardo DiCaprio, Joseph Gordon-Levitt, Elliot Page", "Science-fiction", 2010, 8880, false, 0),
        movie("vod2", "Interstellar", "sf", 8.6,
              "Des explorateurs traversent un trou de ver pour trouver une nouvelle planète à l'humanité.",
              "Christopher Nolan", "Matthew McConaughey, Anne Hathaway, Jessica Chastain", "Science-fiction", 2014,
              10140, true, 3600),
        movie("vod3", "The Dark Knight", "action", 9.0, "Batman affronte le Joker, qui plonge Gotham dans le chaos.",
              "Christopher Nolan", "Christian Bale, Heath Ledger, Aaron Eckhart", "Action", 2008, 9120, false, 0),
        movie("vod4", "Pulp Fiction", "thriller", 8.9,
              "Les destins de deux tueurs, d'un boxeur et d'un couple de braqueurs se croisent à Los Angeles.",
              "Quentin Tarantino", "John Travolta, Uma Thurman, Samuel L. Jackson", "Thriller", 1994, 9360, true, 1200),
        movie("vod5", "Intouchables", "drame", 8.5,
              "Un aristocrate tétraplégique engage comme aide à domicile un jeune homme de banlieue.",
              "Olivier Nakache, Éric Toledano", "François Cluzet, Omar Sy", "Comédie dramatique", 2011, 6720, false, 0),
        movie("vod6", "Parasite", "thriller", 8.5,
              "Une famille pauvre s'infiltre peu à peu au service d'une famille riche.", "Bong Joon-ho",
              "Song Kang-ho, Lee Sun-kyun, Cho Yeo-jeong", "Thriller", 2019, 7920, false, 0),
    };
    return items;
}

const QList<Series>& DemoData::seriesList() {
    // The ids "ser1" and "ser2" are also tested in firstSeasonTitles(), so renaming them here
    // alone would lose their episode titles. The first entry is the fallback of series().
    static const QList<Series> list = {
        show("ser1", "Breaking Bad", "drama", 9.5,
             "Un professeur de chimie atteint d'un cancer se met à fabriquer de la méthamphétamine.", "Thriller", 2008,
             true),
        show("ser2", "Stranger Things", "sf", 8.7,
             "Dans une petite ville des années 80, des enfants cherchent leur ami disparu.", "Science-fiction", 2016,
             false),
        show("ser3", "Lupin", "action", 7.5, "Inspiré par Arsène Lupin, Assane Diop veut venger son père.", "Action",
             2021, false),
        show("ser4", "The Office", "comedie", 9.0,
             "Le quotidien des employés d'une entreprise de papier, filmé comme un documentaire.", "Comédie", 2005,
             true),
    };
    return list;
}

// The id is not checked against seriesList(): an unknown one still gets ten episodes, with
// numbered titles and ids built from it.
EpisodeMap DemoData::episodesForSeries(const QString& seriesId) {
    const QStringList titles = firstSeasonTitles(seriesId);
    SeasonEpisodes first{1, {}};
    // Episodes count from 1 and titles from 0, hence n - 1. Durations grow by a minute each: 2700
    // s (45 min) for episode 1, 3000 s (50 min) for episode 6.
    for (qint64 n = 1; n <= 6; ++n)
        first.episodes.append(
            episode(seriesId, 1, n, titles.isEmpty() ? numbered(n) : titles.at(n - 1), 2700 + 60 * (n - 1)));
    SeasonEpisodes second{2, {}};
    // Durations start at 2880 s (48 min) and grow by two minutes, reaching 3240 s (54 min) for
    // episode 4.
    for (qint64 n = 1; n <= 4; ++n) second.episodes.append(episode(seriesId, 2, n, numbered(n), 2880 + 120 * (n - 1)));
    return {first, second};
}

QList<VodItem> DemoData::vodItemsPage(const std::optional<QString>& categoryId, qint64 offset,
                                      const QSet<QString>& excluded) {
    return demo_lists::page(vodItems(), categoryId, offset, excluded);
}

QList<Series> DemoData::seriesPage(const std::optional<QString>& categoryId, qint64 offset,
                                   const QSet<QString>& excluded) {
    return demo_lists::page(seriesList(), categoryId, offset, excluded);
}

QList<VodItem> DemoData::searchVodItems(const QString& query, const QSet<QString>& excluded) {
    return demo_lists::search(vodItems(), query, excluded);
}

QList<Series> DemoData::searchSeries(const QString& query, const QSet<QString>& excluded) {
    return demo_lists::search(seriesList(), query, excluded);
}

// The result is a copy, so a caller can change it without touching the shared list. As an unknown
// id still yields a film, this cannot be used to test whether an id exists.
VodItem DemoData::vodItem(const QString& id) { return demo_lists::byIdOrFirst(vodItems(), id); }

Series DemoData::series(const QString& id) { return demo_lists::byIdOrFirst(seriesList(), id); }
