#pragma once

#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"
#include "core/state/player_args.h"
#include "core/tmdb/tmdb_content_info.h"
#include "core/tmdb/tmdb_person_credit.h"
#include "features/catalogue/presentation/cast_list_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The rules the movie, series and person pages share, kept apart from the views so they can be checked
// without drawing anything.
namespace DetailRules {

// "45min" below an hour, else "1h 5min"; minutes never take a leading zero.
QString formatDuration(qint64 seconds);

// Whether a movie plays at once or first asks "resume or restart", and where it starts when it plays at once.
struct PlayDecision {
    bool ask = false;
    std::optional<int> startPosition;
    bool operator==(const PlayDecision&) const = default;
};
// Asks once the stored position reaches 85 % of the duration (rounded to the nearest second, halves away
// from zero); a missing or zero duration or position never asks.
PlayDecision decidePlay(std::optional<qint64> durationSecs, qint64 lastPosition);
PlayerArgs movieArgs(const VodItem& item, std::optional<int> startPosition);

// The season numbers in increasing numeric order.
QList<qint64> sortedSeasons(const EpisodeMap& seasons);
// The season a series opens on: the first numbered 1 or more, so "Saison 0" (specials, often listed first)
// stays a tab but is not where the user lands; the first season when every number is 0 or below.
int initialSeasonIndex(const QList<qint64>& sortedSeasons);
// The episodes of one season; empty when the series has none for it.
QList<Episode> episodesOf(const EpisodeMap& seasons, qint64 season);
// Opens `chosen` with the whole season as the play list, so the player can offer the next one. Each entry
// keeps its own episode id, the content id its viewing is recorded under.
PlayerArgs episodeArgs(const Series& series, const QList<Episode>& season, const Episode& chosen);
// An episode's own title. Panels often name episodes "<series> - S01E02 - <title>": the series name and the
// code go, since the page, the list ("2. ") and the player's title ("<series> - ") already say them; a
// title that is nothing else is "Épisode " and the number. Any other title is kept as it is.
QString shownEpisodeTitle(const QString& seriesName, const Episode& episode);

// A strict year-month-day date; any other text (a year alone, month 13, day 45) gives none.
std::optional<QDate> parseDate(const QString& text);
// "20 mai 1960", or the text unchanged when it is not a date.
QString formatPersonDate(const QString& text);
// The age on `today`, or at death when a death date is given; none when a date does not parse or the age
// would be negative.
std::optional<int> ageOf(const QString& birthday, const QString& deathday, QDate today);
// The birth chip: the date, with " (N ans)" when an age is known.
QString birthText(const QString& birthday, const QString& deathday, QDate today);
// The credit's title, else its name, else "Inconnu".
QString creditTitle(const TmdbPersonCredit& credit);

// The TMDB line: "7.5/10" and "(1234 votes TMDB)"; empty when there is no score above 0.
QString tmdbScore(const std::optional<TmdbContentInfo>& info);
QString tmdbVotes(const std::optional<TmdbContentInfo>& info);
// The cast chips of a title (at most fifteen, TMDB's order), with "w185" pictures.
QList<CastMember> castChips(const std::optional<TmdbContentInfo>& info);
// The "Données fournies par TMDB" credit is owed only while something from TMDB is on screen (its score
// or its cast); without a TMDB answer (no token, no match) it would credit data that is not there.
bool showsTmdbCredit(const std::optional<TmdbContentInfo>& info);
// The actor page of a cast member: "/actor/<id>?name=<name, percent-encoded>".
QString actorLocation(qint64 id, const QString& name);

} // namespace DetailRules
