#pragma once

#include <QString>

#include <optional>

// The OMDb ratings of a title, as OMDb words them ("7.8", "1,234", "85%", "74", "Won 2 Oscars.").
// A score counts as present when it is given and is not "N/A".
struct OmdbRatings {
    std::optional<QString> imdbRating;
    std::optional<QString> imdbVotes;
    std::optional<QString> rottenTomatoes;
    std::optional<QString> metacritic;
    std::optional<QString> awards;

    bool operator==(const OmdbRatings&) const = default;

    bool hasImdb() const;
    bool hasRottenTomatoes() const;
    bool hasMetacritic() const;
    bool hasAnyRating() const;
    // The Metascore as a whole number; none when absent or not a number.
    std::optional<int> metacriticInt() const;
    // The Rotten Tomatoes score without its "%" signs as a whole number; none when absent or not a number.
    std::optional<int> rottenTomatoesInt() const;
};
