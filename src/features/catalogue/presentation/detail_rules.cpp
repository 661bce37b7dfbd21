/*
 * Works out what the detail pages show and what the player receives, from the arguments alone. For
 * a movie, decidePlay gives the start position that movieArgs can carry. For a series,
 * sortedSeasons gives the order that initialSeasonIndex relies on, episodesOf fetches a season's
 * list, and episodeArgs turns that list into a play list. Person dates all pass through parseDate,
 * so text it refuses is shown unchanged and yields no age. The TMDB helpers return empty values
 * when there is nothing to show, and showsTmdbCredit is built on that.
 */
#include "features/catalogue/presentation/detail_rules.h"

#include "core/tmdb/tmdb_datasource.h"

#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace DetailRules {

// Both divisions drop the remainder, so leftover seconds vanish: 3900 gives "1h 5min" and 59 gives
// "0min".
QString formatDuration(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (hours < 1) return QString::number(minutes) + QStringLiteral("min");
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + QStringLiteral("min");
}

PlayDecision decidePlay(std::optional<qint64> durationSecs, qint64 lastPosition) {
    PlayDecision decision;
    // The missing duration is tested first because the later terms dereference it. With 6000
    // seconds the limit is 5100: position 5099 resumes at once, 5100 asks.
    const bool playsAtOnce = !durationSecs || *durationSecs < 1 || lastPosition < 1 ||
                             lastPosition < std::llround(double(*durationSecs) * 0.85);
    if (!playsAtOnce) {
        decision.ask = true;
        return decision;
    }
    // Without a stored position the start stays unset rather than 0; it is also unset when the
    // answer is to ask.
    if (lastPosition >= 1) decision.startPosition = int(lastPosition);
    return decision;
}

PlayerArgs movieArgs(const VodItem& item, std::optional<int> startPosition) {
    PlayerArgs args;
    args.streamUrl = item.streamUrl;
    args.title = item.name;
    args.isLive = false;
    args.posterUrl = item.coverUrl.value_or(QString());
    // The tag is set only when there is a picture to go with it; an empty cover address counts as
    // none.
    if (item.coverUrl && !item.coverUrl->isEmpty()) args.heroTag = QStringLiteral("poster_") + item.id;
    args.vodId = item.id;
    args.startPosition = startPosition;
    args.categoryId = item.categoryId;
    return args;
}

