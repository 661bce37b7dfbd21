/*
 * Tells which OMDb scores were given and reads two of them as whole numbers, treating "N/A" like
 * an absent value.
 */
#include "core/omdb/omdb_ratings.h"

namespace {

bool present(const std::optional<QString>& v) { return v && *v != QLatin1String("N/A"); }

// The text must be a number from end to end: "74" gives 74, while "7.8" or an empty text gives
// none.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

bool OmdbRatings::hasImdb() const { return present(imdbRating); }
bool OmdbRatings::hasRottenTomatoes() const { return present(rottenTomatoes); }
bool OmdbRatings::hasMetacritic() const { return present(metacritic); }
bool OmdbRatings::hasAnyRating() const { return hasImdb() || hasRottenTomatoes() || hasMetacritic(); }

std::optional<int> OmdbRatings::metacriticInt() const {
    if (!hasMetacritic()) return std::nullopt;
    return wholeNumber(*metacritic);
}

std::optional<int> OmdbRatings::rottenTomatoesInt() const {
    if (!hasRottenTomatoes()) return std::nullopt;
    return wholeNumber(QString(*rottenTomatoes).remove(QLatin1Char('%')));
}