// Entries that repeat a season number give it once here, and episodesOf then answers with the
// first of them.
QList<qint64> sortedSeasons(const EpisodeMap& seasons) {
    QList<qint64> numbers;
    for (const auto& season : seasons)
        if (!numbers.contains(season.season)) numbers.append(season.season);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Needs the ascending order of sortedSeasons: 0, 1, 2 gives index 1. An empty list also gives 0,
// so check the size before using the index.
int initialSeasonIndex(const QList<qint64>& sortedSeasons) {
    for (qsizetype i = 0; i < sortedSeasons.size(); ++i)
        if (sortedSeasons[i] >= 1) return int(i);
    return 0;
}

QList<Episode> episodesOf(const EpisodeMap& seasons, qint64 season) {
    for (const auto& entry : seasons)
        if (entry.season == season) return entry.episodes;
    return {};
}

QString shownEpisodeTitle(const QString& seriesName, const Episode& episode) {
    const QString name = seriesName.trimmed();
    // With an empty name the pattern would start at the separator and could cut titles that never
    // named the series.
    if (name.isEmpty()) return episode.title;
    static const QString separator = QStringLiteral(R"(\s*[-\x{2013}\x{2014}:|\x{00B7}]\s*)");
    // The name is escaped so that signs such as "(" or "+" match literally. After the episode code
    // there must be a separator or the end of the title: for the series "Dark", "Dark - S01E02 -
    // Lies" matches up to "Lies", while "Dark - S01E02 Lies" does not match and is kept whole.
    const QRegularExpression prefix(QStringLiteral("^\\s*") + QRegularExpression::escape(name) + separator +
                                        QStringLiteral(R"(S\d{1,3}\s*E\d{1,4}(?:)") + separator +
                                        QStringLiteral("|\\s*$)"),
                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = prefix.match(episode.title);
    if (!match.hasMatch()) return episode.title;
    const QString rest = episode.title.mid(match.capturedEnd()).trimmed();
    // The number comes from the episode's own field, not from the code that was cut out of the
    // title.
    return rest.isEmpty() ? QStringLiteral("Épisode ") + QString::number(episode.episodeNum) : rest;
}

namespace {

// The player's title: the series name, " - " and the episode's own title. A title that starts with the
// series name but has no episode code after it is shown as it is, so the name never comes twice.
QString episodeTitle(const Series& series, const Episode& episode) {
    const QString shown = shownEpisodeTitle(series.name, episode);
    // A changed title means the series name was cut off, so putting it in front again cannot
    // double it.
    if (shown != episode.title) return series.name + QStringLiteral(" - ") + shown;
    const QString name = series.name.trimmed();
    if (!name.isEmpty() && episode.title.trimmed().startsWith(name, Qt::CaseInsensitive))
        return episode.title.trimmed();
    return series.name + QStringLiteral(" - ") + episode.title;
}

// Shared by the chosen episode and each play list entry. Poster, tag and nested list are left out
// here; episodeArgs adds them to the outer arguments only.
PlayerArgs episodeEntry(const Series& series, const Episode& episode) {
    PlayerArgs args;
    args.streamUrl = episode.streamUrl;
    args.title = episodeTitle(series, episode);
    args.isLive = false;
    args.categoryId = series.categoryId;
    args.episodeId = episode.id;
    return args;
}

} // namespace

PlayerArgs episodeArgs(const Series& series, const QList<Episode>& season, const Episode& chosen) {
    PlayerArgs args = episodeEntry(series, chosen);
    args.posterUrl = series.coverUrl.value_or(QString());
    if (series.coverUrl && !series.coverUrl->isEmpty()) args.heroTag = QStringLiteral("poster_") + series.id;
    for (const auto& episode : season) args.episodes.push_back(episodeEntry(series, episode));
    // Found by equality, so the first equal episode counts. When `chosen` is not in the season,
    // episodeIndex keeps its default.
    const qsizetype index = season.indexOf(chosen);
    if (index >= 0) args.episodeIndex = int(index);
    return args;
}

std::optional<QDate> parseDate(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto match = shape.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // QDate refuses a day past the month's end instead of rolling into the next month.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString formatPersonDate(const QString& text) {
    // Read as Latin-1 below, so keep the entries plain ASCII: the UTF-8 bytes of an accented
    // letter would show as two wrong characters.
    static const char* const months[] = {"jan.",  "fev.", "mars",  "avr.", "mai",  "juin",
                                         "juil.", "aout", "sept.", "oct.", "nov.", "dec."};
    const auto date = parseDate(text);
    if (!date) return text;
    return QString::number(date->day()) + QLatin1Char(' ') + QLatin1String(months[date->month() - 1]) +
           QLatin1Char(' ') + QString::number(date->year());
}

std::optional<int> ageOf(const QString& birthday, const QString& deathday, QDate today) {
    const auto birth = parseDate(birthday);
    if (!birth) return std::nullopt;
    QDate end = today;
    if (!deathday.isEmpty()) {
        const auto death = parseDate(deathday);
        // An unreadable death date gives no age, since counting up to today would be wrong for
        // someone who has died.
        if (!death) return std::nullopt;
        end = *death;
    }
    int age = end.year() - birth->year();
    // Takes a year off while the birthday is still ahead: born 1960-05-20, the age is 63 on
    // 2024-05-19 and 64 a day later.
    if (end.month() < birth->month() || (end.month() == birth->month() && end.day() < birth->day())) --age;
    if (age < 0) return std::nullopt;
    return age;
}

QString birthText(const QString& birthday, const QString& deathday, QDate today) {
    QString text = formatPersonDate(birthday);
    if (const auto age = ageOf(birthday, deathday, today))
        text += QStringLiteral(" (") + QString::number(*age) + QStringLiteral(" ans)");
    return text;
}

QString creditTitle(const TmdbPersonCredit& credit) {
    if (credit.title && !credit.title->isEmpty()) return *credit.title;
    if (credit.name && !credit.name->isEmpty()) return *credit.name;
    return QStringLiteral("Inconnu");
}

QString tmdbScore(const std::optional<TmdbContentInfo>& info) {
    if (!info || info->voteAverage <= 0) return {};
    return QString::number(info->voteAverage, 'f', 1) + QStringLiteral("/10");
}

QString tmdbVotes(const std::optional<TmdbContentInfo>& info) {
    // Tests the score and not the count, so the votes are empty exactly when tmdbScore is.
    if (!info || info->voteAverage <= 0) return {};
    return QStringLiteral("(") + QString::number(info->voteCount) + QStringLiteral(" votes TMDB)");
}

QList<CastMember> castChips(const std::optional<TmdbContentInfo>& info) {
    QList<CastMember> chips;
    if (!info) return chips;
    for (const auto& member : info->topCast()) {
        // Number and order are those of topCast(). A missing role or picture becomes an empty
        // string, and the chip stays.
        chips << CastMember{member.id, member.name, member.character.value_or(QString()),
                            TmdbDatasource::imageUrl(member.profilePath, QStringLiteral("w185")).value_or(QString())};
    }
    return chips;
}

bool showsTmdbCredit(const std::optional<TmdbContentInfo>& info) {
    return !tmdbScore(info).isEmpty() || !castChips(info).isEmpty();
}

QString actorLocation(qint64 id, const QString& name) {
    return QStringLiteral("/actor/") + QString::number(id) + QStringLiteral("?name=") +
           QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace DetailRules
